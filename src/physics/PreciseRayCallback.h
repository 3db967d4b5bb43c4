#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <functional>

namespace ks {

/// A segment as Bullet's tree broadphase walks it: the inverse of its direction, the signs of
/// that and its length. A whole-world cast tests exactly the bodies whose tree leaves it meets.
struct BroadphaseRay {
  BroadphaseRay(const btVector3& from, const btVector3& to);
  /// The broadphase's own test of a tree node's box against the segment.
  bool meets(const btDbvtVolume& volume) const {
    const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
    btScalar enter = 1;
    return btRayAabb2(from, inverse, signs, bounds, enter, 0, length);
  }
  btVector3 from, inverse;
  unsigned signs[3];
  btScalar length;
};

/// A box set up for exact segment tests: its pose and the rows of its inverse rotation.
struct BoxFrame {
  BoxFrame(const btVector3& halfExtents, const btTransform& t);
  /// True when the segment meets the box; `fraction` gets where it goes in along the segment (0
  /// when it starts inside) and `normal` the face's normal in the world.
  bool meets(const btVector3& from, const btVector3& to, btScalar& fraction,
             btVector3& normal) const;
  /// A world point in the box's frame, as btTransform::invXform() gives it.
  btVector3 local(const btVector3& p) const {
    const btVector3 v = p - origin;
    return btVector3(rows[0].dot(v), rows[1].dot(v), rows[2].dot(v));
  }
  btVector3 origin, half;
  btMatrix3x3 basis;
  btVector3 rows[3];
};

/// True when the object's shape is a box or a compound of boxes only: what the precise test
/// meets exactly, in the same way whatever was hit before.
bool madeOfBoxes(const btCollisionObject& o);

/// Closest-hit ray query that computes hits on boxes exactly. Bullet casts rays at convex
/// shapes with GJK, whose error grows with the shape's size: on a ground box a few hundred
/// metres wide it is centimetres (wheels resting on it jitter), on a few kilometres it misses.
/// Other shapes go through Bullet's own per-object test.
class PreciseRayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  PreciseRayCallback(const btVector3& from, const btVector3& to,
                     const btCollisionObject* skip = nullptr)
      : ClosestRayResultCallback(from, to), skip_(skip) {}

  /// Runs the query against every object the ray's bounding boxes meet.
  void cast(const btCollisionWorld& world);

  bool needsCollision(btBroadphaseProxy* proxy) const override;

  /// Tests the ray against one object (the objects a caller gathered itself).
  void testObject(const btCollisionObject* o);

  /// Also skip bodies without contact response (trigger zones) even if the mask lets them in.
  bool solidOnly = false;
  /// When set, only objects it accepts are tested.
  std::function<bool(const btCollisionObject*)> accept;

 private:
  void testShape(const btCollisionObject* o, const btCollisionShape* shape, const btTransform& t);
  const btCollisionObject* skip_;
};

}  // namespace ks
