#pragma once
#include "vehicle/DriveDevices.h"
#include "vehicle/DriveInput.h"

namespace ks {

/// Turns the drive keys, which are all or nothing, into a throttle and a steering that come in
/// over a fraction of a second, the way a foot and a hand would: a tap is a small input, a held
/// key a full one. The brake and the handbrake act at once. Advanced once per physics step.
class KeyboardRamp {
 public:
  static constexpr float kThrottleRise = 1 / 0.25f;  ///< Per second: full throttle in 0.25 s.
  static constexpr float kThrottleFall = 1 / 0.1f;
  static constexpr float kSteerRise = 1 / 0.3f;    ///< Centre to full lock in 0.3 s.
  static constexpr float kSteerReturn = 1 / 0.2f;  ///< Back to the centre faster.

  float steerRiseScale = 1;    ///< the player's steering sensitivity
  float steerReturnScale = 1;  ///< the player's steering return speed

  /// The keys held in this step; returns the drive input they give now.
  DriveInput advance(const KeyboardDriveKeys& keys, float dt);
  const DriveInput& value() const { return value_; }
  void reset() { value_ = {}; }

  /// What the keys ask for with no ramp (the targets).
  static DriveInput target(const KeyboardDriveKeys& keys);

 private:
  DriveInput value_;
};

}  // namespace ks
