#pragma once
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btTransform.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "physics/InPlace.h"
#include "physics/Shape.h"

namespace ks {

/// Bullet shapes built from a Shape, owned together. A shape of one primitive (most bodies)
/// is kept in place, allocating nothing; a compound's parts are allocated.
struct BuiltShape {
  static constexpr std::size_t kPrimitiveSize = std::max(
      {sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape), sizeof(btCylinderShape)});
  InPlace<btCollisionShape, kPrimitiveSize, 16> single;
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  btCollisionShape* root = nullptr;
  /// Convex stand-in used to sweep the body's path against zones, and its local placement.
  btConvexShape* sweep = nullptr;
  btTransform sweepLocal = btTransform::getIdentity();
  /// Smallest edge of the shape's local bounding box.
  float minExtent = 0;

  /// Lets go of every shape (a compound's list keeps its room for the next).
  void clear();
};

/// Builds Bullet shapes into `out` (cleared first); parts are placed relative to the centre of
/// mass `com` (which becomes the Bullet body's origin).
void buildShape(const Shape& shape, const Vec3& com, BuiltShape& out);

}  // namespace ks
