/*
 * Measures a collider in world units, using its owner's accumulated scale, and places it relative
 * to the frame object's position and rotation. A shape name other than sphere, capsule or cylinder
 * gives a box.
 */
#include "physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/components/World.h"

namespace ks {

Vec3 worldScale(const Entity& e) {
  Vec3 s = e.localScale();
  for (const Entity* p = e.parent(); p; p = p->parent()) s = mul(s, p->localScale());
  // The sign is dropped so that a mirrored scale cannot turn sizes negative.
  return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

ShapePart colliderPart(const Collider& c, const Entity& owner, const Entity& frame) {
  Vec3 scale = worldScale(owner);
  Quat frameInv = frame.rotation().conjugate();
  Quat rel = (frameInv * owner.rotation()).normalized();
  Vec3 centre = owner.position() + owner.rotation().rotate(mul(c.center, scale));
  ShapePart p;
  p.offset = frameInv.rotate(centre - frame.position());
  p.rotation = rel;
  float side = std::max(scale.x, scale.z);
  if (c.shape == "sphere") {
    p.kind = ShapeKind::Sphere;
    p.radius = c.radius * std::max({scale.x, scale.y, scale.z});
  } else if (c.shape == "capsule") {
    p.kind = ShapeKind::Capsule;
    p.radius = c.radius * side;
    p.height = c.height * scale.y;
  } else if (c.shape == "cylinder") {
    p.kind = ShapeKind::Cylinder;
    // One radius must serve both axes, so the wider wins: size 2 by 1 scaled 1 by 4 gives 0.5 *
    // max(2, 4) = 2.
    p.radius = 0.5f * std::max(c.size.x * scale.x, c.size.z * scale.z);
    p.height = c.size.y * scale.y;
  } else {
    p.kind = ShapeKind::Box;
    p.halfExtents = mul(c.size, scale) * 0.5f;
  }
  return p;
}

}  // namespace ks
