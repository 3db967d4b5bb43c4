#pragma once
#include <vector>

#include "engine/Math.h"

namespace ks {

/// A point of an autopilot route: where the car's centre should pass, whether the leg that
/// ends here is driven in reverse, the speed to hold on it (km/h) and how close counts.
struct Waypoint {
  Vec3 position{};
  bool reverse = false;
  float speed = 20;
  float radius = 1.5f;
  bool operator==(const Waypoint&) const = default;
};

using WaypointList = std::vector<Waypoint>;

}  // namespace ks
