#pragma once
// The autopilot's test course: a 6 m corridor with a right and a left turn that ends in a
// bay-sized box. Its walls are trigger zones, so touching one shows up as an entry.
#include <set>
#include <vector>

#include "physics/PhysicsWorld.h"
#include "vehicle/Waypoint.h"

namespace ks::test {

struct TestCourse {
  static constexpr std::uint64_t kWallOwnerBase = 1000;
  static constexpr std::uint64_t kBayOwner = 900;
  static constexpr float kBayWidth = 2.5f, kBayLength = 5.0f;
  Vec3 bayCentre{25, 0, 46};
  Vec3 start{0, 0, 0};
  std::set<std::uint64_t> wallOwners;
  WaypointList route;

  void build(PhysicsWorld& world) {
    // Wall segments as (x0, z0) - (x1, z1), all axis aligned.
    const float walls[][4] = {
        {-3, -4, -3, 33}, {3, -4, 3, 27},   {-3, -4, 3, -4},  {-3, 33, 22, 33},
        {3, 27, 28, 27},  {22, 33, 22, 50}, {28, 27, 28, 50}, {22, 50, 28, 50},
    };
    std::uint64_t owner = kWallOwnerBase;
    for (const auto& w : walls) {
      BodyDesc d;
      d.type = BodyType::Zone;
      float cx = 0.5f * (w[0] + w[2]), cz = 0.5f * (w[1] + w[3]);
      float hx = std::max(0.5f * std::abs(w[2] - w[0]), 0.1f);
      float hz = std::max(0.5f * std::abs(w[3] - w[1]), 0.1f);
      d.shape = Shape::box({hx, 1.0f, hz});
      d.position = {cx, 1.0f, cz};
      d.owner = owner;
      wallOwners.insert(owner++);
      world.add(d);
    }
    BodyDesc bay;
    bay.type = BodyType::Zone;
    bay.shape = Shape::box({0.3f, 0.3f, 0.3f});
    bay.position = bayCentre + Vec3{0, 0.8f, 0};
    bay.owner = kBayOwner;
    world.add(bay);
    route = {
        {{0, 0, 3}, false, 25, 1.5f},          {{0, 0, 24}, false, 25, 1.5f},
        {{1.76f, 0, 28.24f}, false, 12, 1.5f}, {{6, 0, 30}, false, 15, 1.5f},
        {{19, 0, 30}, false, 20, 1.5f},        {{23.24f, 0, 31.76f}, false, 12, 1.5f},
        {{25, 0, 36}, false, 12, 1.5f},        {bayCentre, false, 8, 0.5f},
    };
  }
};

}  // namespace ks::test
