#pragma once
// Internal to the physics layer: the Bullet world our PhysicsWorld runs, which never walks the
// still bodies (static solids and zones) in a step, so a world of many of them steps as fast
// as one of few.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ks {

/// Bullet's stock world visits every collision object in four places per step (bounds, kinematic
/// state and the two island passes) although only moving bodies can change there. This one
/// visits the moving bodies and the still ones kept awake for this step, in the world's own
/// order, so it steps exactly as the stock world does.
class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* config);

  /// Still bodies awake for the coming step (moved or shown): their bounds are refreshed in it.
  void setAwakeStill(std::vector<btCollisionObject*> awake) { awakeStill_ = std::move(awake); }

  /// Lets go of every collision object at once, leaving the world as removing each one would
  /// (no objects, no pairs: their algorithms and manifolds freed, empty broadphase trees that
  /// keep the counters steering their later optimisation), without taking the trees apart a
  /// leaf at a time. The objects themselves are the caller's to delete. False, and nothing
  /// done, when the world holds constraints or another broadphase than Bullet's tree one.
  bool releaseAll();

  void updateAabbs() override;
  /// The non-static bodies in the order of the world's object array.
  const std::vector<btCollisionObject*>& movingInOrder();

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  std::vector<btCollisionObject*> awakeStill_;
  std::vector<btCollisionObject*> ordered_;
};

}  // namespace ks
