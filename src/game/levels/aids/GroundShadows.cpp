#include "game/levels/aids/GroundShadows.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/levels/aids/AidNodes.h"
#include "game/state/Options.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"

namespace ks {

namespace {

constexpr float kLift = 0.018f;   // above the ground, under the bay paint's glow
constexpr float kSpread = 1.4f;   // the soft edge reaches a little beyond the footprint
constexpr float kFadeHeight = 4;  // metres above the ground where a car's shadow is gone

/// The world scale of an object (its matrix's column lengths).
Vec3 worldScale(const Entity& e) {
  const Mat4 m = e.worldMatrix();
  auto col = [&](int c) { return length(Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}); };
  return {col(0), col(1), col(2)};
}

/// The solid collider that gives an obstacle its footprint, or nullptr.
const Collider* solidCollider(const Entity& e) {
  for (auto& c : e.components())
    if (auto* col = dynamic_cast<const Collider*>(c.get()); col && !col->trigger && col->enabled())
      return col;
  return nullptr;
}

}  // namespace

Ref<Entity> GroundShadows::patch(const char* name, float darkness) {
  Entity& e = addNode(*root_, name);
  MeshRenderer* m = addPart<MeshRenderer>(e, "MeshRenderer");
  m->mesh = "plane";
  m->texture = "shadow";
  m->color = {0, 0, 0, darkness};
  ++count;
  return e.ref();
}

void GroundShadows::onStart() {
  count = 0;
  root_ = addNode(entity(), "Shadows").ref();
  layObstacles();
  runtime().forEachComponent<CarController>([&](CarController& car) {
    if (car.live()) cars_.push_back({refTo(&car), patch("CarShadow", 0.55f), {}});
  });
}

void GroundShadows::layObstacles() {
  // Obstacles: what a failure skin wraps (parking levels) and the bodies that fail a mission.
  std::unordered_set<const Entity*> done;
  const Vec3 sun = runtime().scene()->look.sunDirection;
  const float sunDrop = std::max(std::fabs(sun.y), 0.2f);
  runtime().forEachEntity([&](Entity& e) {
    if (!e.activeInScene()) return;
    const Entity* obstacle = nullptr;
    if (e.tag() == "Failed")
      obstacle = e.parent() && solidCollider(*e.parent()) ? e.parent() : nullptr;
    else if (e.tag() == "fail" && solidCollider(e))
      obstacle = &e;
    if (!obstacle || !done.insert(obstacle).second) return;
    if (obstacle->get<CarController>()) return;  // cars have their own, moving shadow
    const Collider& col = *solidCollider(*obstacle);
    const Vec3 s = worldScale(*obstacle);
    const bool round = col.shape == "sphere" || col.shape == "capsule";
    const Vec3 size = round ? Vec3{2 * col.radius, 2 * col.radius, 2 * col.radius} : col.size;
    const float w = size.x * s.x, h = size.y * s.y, d = size.z * s.z;
    const Quat turn = Quat::axisAngle({0, 1, 0}, obstacle->rotation().yawDegrees());
    Vec3 centre =
        obstacle->position() +
        obstacle->rotation().rotate({col.center.x * s.x, col.center.y * s.y, col.center.z * s.z});
    const float ground = centre.y - 0.5f * h;
    // A little away from the sun, as far as the object is tall.
    const float reach = 0.25f * h / sunDrop;
    Vec3 at{centre.x + sun.x * reach, ground + kLift, centre.z + sun.z * reach};
    Ref<Entity> p = patch("Shadow", 0.5f);
    p->setPosition(at);
    p->setRotation(turn);
    p->setLocalScale({w * kSpread + 0.25f, 1, d * kSpread + 0.25f});
    if (auto* m = p->get<MeshRenderer>()) m->isStatic = true;
  });
}

void GroundShadows::onFrame() {
  const bool on = Options::of(runtime()).shadows();
  if (root_) root_->setActive(on);
  if (!on) return;
  PhysicsSystem* physics = PhysicsSystem::of(runtime());
  for (CarShadow& s : cars_) {
    CarController* car = s.car.get();
    Entity* p = s.patch.get();
    if (!p) continue;
    if (!car || !car->live() || !car->model() || !physics) {
      p->setActive(false);
      continue;
    }
    const CarModel& m = *car->model();
    const Vec3 at = m.position();
    const Vec3 from = at + Vec3{0, 0.6f, 0};
    const Vec3 to = from - Vec3{0, kFadeHeight + 0.6f, 0};
    const Entity& own = car->entity();
    auto takes = [&](BodyId b) {
      Entity* e = physics->entityOf(b);
      return !e || !isUnder(*e, own);
    };
    // Standing level on one body, the car's wheels have found the ground under it this step.
    std::optional<Vec3> ground;
    if (auto level = m.levelGround();
        level && level->height <= from.y && level->height >= to.y && takes(level->body))
      ground = Vec3{at.x, level->height, at.z};
    else if (auto hit = physics->world().raycast(
                 from, to, [&](BodyId b, bool zone) { return !zone && takes(b); }))
      ground = hit->point;
    p->setActive(bool(ground));
    if (!ground) continue;
    const float above = std::max(0.0f, at.y - ground->y);
    const float fade = std::clamp(1 - above / kFadeHeight, 0.0f, 1.0f);
    p->setPosition(*ground + Vec3{0, kLift, 0});
    p->setRotation(Quat::axisAngle({0, 1, 0}, m.rotation().yawDegrees()));
    const CarHandling& h = m.handling();
    const float grow = 1 + 0.3f * (1 - fade);
    p->setLocalScale({h.width() * 1.55f * grow, 1, h.length() * 1.3f * grow});
    if (MeshRenderer* r = s.look.of(*p)) r->color.a = 0.6f * fade;
  }
}

void GroundShadows::describe(ClassBuilder<GroundShadows>& c) {
  c.global("count", &GroundShadows::count);
}

}  // namespace ks
