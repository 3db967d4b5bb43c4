/*
 * Builds body descriptions and steps a world at a fixed 0.02 s while gathering the events it
 * reports. Tests add the descriptions to a world, then call run with a log and read the counts or
 * the ordered list.
 */
#pragma once
// Small helpers for building test worlds.
#include <vector>

#include "physics/PhysicsWorld.h"

namespace ks::test {

inline BodyDesc zoneBox(const Vec3& at, const Vec3& half, std::uint64_t owner) {
  BodyDesc d;
  d.type = BodyType::Zone;
  d.shape = Shape::box(half);
  d.position = at;
  d.owner = owner;
  return d;
}

inline BodyDesc solidBox(BodyType type, const Vec3& at, const Vec3& half, std::uint64_t owner,
                         float mass = 1.0f) {
  BodyDesc d;
  d.type = type;
  d.shape = Shape::box(half);
  d.position = at;
  d.owner = owner;
  d.mass = mass;
  return d;
}

// The centre is at -0.5 with half height 0.5, so the top surface lies at y 0.
inline BodyDesc ground(std::uint64_t owner = 1) {
  return solidBox(BodyType::Static, {0, -0.5f, 0}, {100, 0.5f, 100}, owner);
}

/// Events of one kind collected over several steps.
struct EventLog {
  std::vector<PhysicsEvent> all;

  void take(const std::vector<PhysicsEvent>& events) {
    all.insert(all.end(), events.begin(), events.end());
  }
  int count(PhysicsEventType t) const {
    int n = 0;
    for (const auto& e : all) n += e.type == t;
    return n;
  }
  int enters() const { return count(PhysicsEventType::ZoneEnter); }
  int leaves() const { return count(PhysicsEventType::ZoneLeave); }
};

inline void run(PhysicsWorld& w, int steps, EventLog* log = nullptr) {
  for (int i = 0; i < steps; ++i) {
    // The events are copied into the log before the next step, which may reuse the list.
    const auto& ev = w.step(0.02f);
    if (log) log->take(ev);
  }
}

}  // namespace ks::test
