#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/Runtime.h"
#include "physics/AddressTable.h"
#include "physics/PhysicsWorld.h"

namespace ks {

class Collider;
class RigidBody;

/// Mirrors the scene's Collider and RigidBody components into a PhysicsWorld and steps it.
///
/// An object with a RigidBody is a dynamic (or kinematic) body made of its own solid colliders
/// and those of its children that have no RigidBody of their own; a solid collider with no
/// RigidBody above it is static; every object with trigger colliders is a zone. Each step the
/// bodies follow their objects' activation, release, kinematic switch, rotation locks and any
/// pose that game code wrote; then the world steps, moving bodies write their poses back, and
/// zone entered/left and collision calls go to the scripts of both objects.
///
/// Only what may have changed is looked at before a step: the mirrored objects are watched
/// (Entity::watch), so a pose write, an activation change, a reparenting, a component switch
/// or a release queues the object; a static object nobody touched costs nothing per step.
/// Moving bodies are looked at every step (their kinematic switch and locks are plain fields).
class PhysicsSystem : public RuntimeSystem {
 public:
  explicit PhysicsSystem(Runtime& rt);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The system listed on a runtime (its service), or nullptr.
  static PhysicsSystem* of(const Runtime& rt);

  PhysicsWorld& world() { return *world_; }
  /// Shared so that components owning bodies (cars) may outlive the system at shutdown.
  std::shared_ptr<PhysicsWorld> sharedWorld() { return world_; }

  /// Hands over a body that a component built itself for its object (a car's chassis): it is
  /// then mirrored like any moving body, but never created or removed here.
  void adopt(Entity& e, BodyId body);
  /// The body standing for an object (its own or adopted), none if it has none.
  BodyId bodyOf(const Entity& e) const;
  /// The object a body stands for, or nullptr.
  Entity* entityOf(BodyId body) const;
  /// Looks for objects with colliders not yet mirrored (done on entering a scene).
  void rescan();
  /// Objects for which `claims` is true build their own body and adopt it (cars): the scan
  /// leaves them alone.
  void addBodyBuilder(std::function<bool(const Entity&)> claims) {
    builders_.push_back(std::move(claims));
  }

  /// Runs `fn` before every world step (drive inputs are applied here); returns a handle
  /// for removeBeforeStep.
  int addBeforeStep(std::function<void(Runtime&, double)> fn) {
    beforeStep_.push_back({++lastHook_, std::move(fn)});
    return lastHook_;
  }
  void removeBeforeStep(int handle) {
    std::erase_if(beforeStep_, [handle](const auto& h) { return h.first == handle; });
  }

  void physicsStep(Runtime& rt, double dt) override;
  void sceneReleasing(Runtime& rt) override;
  void sceneEntered(Runtime& rt) override;

 private:
  struct Mirror {
    Ref<Entity> entity;
    BodyId body;
    BodyType type = BodyType::Static;
    bool adopted = false;
    bool enabled = true;
    Ref<RigidBody> rigid;
    bool kinematic = false;
    bool locks[3] = {false, false, false};
    Vec3 pose{};
    Quat rotation{};
    Collider* collider = nullptr;    ///< the object's first collider (valid while it lives)
    std::uint32_t nextOfEntity = 0;  ///< index + 1 of the object's next mirror, 0 for none
    bool visit = false;              ///< queued for this step's sync
  };
  void scanEntity(Entity& e, bool underBody);
  void addMirror(Entity& e, BodyDesc desc, RigidBody* rigid);
  /// Links a new mirror to its object's watch key (its first mirror).
  void watchMirror(Entity& e, std::size_t index);
  void syncBeforeStep(Mirror& m);
  void dispatch(Runtime& rt, const std::vector<PhysicsEvent>& events);
  void clear();

  Runtime& rt_;
  std::shared_ptr<PhysicsWorld> world_;
  std::vector<Mirror> mirrors_;  // owner value of a body = index + 1
  AddressTable byEntity_;        // the mirror standing for an object (its solid body before a zone)
  std::vector<std::uint32_t> moving_;      // indices of dynamic mirrors, in mirror order
  std::vector<std::uint32_t> changed_;     // watch keys taken from the runtime this step
  std::vector<std::uint32_t> visits_;      // indices of the mirrors synced this step
  std::vector<PhysicsEvent> dispatching_;  // the step's events, as the calls go out
  std::vector<std::pair<int, std::function<void(Runtime&, double)>>> beforeStep_;
  int lastHook_ = 0;
  std::vector<std::function<bool(const Entity&)>> builders_;
};

/// Installs the physics system on a runtime. The caller keeps the returned system for the
/// runtime's life (it takes itself out of the runtime when destroyed).
std::unique_ptr<PhysicsSystem> installPhysics(Runtime& rt);

}  // namespace ks
