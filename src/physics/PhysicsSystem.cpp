/*
 * Mirrors scene objects into a PhysicsWorld and carries poses both ways around each step. A scan
 * of the object tree turns colliders and rigid bodies into mirrors; a mirror's index plus one
 * serves as its body's owner number and as a watch key, so mirrors keep their places until clear
 * empties the list. A step runs the registered callbacks, pushes scene changes into the world,
 * simulates, writes moving bodies' poses back to their objects, and then reports zone and contact
 * events.
 */
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/components/World.h"
#include "physics/ColliderShapes.h"

namespace ks {

namespace {

// The quaternion dot product is taken by absolute value because q and -q are the same rotation.
// Positions match when less than 1e-5 apart, 1e-10 being the squared limit.
bool samePose(const Vec3& a, const Vec3& b, const Quat& qa, const Quat& qb) {
  Vec3 d = a - b;
  float dq = std::abs(qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w);
  return dot(d, d) < 1e-10f && dq > 1 - 1e-7f;
}

template <class T>
std::vector<T*> componentsOf(const Entity& e) {
  std::vector<T*> out;
  for (auto& c : e.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

/// Solid colliders of `e` and of its children that have no body of their own.
void gatherSolid(const Entity& e, const Entity& frame, Shape& shape) {
  for (Collider* c : componentsOf<Collider>(e))
    if (!c->trigger) shape.parts.push_back(colliderPart(*c, e, frame));
  for (std::size_t i = 0; i < e.childCount(); ++i) {
    const Entity& ch = e.child(i);
    // A child with a rigid body is left out with its whole subtree, since scanEntity treats it as
    // a separate body.
    if (!ch.get<RigidBody>()) gatherSolid(ch, frame, shape);
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(Runtime& rt) : rt_(rt), world_(std::make_shared<PhysicsWorld>()) {
  rt.listService(this);
}

PhysicsSystem::~PhysicsSystem() {
  rt_.removeSystem(this);
  rt_.unlistService(this);
  clear();
}

PhysicsSystem* PhysicsSystem::of(const Runtime& rt) { return rt.service<PhysicsSystem>(); }

std::unique_ptr<PhysicsSystem> installPhysics(Runtime& rt) {
  auto sys = std::make_unique<PhysicsSystem>(rt);
  rt.addSystem(sys.get());
  if (rt.scene()) sys->rescan();
  return sys;
}

void PhysicsSystem::clear() {
  std::vector<BodyId> bodies;
  bodies.reserve(mirrors_.size());
  for (Mirror& m : mirrors_) {
    // Adopted bodies were made elsewhere and stay in the world; the ones addMirror created are
    // removed in one call.
    if (!m.adopted) bodies.push_back(m.body);
    if (Entity* e = m.entity.get()) e->watch(0);
  }
  world_->remove(bodies);
  mirrors_.clear();
  byEntity_.clear();
  moving_.clear();
  // Left in the queue, an old key such as 3 would mark whichever new mirror takes index 2.
  rt_.takeWatchedChanges(changed_);  // keys of the mirrors just dropped
  changed_.clear();
}

// The mirror must already be in mirrors_. Keys are index plus one, leaving 0 for none. An object
// has one watch key, so its further mirrors hang from the first through nextOfEntity: with a solid
// mirror at index 4 and a zone at 5, the object watches key 5 and mirrors_[4].nextOfEntity is 6.
void PhysicsSystem::watchMirror(Entity& e, std::size_t index) {
  auto key = static_cast<std::uint32_t>(index + 1);
  if (mirrors_[index].type == BodyType::Dynamic) moving_.push_back(key - 1);
  if (std::uint32_t first = e.watchKey(); first != 0 && first <= index) {
    // Chain it behind the object's other mirrors.
    std::uint32_t at = first - 1;
    while (mirrors_[at].nextOfEntity) at = mirrors_[at].nextOfEntity - 1;
    mirrors_[at].nextOfEntity = key;
    return;
  }
  e.watch(key);
}

void PhysicsSystem::sceneReleasing(Runtime&) { clear(); }

void PhysicsSystem::sceneEntered(Runtime&) { rescan(); }

void PhysicsSystem::adopt(Entity& e, BodyId body) {
  Mirror m;
  m.entity = e.ref();
  m.body = body;
  m.type = BodyType::Dynamic;
  m.adopted = true;
  m.rigid = refTo(e.get<RigidBody>());
  m.kinematic = world_->kinematic(body);
  m.pose = world_->position(body);
  m.rotation = world_->rotation(body);
  m.collider = e.get<Collider>();
  byEntity_.set(&e, mirrors_.size());
  mirrors_.push_back(m);
  // Runs after push_back so that the size equals the new mirror's index plus one, the number
  // entityOf and dispatch expect.
  world_->setOwner(body, mirrors_.size());
  watchMirror(e, mirrors_.size() - 1);
}

BodyId PhysicsSystem::bodyOf(const Entity& e) const {
  const std::size_t* at = byEntity_.find(&e);
  if (!at) return {};
  const Mirror& m = mirrors_[*at];
  // The table is keyed by address and keeps entries of objects that have gone, so the weak handle
  // decides whether the body still counts.
  return m.entity ? m.body : BodyId{};
}

Entity* PhysicsSystem::entityOf(BodyId body) const {
  std::uint64_t owner = world_->owner(body);
  if (owner == 0 || owner > mirrors_.size()) return nullptr;
  return mirrors_[owner - 1].entity.get();
}

void PhysicsSystem::rescan() {
  rt_.forEachEntity([this](Entity& e) {
    if (e.parent()) return;
    scanEntity(e, false);
  });
}

// underBody is true below an object with a rigid body: solid colliders there are left to that
// body's shape, so only triggers still need a mirror.
void PhysicsSystem::scanEntity(Entity& e, bool underBody) {
  // One look over the components finds the body and whether there are colliders (both
  // classes are final, so an exact class test finds them). Most objects have neither.
  RigidBody* rigid = nullptr;
  bool colliders = false;
  for (auto& c : e.components()) {
    const std::type_info& t = typeid(*c);
    if (t == typeid(Collider))
      colliders = true;
    else if (!rigid && t == typeid(RigidBody))
      rigid = static_cast<RigidBody*>(c.get());
  }
  bool known = !rigid && !colliders;  // nothing here to mirror
  known = known || byEntity_.contains(&e);
  // Builders are asked only about objects with a rigid body and no mirror yet. A claimed object
  // gets no mirror here, yet its children are still scanned.
  for (auto& claims : builders_) known = known || (rigid && claims(e));
  if (!known) {
    if (rigid) {
      BodyDesc d;
      d.shape = Shape{};
      d.type = BodyType::Dynamic;
      d.mass = rigid->mass;
      gatherSolid(e, e, d.shape);
      if (!d.shape.parts.empty()) addMirror(e, d, rigid);
    } else if (!underBody) {
      BodyDesc d;
      d.shape = Shape{};
      for (Collider* c : componentsOf<Collider>(e))
        if (!c->trigger) d.shape.parts.push_back(colliderPart(*c, e, e));
      if (!d.shape.parts.empty()) addMirror(e, d, nullptr);
    }
    BodyDesc zone;
    zone.shape = Shape{};
    zone.type = BodyType::Zone;
    for (Collider* c : componentsOf<Collider>(e))
      if (c->trigger) zone.shape.parts.push_back(colliderPart(*c, e, e));
    if (!zone.shape.parts.empty()) addMirror(e, zone, nullptr);
  }
  for (std::size_t i = 0; i < e.childCount(); ++i) scanEntity(e.child(i), underBody || rigid);
}

void PhysicsSystem::addMirror(Entity& e, BodyDesc desc, RigidBody* rigid) {
  Mirror m;
  m.entity = e.ref();
  m.type = desc.type;
  m.pose = e.position();
  m.rotation = e.rotation();
  desc.position = m.pose;
  desc.rotation = m.rotation;
  desc.owner = mirrors_.size() + 1;
  if (rigid) {
    m.rigid = refTo(rigid);
    // Only the descriptor becomes kinematic; m.type, copied above, stays Dynamic, which keeps the
    // mirror in moving_ and lets syncBeforeStep switch the body back later.
    if (rigid->kinematic) desc.type = BodyType::Kinematic;
    m.kinematic = rigid->kinematic;
  }
  m.body = world_->add(desc);
  if (rigid) {
    m.locks[0] = rigid->freezeRotationX;
    m.locks[1] = rigid->freezeRotationY;
    m.locks[2] = rigid->freezeRotationZ;
    if (m.locks[0] || m.locks[1] || m.locks[2])
      world_->setRotationLocks(m.body, m.locks[0], m.locks[1], m.locks[2]);
  }
  m.enabled = e.activeInScene();
  if (!m.enabled) world_->setEnabled(m.body, false);
  m.collider = e.get<Collider>();
  // Zones are kept by entity too, after the solid body of the same object.
  if (!byEntity_.contains(&e) || desc.type != BodyType::Zone) byEntity_.set(&e, mirrors_.size());
  mirrors_.push_back(std::move(m));
  watchMirror(e, mirrors_.size() - 1);
}

void PhysicsSystem::syncBeforeStep(Mirror& m) {
  Entity* e = m.entity.get();
  if (!e) {
    if (!m.adopted) world_->remove(m.body);
    // The mirror itself stays, since erasing it would shift the indices that owner numbers and
    // watch keys rely on.
    m.body = {};
    return;
  }
  if (!world_->valid(m.body)) return;
  bool on = e->activeInScene() && !e->destroyed();
  if (m.type != BodyType::Dynamic && m.collider) on = on && m.collider->enabled();
  if (on != m.enabled) {
    m.enabled = on;
    world_->setEnabled(m.body, on);
  }
  if (!on) return;  // the rest is brought up to date when it is live again
  if (RigidBody* rb = m.rigid.get()) {
    if (rb->kinematic != m.kinematic) {
      m.kinematic = rb->kinematic;
      world_->setKinematic(m.body, m.kinematic);
    }
    bool locks[3] = {rb->freezeRotationX, rb->freezeRotationY, rb->freezeRotationZ};
    if (locks[0] != m.locks[0] || locks[1] != m.locks[1] || locks[2] != m.locks[2]) {
      for (int i = 0; i < 3; ++i) m.locks[i] = locks[i];
      world_->setRotationLocks(m.body, locks[0], locks[1], locks[2]);
    }
  }
  Vec3 p = e->position();
  Quat q = e->rotation();
  // m.pose holds what the object read back after the last step, so a difference means that
  // something else moved the object, and the body is put there.
  if (!samePose(p, m.pose, q, m.rotation)) {
    world_->setPose(m.body, p, q);
    m.pose = p;
    m.rotation = q;
  }
}

void PhysicsSystem::physicsStep(Runtime& rt, double dt) {
  // Callbacks go first so that what they change in the scene reaches the world in this same step.
  for (std::size_t i = 0; i < beforeStep_.size(); ++i) beforeStep_[i].second(rt, dt);
  // The moving bodies and whatever changed since the last step, in mirror order (the order a
  // sync of every body would take, so the world sees the same calls).
  visits_.assign(moving_.begin(), moving_.end());
  for (std::uint32_t i : visits_) mirrors_[i].visit = true;
  rt.takeWatchedChanges(changed_);
  for (std::uint32_t key : changed_) {
    // A key leads to the first mirror of its object and the chain to the rest. The visit flag
    // keeps a mirror from being listed twice, for example one that is in moving_ and also changed.
    for (std::uint32_t at = key; at != 0 && at <= mirrors_.size();
         at = mirrors_[at - 1].nextOfEntity) {
      Mirror& m = mirrors_[at - 1];
      if (m.visit) continue;
      m.visit = true;
      visits_.push_back(at - 1);
    }
  }
  // moving_ is already ascending because indices are appended as mirrors are made, so sorting is
  // needed only when changed mirrors were added.
  if (visits_.size() > moving_.size()) std::sort(visits_.begin(), visits_.end());
  for (std::uint32_t i : visits_) {
    Mirror& m = mirrors_[i];
    m.visit = false;
    if (Entity* e = m.entity.get()) e->takeWatchedChange();
    syncBeforeStep(m);
  }
  const std::vector<PhysicsEvent>& events = world_->step(static_cast<float>(dt));
  for (std::uint32_t i : moving_) {
    Mirror& m = mirrors_[i];
    // Kinematic bodies take their pose from the scene, so nothing is written back for them.
    if (!m.enabled || m.kinematic || !world_->valid(m.body)) continue;
    Entity* e = m.entity.get();
    if (!e) continue;
    m.pose = world_->position(m.body);
    m.rotation = world_->rotation(m.body);
    e->setPosition(m.pose);
    e->setRotation(m.rotation);
    // Keep the comparison against what the object now reads back.
    m.pose = e->position();
    m.rotation = e->rotation();
  }
  // Copy: a call may add or remove bodies (the list itself stays valid, but be safe). The copy
  // keeps its room from step to step.
  dispatching_.assign(events.begin(), events.end());
  dispatch(rt, dispatching_);
}

void PhysicsSystem::dispatch(Runtime& rt, const std::vector<PhysicsEvent>& events) {
  for (const PhysicsEvent& ev : events) {
    if (ev.type == PhysicsEventType::ContactEnd) continue;
    // Owner 0 means no mirror and n means index n - 1. The bounds are read afresh for each event,
    // as mirrors_ can change size during a call.
    if (ev.ownerA == 0 || ev.ownerB == 0 || ev.ownerA > mirrors_.size() ||
        ev.ownerB > mirrors_.size())
      continue;
    // Weak handles: an earlier call may have released or hidden either object.
    Ref<Entity> a = mirrors_[ev.ownerA - 1].entity, b = mirrors_[ev.ownerB - 1].entity;
    if (!a || !b || !a->activeInScene() || !b->activeInScene()) continue;
    if (!world_->valid(ev.a) || !world_->valid(ev.b)) continue;
    switch (ev.type) {
      case PhysicsEventType::ZoneEnter:
        rt.zoneCall(*a, *b, true);
        break;
      case PhysicsEventType::ZoneLeave:
        rt.zoneCall(*a, *b, false);
        break;
      case PhysicsEventType::ContactBegin:
        rt.collisionCall(*a, *b);
        break;
      case PhysicsEventType::ContactEnd:
        break;
    }
  }
}

}  // namespace ks
