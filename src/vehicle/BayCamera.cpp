/*
 * Moves the camera to the first viewpoint round its parent car that has an unblocked line to the
 * car. The scene's local position is saved once, and each enabling derives the candidate views
 * from it and tests them in order with rays. The winner is written as a world pose, so later
 * enablings must start from the saved position, not the current one.
 */
#include "vehicle/BayCamera.h"

#include <cmath>
#include <vector>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"

namespace ks {

void BayCamera::describe(ClassBuilder<BayCamera>& c) {
  c.field("lookHeight", &BayCamera::lookHeight);
}

void BayCamera::onCreate() {
  // onEnabled calls this every time, so the flag keeps a chosen viewpoint from replacing the
  // scene's own.
  if (remembered_) return;
  authored_ = entity().localPosition();
  remembered_ = true;
}

bool BayCamera::clear(const Vec3& from, const Vec3& to) const {
  PhysicsSystem* physics = PhysicsSystem::of(runtime());
  if (!physics) return true;
  Entity* carObj = entity().parent();
  BodyId car = carObj ? physics->bodyOf(*carObj) : BodyId{};
  // Both ways: a ray that starts inside a wall does not see that wall.
  for (auto [a, b] : {std::pair{from, to}, std::pair{to, from}}) {
    auto hit = physics->world().raycast(a, b);
    // A hit on the car's own body does not count as blocked.
    if (hit && !(hit->body == car)) return false;
  }
  return true;
}

void BayCamera::onEnabled() {
  onCreate();
  Entity* carObj = entity().parent();
  if (!carObj) return;
  const Vec3 p = authored_;
  // Offsets in the car's frame, best first. An authored (2, 1.5, -4) gives (1.2, 1.7, -2.4) as the
  // fifth view and z of 5.5 and -5.5 for the square-on pair.
  const std::vector<Vec3> views = {p,
                                   {-p.x, p.y, p.z},
                                   {p.x, p.y, -p.z},
                                   {-p.x, p.y, -p.z},
                                   {p.x * 0.6f, 1.7f, p.z * 0.6f},
                                   {-p.x * 0.6f, 1.7f, -p.z * 0.6f},
                                   // Square on, low: through the open side of a garage.
                                   {0, 1.9f, std::abs(p.z) + 1.5f},
                                   {0, 1.9f, -std::abs(p.z) - 1.5f},
                                   {0, 7.5f, -1.5f}};
  Vec3 target = carObj->position() + Vec3{0, lookHeight, 0};
  Quat q = carObj->rotation();
  chosen_ = -1;
  for (size_t i = 0; i < views.size(); ++i) {
    Vec3 at = carObj->position() + q.rotate(views[i]);
    if (!clear(at, target)) continue;
    chosen_ = static_cast<int>(i);
    entity().setPosition(at);
    entity().setRotation(lookRotation(target - at));
    return;
  }
}

}  // namespace ks
