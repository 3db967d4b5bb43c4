#pragma once
#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

#include "physics/Shape.h"

class btCollisionShape;
class btConvexShape;

namespace ks {

/// Bullet shapes built from a Shape, owned together.
struct BuiltShape {
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  btCollisionShape* root = nullptr;
  /// Convex stand-in used to sweep the body's path against zones, and its local placement.
  btConvexShape* sweep = nullptr;
  btTransform sweepLocal = btTransform::getIdentity();
  /// Smallest edge of the shape's local bounding box.
  float minExtent = 0;
};

/// Builds Bullet shapes; parts are placed relative to the centre of mass `com` (which becomes
/// the Bullet body's origin).
BuiltShape buildShape(const Shape& shape, const Vec3& com);

}  // namespace ks
