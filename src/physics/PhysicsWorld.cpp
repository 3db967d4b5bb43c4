#include "physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "physics/BodyRecord.h"
#include "physics/Bounds.h"
#include "physics/BulletConvert.h"
#include "physics/BulletMemory.h"
#include "physics/BulletWorld.h"
#include "physics/CollisionGroups.h"
#include "physics/PreciseRayCallback.h"
#include "physics/SegmentBox.h"

namespace ks {

namespace {

// Before main: no Bullet block may be made by one allocator and freed by the other.
[[maybe_unused]] const bool kBulletMemory = bullet_memory::install();

int groupOf(const BodyRecord& r) {
  if (r.isZone()) return collision::kZone;
  if (r.kinematicNow) return collision::kKinematic;
  return r.type == BodyType::Static ? collision::kStatic : collision::kDynamic;
}

int maskOf(const BodyRecord& r) {
  if (r.isZone()) return collision::kZoneMask;
  if (r.kinematicNow) return collision::kKinematicMask;
  return r.type == BodyType::Static ? collision::kStaticMask : collision::kDynamicMask;
}

}  // namespace

/// A box to test segments against, with the bounds of the body it belongs to.
struct NearBox {
  LocalBox box;
  btVector3 lo, hi;
};

/// What a NearCache holds: the still bodies near a region of the world that a ray query's
/// filter lets through, each with its boxes set up for the segment tests (or none, for another
/// shape). Whether the caller counts one is asked on every call.
struct PhysicsWorld::NearCache::Data {
  struct Body {
    const btCollisionObject* object;
    BodyId id;
    bool zone;
    bool boxes;  // made of boxes: boxes[first, first + count)
    std::uint32_t first, count;
  };
  const PhysicsWorld* world = nullptr;
  std::uint64_t layout = 0;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};
  std::vector<Body> bodies;
  std::vector<NearBox> boxes;
};

struct PhysicsWorld::RayScratch {
  struct GroupBox {
    const LocalBox* box;
    LocalBox::Point fanPoint;
  };
  std::vector<const btCollisionObject*> found;
  std::vector<NearBox> boxes;                    // the moving bodies' boxes
  std::vector<const NearBox*> counted;           // every box the caller counts, still or moving
  std::vector<const btCollisionObject*> others;  // what it counts that is not made of boxes
  std::vector<GroupBox> groupBoxes;
  std::vector<const btBroadphaseProxy*> groupOthers;
  NearCache::Data near;  // what a call without a cache of its own gathers
};

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<BulletWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                           config_.get())) {
  rays_ = std::make_unique<RayScratch>();
  world_->setGravity(btVector3(0, -9.81f, 0));
  // Static bodies only change bounds when moved, and setPose refreshes them then.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& r : slots_)
    if (r && r->alive && r->enabled) world_->removeRigidBody(r->body.get());
}

BodyId PhysicsWorld::handle(std::uint32_t slot) const { return {slot, slots_[slot]->generation}; }

BodyRecord* PhysicsWorld::find(BodyId id) {
  if (id.index >= slots_.size()) return nullptr;
  BodyRecord* r = slots_[id.index].get();
  return r && r->alive && r->generation == id.generation ? r : nullptr;
}

const BodyRecord* PhysicsWorld::find(BodyId id) const {
  return const_cast<PhysicsWorld*>(this)->find(id);
}

bool PhysicsWorld::valid(BodyId id) const { return find(id) != nullptr; }

std::uint64_t PhysicsWorld::owner(BodyId id) const {
  const BodyRecord* r = find(id);
  return r ? r->owner : 0;
}

void PhysicsWorld::setOwner(BodyId id, std::uint64_t owner) {
  if (BodyRecord* r = find(id)) r->owner = owner;
}

BodyType PhysicsWorld::type(BodyId id) const {
  const BodyRecord* r = find(id);
  return r ? r->type : BodyType::Static;
}

std::size_t PhysicsWorld::bodyCount() const { return live_; }

int PhysicsWorld::bulletObjectCount() const { return world_->getNumCollisionObjects(); }

btRigidBody* PhysicsWorld::rigidBody(BodyId id) {
  posesChanged();  // the caller may move it
  BodyRecord* r = find(id);
  return r ? r->body.get() : nullptr;
}

BodyId PhysicsWorld::idOf(const void* collisionObject) const {
  auto* o = static_cast<const btCollisionObject*>(collisionObject);
  int slot = o ? o->getUserIndex() : -1;
  if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return {};
  const BodyRecord* r = slots_[slot].get();
  if (!r || !r->alive || r->body.get() != o) return {};
  return handle(static_cast<std::uint32_t>(slot));
}

BodyId PhysicsWorld::add(const BodyDesc& desc) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(std::make_unique<BodyRecord>());
  }
  BodyRecord& r = *slots_[slot];
  std::uint32_t generation = r.generation + 1;
  r.body.reset();
  r.state() = BodyState{};
  r.generation = generation;
  r.alive = true;
  r.enabled = true;
  // A kinematic body is a dynamic one that is frozen for now.
  r.type = desc.type == BodyType::Kinematic ? BodyType::Dynamic : desc.type;
  r.kinematicNow = desc.type == BodyType::Kinematic;
  r.alwaysAwake = desc.alwaysAwake;
  r.owner = desc.owner;
  r.com = desc.type == BodyType::Dynamic || desc.type == BodyType::Kinematic ? desc.centerOfMass
                                                                             : Vec3{};
  buildShape(desc.shape, r.com, r.shape);
  bool movable = desc.type == BodyType::Dynamic || desc.type == BodyType::Kinematic;
  r.mass = movable ? std::max(desc.mass, 0.001f) : 0.0f;
  if (movable) r.shape.root->calculateLocalInertia(r.mass, r.inertia);

  float simMass = desc.type == BodyType::Dynamic ? r.mass : 0.0f;
  btRigidBody::btRigidBodyConstructionInfo info(simMass, nullptr, r.shape.root,
                                                simMass > 0 ? r.inertia : btVector3(0, 0, 0));
  Quat q = desc.rotation.normalized();
  info.m_startWorldTransform = toBt(desc.position + q.rotate(r.com), q);
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  r.body.emplace(info);
  r.body->setUserIndex(static_cast<int>(slot));
  r.body->setUserIndex2(static_cast<int>(r.generation));
  if (r.isZone())
    r.body->setCollisionFlags(r.body->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  applyKinematicFlags(r);
  if (r.type == BodyType::Dynamic) movingSlots_.push_back(slot);
  insert(slot, r);
  ++live_;
  ++layout_;
  return handle(slot);
}

void PhysicsWorld::applyKinematicFlags(BodyRecord& r) {
  btRigidBody& b = *r.body;
  if (r.kinematicNow) {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                        btCollisionObject::CF_KINEMATIC_OBJECT);
    b.forceActivationState(DISABLE_DEACTIVATION);
  } else if (r.type == BodyType::Dynamic) {
    b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.setMassProps(r.mass, r.inertia);
    b.updateInertiaTensor();
    b.forceActivationState(r.alwaysAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  }
}

void PhysicsWorld::insert(std::uint32_t slot, BodyRecord& r) {
  world_->addRigidBody(r.body.get(), groupOf(r), maskOf(r));
  wake(r, slot);
}

void PhysicsWorld::wake(BodyRecord& r, std::uint32_t slot) {
  if (r.isZone() || r.type == BodyType::Static) {
    // A sleeping static object is only tested against awake bodies; keep it awake for one
    // step so a change of place is seen even by bodies at rest.
    world_->updateSingleAabb(r.body.get());
    r.body->forceActivationState(ACTIVE_TAG);
    wokenZones_.push_back(slot);
  } else {
    r.body->activate(true);
  }
}

void PhysicsWorld::forgetPairs(std::uint32_t slot) {
  zonePrev_.dropSlot(slot);
  contactPrev_.dropSlot(slot);
  BodyRecord& r = *slots_[slot];
  r.hasSweep = false;
}

void PhysicsWorld::remove(BodyId id) {
  BodyRecord* r = find(id);
  if (!r) return;
  if (r->enabled) world_->removeRigidBody(r->body.get());
  forgetPairs(id.index);
  std::erase(movingSlots_, id.index);
  std::erase(wokenZones_, id.index);
  r->body.reset();
  r->shape.clear();
  r->alive = false;
  r->enabled = false;
  freeSlots_.push_back(id.index);
  --live_;
  ++layout_;
}

void PhysicsWorld::remove(const std::vector<BodyId>& ids) {
  std::vector<bool> gone(slots_.size(), false);
  // When these are all the bodies the world holds (a scene going as a whole), the world lets
  // go of them at once instead of one by one.
  int inWorld = 0;
  for (BodyId id : ids)
    if (BodyRecord* r = find(id); r && !gone[id.index]) {
      gone[id.index] = true;
      inWorld += r->enabled ? 1 : 0;
    }
  const bool whole = inWorld > 0 && inWorld == world_->getNumCollisionObjects() &&
                     static_cast<BulletWorld&>(*world_).releaseAll();
  for (BodyId id : ids) {
    BodyRecord* r = find(id);
    if (!r) continue;
    if (r->enabled && !whole) world_->removeRigidBody(r->body.get());
    gone[id.index] = true;
    r->hasSweep = false;
    r->body.reset();
    r->shape.clear();
    r->alive = false;
    r->enabled = false;
    freeSlots_.push_back(id.index);
    --live_;
  }
  ++layout_;
  auto removed = [&](std::uint32_t s) { return gone[s]; };
  std::erase_if(movingSlots_, removed);
  std::erase_if(wokenZones_, removed);
  zonePrev_.dropSlots(removed);
  contactPrev_.dropSlots(removed);
}

void PhysicsWorld::setEnabled(BodyId id, bool on) {
  BodyRecord* r = find(id);
  if (!r || r->enabled == on) return;
  posesChanged();
  r->enabled = on;
  ++layout_;
  if (on) {
    insert(id.index, *r);
  } else {
    world_->removeRigidBody(r->body.get());
    forgetPairs(id.index);
  }
}

bool PhysicsWorld::enabled(BodyId id) const {
  const BodyRecord* r = find(id);
  return r && r->enabled;
}

void PhysicsWorld::setKinematic(BodyId id, bool on) {
  BodyRecord* r = find(id);
  if (!r || r->type == BodyType::Static || r->isZone() || r->kinematicNow == on) return;
  posesChanged();
  if (r->enabled) world_->removeRigidBody(r->body.get());
  r->kinematicNow = on;
  ++layout_;
  btRigidBody& b = *r->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  b.setInterpolationWorldTransform(b.getWorldTransform());
  b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  applyKinematicFlags(*r);
  r->hasSweep = false;
  if (r->enabled) insert(id.index, *r);
}

bool PhysicsWorld::kinematic(BodyId id) const {
  const BodyRecord* r = find(id);
  return r && r->kinematicNow;
}

void PhysicsWorld::setRotationLocks(BodyId id, bool x, bool y, bool z) {
  BodyRecord* r = find(id);
  if (!r) return;
  btVector3 factor(x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f);
  r->body->setAngularFactor(factor);
  r->body->setAngularVelocity(r->body->getAngularVelocity() * factor);
}

const BodyRecord* PhysicsWorld::posed(BodyId id) const {
  const BodyRecord* r = find(id);
  if (!r || r->poseSeen == poseVersion_) return r;
  const btTransform& t = r->body->getWorldTransform();
  r->seenRotation = fromBt(t.getRotation());
  r->seenPosition = fromBt(t.getOrigin()) - r->seenRotation.rotate(r->com);
  if (!stepping_) r->poseSeen = poseVersion_;
  return r;
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const BodyRecord* r = posed(id);
  return r ? r->seenPosition : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const BodyRecord* r = posed(id);
  return r ? r->seenRotation : Quat{};
}

void PhysicsWorld::setPose(BodyId id, const Vec3& p, const Quat& rot) {
  BodyRecord* r = find(id);
  if (!r) return;
  posesChanged();
  Quat q = rot.normalized();
  btTransform t = toBt(p + q.rotate(r->com), q);
  r->body->setWorldTransform(t);
  r->body->setInterpolationWorldTransform(t);
  if (r->type != BodyType::Dynamic) ++layout_;  // a still body placed: cached regions go stale
  if (r->enabled) wake(*r, id.index);
}

void PhysicsWorld::moveKinematic(BodyId id, const Vec3& p, const Quat& rot) {
  BodyRecord* r = find(id);
  if (!r || !r->kinematicNow) {
    setPose(id, p, rot);
    return;
  }
  posesChanged();
  Quat q = rot.normalized();
  r->body->setWorldTransform(toBt(p + q.rotate(r->com), q));
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodyRecord* r = find(id);
  return r ? fromBt(r->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, const Vec3& v) {
  BodyRecord* r = find(id);
  if (!r || !r->isMoving()) return;
  r->body->setLinearVelocity(toBt(v));
  r->body->activate(true);
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* r = find(id);
  return r ? fromBt(r->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& w) {
  BodyRecord* r = find(id);
  if (!r || !r->isMoving()) return;
  r->body->setAngularVelocity(toBt(w) * r->body->getAngularFactor());
  r->body->activate(true);
}

void PhysicsWorld::applyImpulse(BodyId id, const Vec3& impulse, const Vec3& worldPoint) {
  BodyRecord* r = find(id);
  if (!r || !r->isMoving()) return;
  btVector3 rel = toBt(worldPoint) - r->body->getCenterOfMassPosition();
  r->body->applyImpulse(toBt(impulse), rel);
  r->body->activate(true);
}

void PhysicsWorld::setGravity(const Vec3& g) {
  world_->setGravity(toBt(g));
  for (std::uint32_t s : movingSlots_) {
    BodyRecord& r = *slots_[s];
    r.body->setGravity(toBt(g));
    r.body->activate(true);
  }
}

namespace {

std::optional<RayHit> closestHit(const PhysicsWorld& w, const PreciseRayCallback& cb) {
  if (!cb.hasHit()) return std::nullopt;
  RayHit hit;
  hit.body = w.idOf(cb.m_collisionObject);
  hit.owner = w.owner(hit.body);
  hit.point = fromBt(cb.m_hitPointWorld);
  hit.normal = fromBt(cb.m_hitNormalWorld);
  hit.fraction = cb.m_closestHitFraction;
  return hit;
}

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& from, const Vec3& to,
                                            bool includeZones) const {
  btVector3 a = toBt(from), b = toBt(to);
  PreciseRayCallback cb(a, b);
  cb.m_collisionFilterGroup = collision::kQuery;
  cb.m_collisionFilterMask =
      includeZones ? collision::kSolidBodies | collision::kZone : collision::kSolidBodies;
  cb.cast(*world_);
  return closestHit(*this, cb);
}

namespace {

/// A segment set up for many slab tests against boxes: its start, the inverse of its length
/// along each axis, and which axes it runs (almost) flat to.
struct SlabSegment {
  btVector3 a, inv;
  bool flat[3];
  explicit SlabSegment(const btVector3& from, const btVector3& to) : a(from) {
    for (int i = 0; i < 3; ++i) {
      const btScalar d = to[i] - from[i];
      flat[i] = std::abs(d) < 1e-9f;
      inv[i] = flat[i] ? 0 : 1 / d;
    }
  }
  /// True when the segment crosses the box; `enter` gets the fraction where it goes in.
  bool crosses(const btVector3& lo, const btVector3& hi, btScalar& enter) const {
    enter = 0;
    btScalar leave = 1;
    for (int i = 0; i < 3; ++i) {
      if (flat[i]) {
        if (a[i] < lo[i] || a[i] > hi[i]) return false;
        continue;
      }
      const btScalar t0 = (lo[i] - a[i]) * inv[i], t1 = (hi[i] - a[i]) * inv[i];
      enter = std::max(enter, std::min(t0, t1));
      leave = std::min(leave, std::max(t0, t1));
    }
    return enter <= leave;
  }
};

}  // namespace

PhysicsWorld::NearCache::NearCache() = default;
PhysicsWorld::NearCache::~NearCache() = default;
PhysicsWorld::NearCache::NearCache(NearCache&&) noexcept = default;
PhysicsWorld::NearCache& PhysicsWorld::NearCache::operator=(NearCache&&) noexcept = default;
void PhysicsWorld::NearCache::clear() { data_.reset(); }

namespace {

/// The boxes of a body (a box, or a compound of boxes) added to `boxes`; false, and nothing
/// added, for any other shape.
bool boxesOf(const btCollisionObject& o, std::vector<NearBox>& boxes) {
  const btBroadphaseProxy* p = o.getBroadphaseHandle();
  const btCollisionShape* shape = o.getCollisionShape();
  auto box = [&](const btCollisionShape* part, const btTransform& t) {
    boxes.push_back({LocalBox(t, static_cast<const btBoxShape*>(part)->getHalfExtentsWithMargin()),
                     p->m_aabbMin, p->m_aabbMax});
  };
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    box(shape, o.getWorldTransform());
    return true;
  }
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    box(compound->getChildShape(i), o.getWorldTransform() * compound->getChildTransform(i));
  return true;
}

}  // namespace

void PhysicsWorld::objectsNear(const btVector3& lo, const btVector3& hi,
                               std::vector<const btCollisionObject*>& found) const {
  struct Gather : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& found;
    explicit Gather(std::vector<const btCollisionObject*>& f) : found(f) {}
    bool process(const btBroadphaseProxy* proxy) override {
      found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  };
  found.clear();
  Gather gather(found);
  world_->getBroadphase()->aabbTest(lo, hi, gather);
}

/// Segments that lie near one another, as castGroups() meets them: a fan (rays from one point,
/// tested four at a time against boxes) or consecutive segments of raycastMany() tested one by
/// one; the bounds of them all, and where each one's fraction goes.
struct PhysicsWorld::RayGroup {
  static constexpr size_t kMax = 16;  // the most a query takes at once (on the stack)
  btVector3 lo, hi;
  const RayFan* fan = nullptr;  // its rays, or null for segments[first, first + count)
  btScalar reach2 = 0;          // a fan's longest ray, squared
  size_t first = 0, count = 0;
  float* out = nullptr;  // count fractions, left as they are where nothing is hit
};

void PhysicsWorld::raycastMany(std::span<const Segment> segments,
                               FunctionRef<bool(BodyId, bool zone)> accept,
                               std::span<float> fractions, size_t group, NearCache* cache) const {
  std::fill(fractions.begin(), fractions.end(), 1.0f);
  const size_t n = segments.size();
  if (n == 0 || fractions.size() < n) return;
  // At most RayGroup::kMax groups, each with a box of its own.
  if (group == 0) group = n;
  if ((n + group - 1) / group > RayGroup::kMax) group = (n + RayGroup::kMax - 1) / RayGroup::kMax;
  const size_t groups = (n + group - 1) / group;
  RayGroup cast[RayGroup::kMax];
  RayFan fans[RayGroup::kMax];  // a group whose segments all start at one point, as a fan
  for (size_t g = 0; g < groups; ++g) {
    const size_t first = g * group, end = std::min(n, first + group);
    RayGroup& c = cast[g];
    c.first = first;
    c.count = end - first;
    c.out = fractions.data() + first;
    const Vec3 from = segments[first].from;
    float lx = from.x, ly = from.y, lz = from.z, hx = from.x, hy = from.y, hz = from.z;
    auto hold = [&](const Vec3& p) {
      lx = std::min(lx, p.x), ly = std::min(ly, p.y), lz = std::min(lz, p.z);
      hx = std::max(hx, p.x), hy = std::max(hy, p.y), hz = std::max(hz, p.z);
    };
    bool fan = c.count <= RayFan::kMaxRays;
    for (size_t i = first + 1; i < end; ++i) fan &= segments[i].from == from;
    if (fan) {
      RayFan& f = fans[g];
      f.from = from;
      f.count = c.count;
      for (size_t k = 0; k < c.count; ++k) {
        const Vec3& b = segments[first + k].to;
        hold(b);
        const float dx = b.x - from.x, dy = b.y - from.y, dz = b.z - from.z;
        c.reach2 = std::max(c.reach2, dx * dx + dy * dy + dz * dz);
        f.x[k] = dx, f.y[k] = dy, f.z[k] = dz;
      }
      c.fan = &f;
    } else {
      for (size_t i = first; i < end; ++i) {
        hold(segments[i].from);
        hold(segments[i].to);
      }
    }
    c.lo = btVector3(lx, ly, lz);
    c.hi = btVector3(hx, hy, hz);
  }
  castGroups(std::span(cast, groups), segments, accept, cache);
}

void PhysicsWorld::raycastFans(std::span<const RayFan> fans,
                               FunctionRef<bool(BodyId, bool zone)> accept,
                               std::span<float> fractions, NearCache* cache) const {
  if (fans.empty() || fractions.size() < fans.size() * RayFan::kMaxRays) return;
  for (size_t first = 0; first < fans.size(); first += RayGroup::kMax) {
    const size_t n = std::min(fans.size() - first, RayGroup::kMax);
    RayGroup cast[RayGroup::kMax];
    for (size_t g = 0; g < n; ++g) {
      const RayFan& f = fans[first + g];
      RayGroup& c = cast[g];
      c.fan = &f;
      c.count = std::min(f.count, RayFan::kMaxRays);
      c.out = fractions.data() + (first + g) * RayFan::kMaxRays;
      std::fill(c.out, c.out + c.count, 1.0f);
      // The runs' least and greatest along each axis (adding the start keeps the order, so
      // from the start they give the least and greatest of the ends).
      float lx = 0, ly = 0, lz = 0, hx = 0, hy = 0, hz = 0;
      for (size_t k = 0; k < c.count; ++k) {
        const float x = f.x[k], y = f.y[k], z = f.z[k];
        lx = std::min(lx, x), ly = std::min(ly, y), lz = std::min(lz, z);
        hx = std::max(hx, x), hy = std::max(hy, y), hz = std::max(hz, z);
        c.reach2 = std::max(c.reach2, x * x + y * y + z * z);
      }
      c.lo = btVector3(f.from.x + lx, f.from.y + ly, f.from.z + lz);
      c.hi = btVector3(f.from.x + hx, f.from.y + hy, f.from.z + hz);
    }
    castGroups(std::span(cast, n), {}, accept, cache);
  }
}

void PhysicsWorld::castGroups(std::span<const RayGroup> groups, std::span<const Segment> segments,
                              FunctionRef<bool(BodyId, bool zone)> accept, NearCache* cache) const {
  btVector3 lo = groups[0].lo, hi = groups[0].hi;
  for (const RayGroup& g : groups.subspan(1)) {
    lo.setMin(g.lo);
    hi.setMax(g.hi);
  }
  // What a ray query's filter lets through, as the precise ray test checks it.
  auto queried = [](const btCollisionObject* o) {
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    return p && (p->m_collisionFilterGroup & (collision::kSolidBodies | collision::kZone)) &&
           (p->m_collisionFilterMask & collision::kQuery);
  };
  RayScratch& rays = *rays_;
  rays.boxes.clear();
  rays.others.clear();
  // The still bodies come from the caller's region while it holds the segments and the layout
  // stands, set up once (without a cache of the caller's, gathered for these segments alone);
  // moving bodies from the world's own list, every time.
  if (cache && !cache->data_) cache->data_ = std::make_unique<NearCache::Data>();
  NearCache::Data& d = cache ? *cache->data_ : rays.near;
  if (!cache || d.world != this || d.layout != layout_ || !boxInside(lo, hi, d.lo, d.hi)) {
    const btScalar kGrow = cache ? 1.5f : 0;  // metres of room round the box for later calls
    const btVector3 grow(kGrow, kGrow, kGrow);
    d.world = this;
    d.layout = layout_;
    d.lo = lo - grow;
    d.hi = hi + grow;
    d.bodies.clear();
    d.boxes.clear();
    objectsNear(d.lo, d.hi, rays.found);
    for (const btCollisionObject* o : rays.found) {
      const BodyRecord& r = *slots_[size_t(o->getUserIndex())];
      if (r.type == BodyType::Dynamic || !queried(o)) continue;
      const auto first = std::uint32_t(d.boxes.size());
      const bool boxes = boxesOf(*o, d.boxes);
      d.bodies.push_back(
          {o, idOf(o), r.isZone(), boxes, first, std::uint32_t(d.boxes.size()) - first});
    }
  }
  // What the caller counts near the segments: the still bodies' boxes and other shapes, then
  // the moving bodies' (whose boxes stay in `rays.boxes`, pointed at once all are in).
  rays.counted.clear();
  for (const NearCache::Data::Body& body : d.bodies) {
    const btBroadphaseProxy* p = body.object->getBroadphaseHandle();
    if (boxesApart(p->m_aabbMin, p->m_aabbMax, lo, hi) || !accept(body.id, body.zone)) continue;
    if (!body.boxes) {
      rays.others.push_back(body.object);
      continue;
    }
    for (std::uint32_t k = body.first; k < body.first + body.count; ++k)
      rays.counted.push_back(&d.boxes[k]);
  }
  for (std::uint32_t slot : movingSlots_) {
    const BodyRecord& r = *slots_[slot];
    const btBroadphaseProxy* p = r.enabled ? r.body->getBroadphaseHandle() : nullptr;
    if (p && !boxesApart(p->m_aabbMin, p->m_aabbMax, lo, hi) && queried(r.body.get()) &&
        accept(handle(slot), false) && !boxesOf(*r.body, rays.boxes))
      rays.others.push_back(r.body.get());
  }
  for (const NearBox& b : rays.boxes) rays.counted.push_back(&b);
  if (rays.counted.empty() && rays.others.empty()) return;
  // Each group's segments meet only the candidates near the group. Boxes (alone or the parts
  // of a compound) are tested in their own frame; other shapes go through the precise ray
  // test, once the segment is seen to cross their bounding box.
  PreciseRayCallback cb({0, 0, 0}, {0, 0, 0});  // one for every segment, set afresh for each
  cb.m_collisionFilterGroup = collision::kQuery;
  cb.m_collisionFilterMask = collision::kSolidBodies | collision::kZone;
  rays.groupBoxes.resize(rays.counted.size());
  RayScratch::GroupBox* const near = rays.groupBoxes.data();
  constexpr size_t kLanes = 4;
  for (const RayGroup& g : groups) {
    const RayFan* fan = g.fan;
    const btVector3 fanFrom = fan ? toBt(fan->from) : btVector3(0, 0, 0);
    const btScalar reach2 = g.reach2 * 1.0001f + 1e-6f;
    size_t nearBoxes = 0;
    for (const NearBox* b : rays.counted) {
      if (boxesApart(b->lo, b->hi, g.lo, g.hi)) continue;
      if (!fan) {
        near[nearBoxes++] = {&b->box, LocalBox::Point{}};
        continue;
      }
      // A box further from the fan's point than the fan reaches is passed.
      const LocalBox::Point p = b->box.local(fanFrom);
      if (b->box.distance2(p) <= reach2) near[nearBoxes++] = {&b->box, p};
    }
    rays.groupOthers.clear();
    for (const btCollisionObject* o : rays.others) {
      const btBroadphaseProxy* p = o->getBroadphaseHandle();
      if (!boxesApart(p->m_aabbMin, p->m_aabbMax, g.lo, g.hi)) rays.groupOthers.push_back(p);
    }
    if (nearBoxes == 0 && rays.groupOthers.empty()) continue;
    // A fan's rays meet each box four at a time, from the fan's point in the box's frame.
    float bestOf[RayFan::kMaxRays];
    if (fan) {
      const size_t filled = (g.count + kLanes - 1) / kLanes * kLanes;
      std::fill(bestOf, bestOf + filled, 1.0f);
      // The runs as the last two turns of box met take them (boxes set square share one).
      LocalBox::Runs turned[2];
      const LocalBox* turnOf[2] = {nullptr, nullptr};
      size_t nextTurn = 0;
      for (size_t j = 0; j < nearBoxes; ++j) {
        const LocalBox& box = *near[j].box;
        size_t t = 0;
        while (t < 2 && !(turnOf[t] && box.turnedAs(*turnOf[t]))) ++t;
        if (t == 2) {
          t = nextTurn++ % 2;
          box.takeRuns(fan->x, fan->y, fan->z, filled, turned[t]);
          turnOf[t] = &box;
        }
        box.enteredLanes(near[j].fanPoint, turned[t], bestOf);
      }
    }
    for (size_t k = 0; k < g.count; ++k) {
      btScalar best = fan ? bestOf[k] : 1;
      if (!fan || !rays.groupOthers.empty()) {
        // The segment's ends as the caller gave them (a fan made here from segments keeps them).
        const bool given = !segments.empty();
        const btVector3 a = given ? toBt(segments[g.first + k].from) : fanFrom;
        const btVector3 b = given ? toBt(segments[g.first + k].to)
                                  : fanFrom + btVector3(fan->x[k], fan->y[k], fan->z[k]);
        if (!fan) {
          const btVector3 run = b - a;
          for (size_t j = 0; j < nearBoxes; ++j) {
            btScalar enter;
            if (near[j].box->entered(near[j].box->local(a), run, enter) && enter < best)
              best = enter;
          }
        }
        if (!rays.groupOthers.empty()) {
          const SlabSegment slab(a, b);
          cb.m_rayFromWorld = a;
          cb.m_rayToWorld = b;
          cb.m_closestHitFraction = best;
          cb.m_collisionObject = nullptr;
          for (const btBroadphaseProxy* p : rays.groupOthers) {
            btScalar enter;
            if (slab.crosses(p->m_aabbMin, p->m_aabbMax, enter) && enter < cb.m_closestHitFraction)
              cb.testObject(static_cast<const btCollisionObject*>(p->m_clientObject));
          }
          best = std::min(best, cb.m_closestHitFraction);
        }
      }
      if (best < 1) g.out[k] = best;
    }
  }
}

std::optional<RayHit> PhysicsWorld::raycast(
    const Vec3& from, const Vec3& to, const std::function<bool(BodyId, bool zone)>& accept) const {
  PreciseRayCallback cb(toBt(from), toBt(to));
  cb.m_collisionFilterGroup = collision::kQuery;
  cb.m_collisionFilterMask = collision::kSolidBodies | collision::kZone;
  cb.accept = [this, &accept](const btCollisionObject* o) {
    BodyId id = idOf(o);
    return accept(id, type(id) == BodyType::Zone);
  };
  cb.cast(*world_);
  return closestHit(*this, cb);
}

}  // namespace ks
