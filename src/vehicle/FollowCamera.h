#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "vehicle/ChaseCamera.h"

namespace ks {

class CarController;

/// Puts its object (a Camera) behind and above the target car and eases after it. Without a
/// target it follows the player's car.
class FollowCamera : public Script {
 public:
  Ref<CarController> target;
  float distance = 6.5f;
  float height = 2.6f;
  float lookHeight = 1.0f;
  float followRate = 6.0f;
  float turnRate = 4.0f;

  /// Follows another car from now on (the camera jumps behind it).
  void setTarget(CarController* car);
  /// The car being followed now, or nullptr.
  CarController* followed() const;

  void onStart() override;
  void onFrame() override;

  static void describe(ClassBuilder<FollowCamera>& c);

 private:
  void apply(float dt);
  ChaseCamera rig_;
  const CarController* last_ = nullptr;
};

}  // namespace ks
