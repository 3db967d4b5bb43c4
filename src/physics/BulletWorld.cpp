#include "physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace ks {

namespace {

bool byWorldIndex(const btCollisionObject* a, const btCollisionObject* b) {
  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
}

/// The island passes of Bullet's manager, over the moving bodies only: still bodies keep the
/// island tag -1 they are made with, which is all the stock passes ever give them.
class MovingIslands : public btSimulationIslandManager {
 public:
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* o : static_cast<BulletWorld*>(world)->movingInOrder()) {
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }
  void storeIslandActivationState(btCollisionWorld* world) override {
    int index = 0;
    for (btCollisionObject* o : static_cast<BulletWorld*>(world)->movingInOrder()) {
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }
};

}  // namespace

BulletWorld::BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                         btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // Swap in our island manager; the base class still owns and frees it.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* mem = btAlignedAlloc(sizeof(MovingIslands), 16);
  m_islandManager = new (mem) MovingIslands;
  m_ownsIslandManager = true;
  dbvt_ = dynamic_cast<btDbvtBroadphase*>(broadphase);
}

void BulletWorld::rebuildStillTree() {
  if (!dbvt_) return;
  btDbvt& still = dbvt_->m_sets[1];  // Bullet's fixed set: what has not moved for two steps
  if (still.m_leaves == builtLeaves_ || still.m_leaves == 0) return;
  if (builtLeaves_ >= 0) changedLeaves_ += std::abs(still.m_leaves - builtLeaves_);
  const bool first = builtLeaves_ < 0;
  builtLeaves_ = still.m_leaves;
  if (!first && still.m_leaves > kAlwaysRebuildUpTo && changedLeaves_ * 8 < still.m_leaves) return;
  changedLeaves_ = 0;
  still.optimizeTopDown();
}

const std::vector<btCollisionObject*>& BulletWorld::movingInOrder() {
  ordered_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    ordered_.push_back(m_nonStaticRigidBodies[i]);
  std::sort(ordered_.begin(), ordered_.end(), byWorldIndex);
  return ordered_;
}

bool BulletWorld::releaseAll() {
  auto* tree = dynamic_cast<btDbvtBroadphase*>(getBroadphase());
  if (!tree || getNumConstraints() > 0) return false;
  struct EveryPair : btOverlapCallback {
    bool processOverlap(btBroadphasePair&) override { return true; }
  } every;
  tree->getOverlappingPairCache()->processAllOverlappingPairs(&every, m_dispatcher1);
  for (btDbvt& set : tree->m_sets) {
    const int lookahead = set.m_lkhd;
    const unsigned path = set.m_opath;
    set.clear();
    set.m_lkhd = lookahead;
    set.m_opath = path;
  }
  for (btDbvtProxy*& stage : tree->m_stageRoots) stage = nullptr;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
      btAlignedFree(proxy);  // as the tree broadphase frees a proxy it destroys
      o->setBroadphaseHandle(nullptr);
    }
    o->setWorldArrayIndex(-1);
  }
  tree->m_needcleanup = true;
  m_collisionObjects.resize(0);
  m_nonStaticRigidBodies.resize(0);
  return true;
}

void BulletWorld::updateAabbs() {
  rebuildStillTree();
  // The objects the stock pass would refresh, in its order: every active one. Still bodies are
  // active only in the step after they were moved or shown.
  std::vector<btCollisionObject*>& objects = refreshed_;
  const std::vector<btCollisionObject*>& moving = movingInOrder();
  objects.assign(moving.begin(), moving.end());
  for (btCollisionObject* o : awakeStill_)
    if (o->getWorldArrayIndex() >= 0) objects.push_back(o);
  if (!awakeStill_.empty()) std::sort(objects.begin(), objects.end(), byWorldIndex);
  for (btCollisionObject* o : objects)
    if (m_forceUpdateAllAabbs || o->isActive()) updateSingleAabb(o);
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
  // Our bodies switch to kinematic only out of the world, so they are listed as non-static.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace ks
