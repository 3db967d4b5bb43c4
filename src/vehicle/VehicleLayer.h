#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vehicle/Autopilot.h"
#include "vehicle/DriveInput.h"
#include "vehicle/DriveInputMixer.h"
#include "vehicle/VehicleCatalog.h"

namespace ks {

class CarController;
class Component;
class Entity;
class FollowCamera;
class Runtime;
class TypeRegistry;

/// playerCar's last answer and what it stood on.
struct PlayerCarAnswer {
  std::uint64_t liveChanges = ~std::uint64_t(0);
  const FollowCamera* camera = nullptr;   ///< the follow camera looked at, if any
  const CarController* target = nullptr;  ///< that camera's target then
  CarController* car = nullptr;
};

/// Registers the car package's components: CarController, CarLights, DriveControls,
/// DriveReadout, FollowCamera, BayCamera, Route and ParkingBay.
void registerVehicleComponents(TypeRegistry& registry);

/// The vehicle package on a runtime: it holds the vehicles' descriptions, and before every
/// physics step it mixes the keyboard, the on-screen controls, a gamepad, a held scripted
/// input and the autopilot into the player's car's DriveInput.
class VehicleLayer {
 public:
  /// Needs the physics system installed first. Reads the vehicle descriptions of the
  /// runtime's assets; throws LoadError on a bad one.
  explicit VehicleLayer(Runtime& rt);
  ~VehicleLayer();
  VehicleLayer(const VehicleLayer&) = delete;
  VehicleLayer& operator=(const VehicleLayer&) = delete;

  static VehicleLayer* of(const Runtime& rt);

  const VehicleCatalog& catalog() const { return catalog_; }

  Autopilot& autopilot() { return autopilot_; }
  void setAutopilotActive(bool on) { autopilotActive_ = on; }
  /// Holds an input for the player's car until changed (nullopt lets go).
  void holdInput(std::optional<DriveInput> input) { held_ = input; }
  /// The keys and controls that drive from now on, and the steering's answer.
  void setBindings(const DriveBindings& b);
  const DriveBindings& bindings() const { return mixer_.bindings; }
  /// The player's reduced camera motion: follow cameras swing after the car less eagerly,
  /// only past a wider turn, and never round to look back while reversing.
  void setReducedMotion(bool on) { reducedMotion_ = on; }
  bool reducedMotion() const { return reducedMotion_; }
  /// Puts the player's car at rest at the pose of `target`; returns an error or "".
  std::string teleport(Entity& target);
  /// Kept by playerCar().
  PlayerCarAnswer playerCarAnswer;

 private:
  void beforeStep(Runtime& rt, double dt);
  Runtime& rt_;
  VehicleCatalog catalog_;
  int hook_ = 0;
  DriveInputMixer mixer_;
  KeyboardRamp keyRamp_;
  OnScreenControls noControls_;
  std::optional<DriveInput> held_;
  Autopilot autopilot_;
  bool autopilotActive_ = false;
  bool reducedMotion_ = false;
  std::vector<Component*> bays_;  ///< the live bays judged in this step
};

/// The description of car `number` (1..4; the bus is 5): the vehicle layer's, or read from the
/// runtime's assets when no layer is installed. Throws LoadError on a bad file.
CarHandling vehicleDescription(const Runtime& rt, int number);

/// Installs the vehicle layer (after installPhysics); keep the result for the runtime's life.
std::unique_ptr<VehicleLayer> installVehicle(Runtime& rt);

}  // namespace ks
