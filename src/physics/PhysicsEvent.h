#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "physics/BodyId.h"

namespace ks {

enum class PhysicsEventType { ZoneEnter, ZoneLeave, ContactBegin, ContactEnd };

/// One event of a physics step. For zone events `a` is the zone and `b` the body that entered
/// or left it; for contacts `a` and `b` are the two solid bodies (lower handle index first).
/// Handles may be stale by the time a listener runs (a listener may remove a body): check
/// PhysicsWorld::valid before using them.
struct PhysicsEvent {
  PhysicsEventType type = PhysicsEventType::ZoneEnter;
  BodyId a;
  BodyId b;
  std::uint64_t ownerA = 0;
  std::uint64_t ownerB = 0;
  Vec3 point{};       ///< Contact begin: a contact point in world space.
  float impulse = 0;  ///< Contact begin: largest impulse applied at a contact point, N s.
};

}  // namespace ks
