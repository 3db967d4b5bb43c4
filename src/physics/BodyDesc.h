#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "physics/Shape.h"

namespace ks {

/// Static bodies never move by simulation; dynamic ones are simulated with mass; kinematic ones
/// stay where they are put; zones are triggers: no contact response, only enter/leave events.
enum class BodyType { Static, Dynamic, Kinematic, Zone };

/// Everything needed to create a body.
struct BodyDesc {
  Shape shape = Shape::box({0.5f, 0.5f, 0.5f});
  BodyType type = BodyType::Static;
  float mass = 1.0f;  ///< Dynamic bodies only (kept for a kinematic body switched back).
  Vec3 position{};
  Quat rotation{};
  /// Centre of mass relative to the body's origin; poses stay those of the origin.
  Vec3 centerOfMass{};
  float friction = 0.6f;
  float restitution = 0.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  /// Never let the body fall asleep (cars, bodies driven by code every step).
  bool alwaysAwake = false;
  /// The scene object this body stands for; reported with every event.
  std::uint64_t owner = 0;
};

}  // namespace ks
