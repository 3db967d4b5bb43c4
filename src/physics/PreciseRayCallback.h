#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <functional>

namespace ks {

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
