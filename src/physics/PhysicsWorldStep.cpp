// PhysicsWorld: the step and the events read from it.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "physics/BodyRecord.h"
#include "physics/BulletConvert.h"
#include "physics/BulletWorld.h"
#include "physics/CollisionGroups.h"
#include "physics/PhysicsWorld.h"

namespace ks {

namespace {

/// Two solid bodies closer than this count as touching; they stay in contact until Bullet
/// drops the last contact point (at its breaking distance), which keeps resting bodies from
/// flickering between begin and end.
constexpr float kTouchDistance = 0.01f;

/// Collects every zone a swept shape meets, not just the closest.
struct ZoneSweepHits : btCollisionWorld::ConvexResultCallback {
  // The list belongs to the caller and must outlive this object; it is emptied here so that one
  // body's hits don't carry over to the next.
  explicit ZoneSweepHits(std::vector<int>& room) : slots(room) { slots.clear(); }
  const btCollisionObject* self = nullptr;
  std::vector<int>& slots;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ConvexResultCallback::needsCollision(proxy);
  }
  // The fraction is returned as it stands, so Bullet doesn't shorten the sweep at the first zone
  // and goes on to those behind it.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
    slots.push_back(r.m_hitCollisionObject->getUserIndex());
    return m_closestHitFraction;  // keep looking: every zone on the path counts
  }
};

// An event waiting to be sorted. For equal keys `order` decides, so a zone passed within one step
// gives its enter (0) before its leave (1).
struct Ordered {
  std::uint64_t key;
  int order;
  PhysicsEventType type;
  bool operator<(const Ordered& o) const { return key != o.key ? key < o.key : order < o.order; }
};

// Keys in `a` but not in `b`: {1, 3, 5} minus {3, 4} gives {1, 5}. Both inputs must be sorted, and
// `out` must be neither of them.
void difference(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                std::vector<std::uint64_t>& out) {
  out.clear();
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
}

}  // namespace

const std::vector<PhysicsEvent>& PhysicsWorld::step(float dt) {
  events_.clear();
  // Written this way round so that NaN is turned away along with zero and negative values; the
  // world and the step count then stay as they are.
  if (!(dt > 0)) return events_;
  // Bullet overwrites the transforms, so the start of each path is kept now for recordSweeps().
  for (std::uint32_t s : movingSlots_) {
    BodyRecord& r = *slots_[s];
    if (r.enabled && !r.kinematicNow) r.stepStart = r.body->getWorldTransform();
  }
  std::vector<btCollisionObject*>& awake = static_cast<BulletWorld&>(*world_).awakeStill();
  awake.clear();
  for (std::uint32_t s : wokenZones_) {
    BodyRecord& r = *slots_[s];
    if (r.alive && r.enabled) awake.push_back(r.body.get());
  }
  // maxSubSteps 0: exactly one step of dt, never split or merged by Bullet.
  posesChanged();
  stepping_ = true;
  world_->stepSimulation(dt, 0, dt);
  stepping_ = false;
  // Poses worked out while Bullet was stepping are stale now. Storing the version afterwards makes
  // posesAsStepped() true until the next change.
  posesChanged();
  steppedVersion_ = poseVersion_;
  ++steps_;
  // The order matters. Bullet finds contacts before it moves the bodies, so these pairs belong to
  // the poses the previous step ended with. sweepFastBodies() therefore uses the path recorded in
  // that previous step, and recordSweeps() may replace it only afterwards. emitEvents() comes
  // after both because it swaps the sets they read.
  collectPairs();
  sweepFastBodies();
  emitEvents();
  recordSweeps();
  for (std::uint32_t s : wokenZones_) {
    BodyRecord& r = *slots_[s];
    if (r.alive && r.enabled) r.body->forceActivationState(ISLAND_SLEEPING);
  }
  wokenZones_.clear();
  return events_;
}

void PhysicsWorld::collectPairs() {
  zoneNow_.clear();
  contactNow_.clear();
  contactInfo_.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    int s0 = m->getBody0()->getUserIndex(), s1 = m->getBody1()->getUserIndex();
    // A negative index means the object has no slot here to look up.
    if (s0 < 0 || s1 < 0) continue;
    const BodyRecord& a = *slots_[s0];
    const BodyRecord& b = *slots_[s1];
    auto u0 = static_cast<std::uint32_t>(s0), u1 = static_cast<std::uint32_t>(s1);
    if (a.isZone() || b.isZone()) {
      if (a.isZone() && b.isZone()) continue;
      for (int k = 0; k < count; ++k) {
        // Bullet also keeps points across a small gap; a zone counts as entered only on real
        // penetration.
        if (m->getContactPoint(k).getDistance() < 0) {
          zoneNow_.add(a.isZone() ? PairSet::key(u0, u1) : PairSet::key(u1, u0));
          break;
        }
      }
      continue;
    }
    // The point comes from the closest contact, the impulse from the strongest. With gaps 0.004
    // and -0.001 and impulses 3 and 1, the event gets the second's point and impulse 3.
    float closest = std::numeric_limits<float>::max(), impulse = 0;
    Vec3 point{};
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() < closest) {
        closest = p.getDistance();
        point = fromBt(p.getPositionWorldOnA());
      }
      impulse = std::max(impulse, p.getAppliedImpulse());
    }
    // Bullet may report the two bodies either way round; putting the lower slot first gives the
    // pair the same key in every step.
    std::uint64_t key = PairSet::key(std::min(u0, u1), std::max(u0, u1));
    // A gap of 0.015 starts no contact, but continues one that was there in the last step.
    if (closest < kTouchDistance || contactPrev_.contains(key)) {
      contactNow_.add(key);
      contactInfo_.push_back({key, point, impulse});
    }
  }
  zoneNow_.finish();
  contactNow_.finish();
}

void PhysicsWorld::sweepFastBodies() {
  passThrough_.clear();
  for (std::uint32_t s : movingSlots_) {
    BodyRecord& r = *slots_[s];
    if (!r.hasSweep || !r.enabled) continue;
    btVector3 d = r.sweepTo.getOrigin() - r.sweepFrom.getOrigin();
    // Discrete overlap tests catch a zone unless the body moved further than its own size.
    float reach = 0.5f * r.shape.minExtent;
    // Squares are compared to spare a root. With a minExtent of 1, reach is 0.5: a move of 0.4
    // (0.16 against 0.25) is skipped, one of 0.6 (0.36) is swept.
    if (d.length2() <= reach * reach) continue;
    ZoneSweepHits hits(sweptZones_);
    hits.self = r.body.get();
    hits.m_collisionFilterGroup = collision::kQuery;
    hits.m_collisionFilterMask = collision::kZone;
    world_->convexSweepTest(r.shape.sweep, r.sweepFrom * r.shape.sweepLocal,
                            r.sweepTo * r.shape.sweepLocal, hits);
    for (int z : hits.slots) {
      if (z < 0) continue;
      std::uint64_t key = PairSet::key(static_cast<std::uint32_t>(z), s);
      // A zone overlapped at either end of the path gets its events from the set differences;
      // adding it here would report it twice.
      if (!zonePrev_.contains(key) && !zoneNow_.contains(key)) passThrough_.add(key);
    }
  }
  passThrough_.finish();
}

void PhysicsWorld::emitEvents() {
  // The usual step: the same overlaps and contacts as the last one, and nothing swept through.
  if (passThrough_.keys().empty() && zoneNow_.keys() == zonePrev_.keys() &&
      contactNow_.keys() == contactPrev_.keys()) {
    zonePrev_.swap(zoneNow_);
    contactPrev_.swap(contactNow_);
    return;
  }
  static thread_local std::vector<std::uint64_t> diff;
  static thread_local std::vector<Ordered> order;
  order.clear();
  difference(zoneNow_.keys(), zonePrev_.keys(), diff);
  for (auto k : diff) order.push_back({k, 0, PhysicsEventType::ZoneEnter});
  difference(zonePrev_.keys(), zoneNow_.keys(), diff);
  for (auto k : diff) order.push_back({k, 1, PhysicsEventType::ZoneLeave});
  for (auto k : passThrough_.keys()) {
    order.push_back({k, 0, PhysicsEventType::ZoneEnter});
    order.push_back({k, 1, PhysicsEventType::ZoneLeave});
  }
  // Zone events are sorted on their own and contacts later from `zoneEvents` on, which keeps zone
  // events in front whatever their keys.
  std::sort(order.begin(), order.end());
  std::size_t zoneEvents = order.size();

  difference(contactNow_.keys(), contactPrev_.keys(), diff);
  for (auto k : diff) order.push_back({k, 0, PhysicsEventType::ContactBegin});
  difference(contactPrev_.keys(), contactNow_.keys(), diff);
  for (auto k : diff) order.push_back({k, 1, PhysicsEventType::ContactEnd});
  std::sort(order.begin() + static_cast<std::ptrdiff_t>(zoneEvents), order.end());

  for (const Ordered& o : order) {
    PhysicsEvent e;
    e.type = o.type;
    // For zone events `a` is the zone and `b` the body; for contacts `a` has the lower slot.
    e.a = handle(PairSet::first(o.key));
    e.b = handle(PairSet::second(o.key));
    e.ownerA = slots_[e.a.index]->owner;
    e.ownerB = slots_[e.b.index]->owner;
    if (o.type == PhysicsEventType::ContactBegin) {
      for (const ContactInfo& c : contactInfo_) {
        if (c.key != o.key) continue;
        e.point = c.point;
        e.impulse = c.impulse;
        break;
      }
    }
    events_.push_back(e);
  }
  // This step's pairs become the baseline for the next; collectPairs() empties the swapped-out
  // sets before refilling them.
  zonePrev_.swap(zoneNow_);
  contactPrev_.swap(contactNow_);
}

void PhysicsWorld::recordSweeps() {
  for (std::uint32_t s : movingSlots_) {
    BodyRecord& r = *slots_[s];
    // Disabled and kinematic bodies got no fresh stepStart in step(), so they must not be swept
    // from an old one.
    r.hasSweep = r.enabled && !r.kinematicNow;
    if (!r.hasSweep) continue;
    r.sweepFrom = r.stepStart;
    r.sweepTo = r.body->getWorldTransform();
  }
}

}  // namespace ks
