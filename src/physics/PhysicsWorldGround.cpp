// PhysicsWorld: rays cast near one place step after step (a car's wheels), against the bodies
// near them instead of down the whole broadphase.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "physics/BodyRecord.h"
#include "physics/Bounds.h"
#include "physics/PhysicsWorld.h"
#include "physics/PreciseRayCallback.h"

namespace ks {

/// The still bodies (static solids and zones) a kind of ray query lets through, whose tree
/// leaves meet a region of the world, for the layout they were gathered in.
struct PhysicsWorld::GroundCache::Data {
  struct Body {
    const btCollisionObject* object;
    const btDbvtProxy* proxy;    // its tree leaf is looked up afresh: the leaf may change
    bool boxes;                  // made of boxes only: boxes[first, first + count)
    std::uint32_t first, count;  // in the order of the compound's parts
  };
  const PhysicsWorld* world = nullptr;
  std::uint64_t layout = 0;
  int group = 0, mask = 0;
  bool solidOnly = false;
  bool foreign = false;  // an object of no body of ours lies in the region
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  std::vector<Body> bodies;
  std::vector<BoxFrame> boxes;
  std::vector<const btCollisionObject*> found;
};

PhysicsWorld::GroundCache::GroundCache() = default;
PhysicsWorld::GroundCache::~GroundCache() = default;
PhysicsWorld::GroundCache::GroundCache(GroundCache&&) noexcept = default;
PhysicsWorld::GroundCache& PhysicsWorld::GroundCache::operator=(GroundCache&&) noexcept = default;

namespace {

/// Room round a ray's box for the casts that follow: a car's other wheels, a little over
/// three metres away at most, and some way of driving.
constexpr btScalar kGroundRoom = 4;

/// The boxes of a body made of boxes, as testObject() meets them.
void boxesOf(const btCollisionObject& o, std::vector<BoxFrame>& boxes) {
  const btCollisionShape* shape = o.getCollisionShape();
  auto half = [](const btCollisionShape* box) {
    return static_cast<const btBoxShape*>(box)->getHalfExtentsWithMargin();
  };
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    boxes.emplace_back(half(shape), o.getWorldTransform());
    return;
  }
  auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    boxes.emplace_back(half(compound->getChildShape(i)),
                       o.getWorldTransform() * compound->getChildTransform(i));
}

}  // namespace

void PhysicsWorld::castNear(PreciseRayCallback& ray, GroundCache& cache) const {
  // A caller's own filter may change its mind between casts: nothing can be kept for it.
  if (ray.accept) {
    ray.cast(*world_);
    return;
  }
  const btVector3 a = ray.m_rayFromWorld, b = ray.m_rayToWorld;
  btVector3 lo = a, hi = a;
  lo.setMin(b);
  hi.setMax(b);
  if (!cache.data_) cache.data_ = std::make_unique<GroundCache::Data>();
  GroundCache::Data& d = *cache.data_;
  if (d.world != this || d.layout != layout_ || d.group != ray.m_collisionFilterGroup ||
      d.mask != ray.m_collisionFilterMask || d.solidOnly != ray.solidOnly ||
      !boxInside(lo, hi, d.lo, d.hi)) {
    // The still bodies whose leaves meet the region: a still body's leaf changes only when the
    // body is added, switched or placed, each of which changes the layout.
    const btVector3 room(kGroundRoom, kGroundRoom, kGroundRoom);
    d.world = this;
    d.layout = layout_;
    d.group = ray.m_collisionFilterGroup;
    d.mask = ray.m_collisionFilterMask;
    d.solidOnly = ray.solidOnly;
    d.foreign = false;
    d.lo = lo - room;
    d.hi = hi + room;
    d.bodies.clear();
    d.boxes.clear();
    objectsNear(d.lo, d.hi, d.found);
    for (const btCollisionObject* o : d.found) {
      const int slot = o->getUserIndex();
      if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size() ||
          slots_[slot]->body.get() != o) {
        d.foreign = true;
        continue;
      }
      if (slots_[slot]->type == BodyType::Dynamic) continue;  // looked at on every cast
      if (!ray.needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) continue;
      const auto first = static_cast<std::uint32_t>(d.boxes.size());
      const bool boxes = madeOfBoxes(*o);
      if (boxes) boxesOf(*o, d.boxes);
      d.bodies.push_back({o, static_cast<const btDbvtProxy*>(o->getBroadphaseHandle()), boxes,
                          first, static_cast<std::uint32_t>(d.boxes.size()) - first});
    }
  }
  if (d.foreign) {
    ray.cast(*world_);
    return;
  }
  // Each body the broadphase would hand the ray is tested on its own, from the ray's start
  // state. Boxes give the same fraction whatever was met before, and the cast keeps the first
  // of equal hits: with one closest body the order of meeting does not matter.
  const BroadphaseRay walk(a, b);
  const btScalar startFraction = ray.m_closestHitFraction;
  const btCollisionObject* const startObject = ray.m_collisionObject;
  const btVector3 startNormal = ray.m_hitNormalWorld, startPoint = ray.m_hitPointWorld;
  const btCollisionObject* best = nullptr;
  btScalar bestFraction = startFraction;
  btVector3 bestNormal = startNormal, bestPoint = startPoint;
  bool exact = true, tie = false;
  auto test = [&](const btCollisionObject* o) {
    ray.m_closestHitFraction = startFraction;
    ray.m_collisionObject = nullptr;
    ray.testObject(o);
    if (ray.m_collisionObject != o) return;
    if (best && ray.m_closestHitFraction == bestFraction) {
      tie = true;
    } else if (!best || ray.m_closestHitFraction < bestFraction) {
      best = o;
      bestFraction = ray.m_closestHitFraction;
      bestNormal = ray.m_hitNormalWorld;
      bestPoint = ray.m_hitPointWorld;
      tie = false;
    }
  };
  // A still body's boxes, set up when it was gathered: what testObject() finds, without
  // setting them up again.
  auto testBoxes = [&](const GroundCache::Data::Body& body) {
    btScalar closest = startFraction;
    btVector3 normal = startNormal;
    bool hit = false;
    for (std::uint32_t k = body.first; k < body.first + body.count; ++k) {
      btScalar fraction;
      btVector3 n;
      if (d.boxes[k].meets(a, b, fraction, n) && fraction < closest) {
        closest = fraction;
        normal = n;
        hit = true;
      }
    }
    if (!hit) return;
    if (best && closest == bestFraction) {
      tie = true;
    } else if (!best || closest < bestFraction) {
      best = body.object;
      bestFraction = closest;
      bestNormal = normal;
      bestPoint = startPoint;
      bestPoint.setInterpolate3(a, b, closest);
      tie = false;
    }
  };
  for (const GroundCache::Data::Body& body : d.bodies) {
    if (!walk.meets(body.proxy->leaf->volume)) continue;
    if (!body.boxes) {
      exact = false;
      break;
    }
    testBoxes(body);
  }
  for (std::size_t i = 0; exact && i < movingSlots_.size(); ++i) {
    const BodyRecord& r = *slots_[movingSlots_[i]];
    auto* proxy = static_cast<btDbvtProxy*>(r.enabled ? r.body->getBroadphaseHandle() : nullptr);
    // The filter first: it turns the caster's own body away before any test of its bounds.
    if (!proxy || !ray.needsCollision(proxy) || !walk.meets(proxy->leaf->volume)) continue;
    const btCollisionObject* o = r.body.get();
    if (!madeOfBoxes(*o)) {
      exact = false;
      break;
    }
    test(o);
  }
  if (!exact || tie) {
    ray.m_closestHitFraction = startFraction;
    ray.m_collisionObject = startObject;
    ray.m_hitNormalWorld = startNormal;
    ray.m_hitPointWorld = startPoint;
    ray.cast(*world_);
    return;
  }
  ray.m_closestHitFraction = bestFraction;
  ray.m_collisionObject = best ? best : startObject;
  ray.m_hitNormalWorld = bestNormal;
  ray.m_hitPointWorld = bestPoint;
}

}  // namespace ks
