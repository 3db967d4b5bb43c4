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
///
/// It also keeps the broadphase's tree of still bodies well built. Bullet grows that tree one
/// insertion at a time as bodies settle into it, and a tree grown so is deep and overlapping:
/// every ray (each wheel of a car casts one each step) and every pair search walks far more of
/// it than it needs. Whenever the tree has gained or lost bodies it is built again from the top
/// before the step: always while it is small, and in a large world once it has changed by an
/// eighth since the last build (a lone zone switched on or off does not cost a rebuild of
/// thousands).
class BulletWorld : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
              btConstraintSolver* solver, btCollisionConfiguration* config);

  /// Still bodies awake for the coming step (moved or shown): their bounds are refreshed in it.
  /// Filled in place before each step (the list keeps its room).
  std::vector<btCollisionObject*>& awakeStill() { return awakeStill_; }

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
  void rebuildStillTree();
  static constexpr int kAlwaysRebuildUpTo = 1024;  ///< bodies: a build takes well under 0.1 ms
  btDbvtBroadphase* dbvt_ = nullptr;               ///< nullptr with another broadphase
  int builtLeaves_ = -1;                           ///< the still tree's size at its last build
  int changedLeaves_ = 0;                          ///< bodies gone in or out of it since
  std::vector<btCollisionObject*> awakeStill_;
  std::vector<btCollisionObject*> ordered_;
  std::vector<btCollisionObject*> refreshed_;  ///< updateAabbs' list, kept to spare an allocation
};

}  // namespace ks
