#pragma once
// Collision shapes of scene objects: their Collider components turned into shape parts.
#include "engine/Entity.h"
#include "physics/Shape.h"

namespace ks {

class Collider;

/// World scale of an object (the product of its and its parents' scales).
Vec3 worldScale(const Entity& e);

/// The shape part of one collider of `owner` placed relative to `frame`'s position and
/// rotation (the body the part belongs to), scaled by the owner's world scale.
ShapePart colliderPart(const Collider& c, const Entity& owner, const Entity& frame);

}  // namespace ks
