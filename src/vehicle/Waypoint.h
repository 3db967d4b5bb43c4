#pragma once
#include <vector>

#include "engine/Math.h"

namespace ks {

/// A point of an autopilot route: where the car's centre should pass, whether the leg that
/// ends here is driven in reverse, the speed to hold on it (km/h), how close counts, and how
/// long to wait at rest there (a halt, as at a bus stop; 0 drives through).
struct Waypoint {
  Vec3 position{};
  bool reverse = false;
  float speed = 20;
  float radius = 1.5f;
  float halt = 0;  ///< seconds at rest; a waypoint with a halt is a stop point
  bool operator==(const Waypoint&) const = default;
};

using WaypointList = std::vector<Waypoint>;

}  // namespace ks
