#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "vehicle/ChaseCamera.h"

namespace ks {

class CarController;

/// Puts its object (a Camera) behind and above the target car and eases after it; or high
/// above it looking straight down (north up); or, while the car reverses, in front of it
/// looking back. Without a target it follows the player's car.
class FollowCamera : public Script {
 public:
  Ref<CarController> target;
  float distance = 6.5f;
  float height = 2.6f;
  float lookHeight = 1.0f;
  float followRate = 6.0f;
  float turnRate = 4.0f;
  float deadBand = 0;  ///< degrees the car may turn before the camera swings after it
  bool topDown = false;
  bool lookBackWhenReversing = false;
  /// Under the player's reduced motion: the swing's rate at most, and its dead band at least.
  static constexpr float kCalmTurnRate = 2.0f, kCalmDeadBand = 8.0f;

  /// Follows another car from now on (the camera jumps behind it).
  void setTarget(CarController* car);
  /// The car being followed now, or nullptr.
  CarController* followed() const;

  void onStart() override;
  /// Switched on, the camera starts where it belongs, not where it was left.
  void onEnabled() override;
  void onFrame() override;

  static void describe(ClassBuilder<FollowCamera>& c);

 private:
  void apply(float dt);
  ChaseCamera rig_;
  const CarController* last_ = nullptr;
};

}  // namespace ks
