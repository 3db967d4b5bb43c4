#pragma once
// Brake lights of the chosen car: lit by the brake pedal while driving forward, put out once
// the brake is released and the car has nearly stopped.
#include <cstdint>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"

namespace ks {

class CarController;
class LensFlare;

class BLights : public Script {
 public:
  std::vector<Ref<CarController>> drive;  ///< the scene's cars; entry `carNumber` is driven
  std::vector<Ref<Entity>> B_Light;       ///< brake-light objects, each with a lens flare

  static constexpr float kOffBelowSpeed = 5;  ///< km/h, as the car controller counts speed
  static constexpr float kLitBrightness = 0.5f;

  void onFrame() override;
  /// Brake pedal pressed: lights on, unless the car is not driving forward.
  void BrakePress();
  /// Lights off (also run every frame once the brake is up and the car nearly stopped).
  void BrakeRelease();

  static void describe(ClassBuilder<BLights>& c);

 private:
  CarController* chosenCar() const;
  void setLights(bool on, float brightness);
  std::vector<PartCache<LensFlare>> flares_;  ///< one per entry of B_Light
  /// What the lights were last set to, and when.
  struct Applied {
    bool valid = false, on = false;
    float brightness = 0;
    std::uint64_t liveChanges = 0;
    std::vector<const Entity*> lights;  ///< B_Light's objects then
  };
  Applied applied_;
};

}  // namespace ks
