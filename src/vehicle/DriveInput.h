#pragma once
#include <algorithm>

namespace ks {

/// What a driver does with the car: pedals and handbrake 0..1, steering -1 (left) .. 1 (right).
/// Keyboard, gamepad, on-screen controls, the autopilot, tests and replays all write this one
/// value; a car reads it only in its physics step.
struct DriveInput {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;

  DriveInput clamped() const {
    return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f),
            std::clamp(steer, -1.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f)};
  }
  bool operator==(const DriveInput&) const = default;
};

}  // namespace ks
