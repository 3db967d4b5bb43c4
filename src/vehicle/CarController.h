#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "vehicle/CarModel.h"

namespace ks {

class AudioSource;
class PhysicsWorld;
class RigidBody;

/// The car on a scene object: builds the object's moving body as a CarModel of the car
/// number's handling, hands it to the physics system, and each step turns the child objects
/// "WheelFL", "WheelFR", "WheelRL", "WheelRR" (nodes of its body model) to the wheels' poses
/// and sets the "engine" sound's rev (its lamps are CarLights').
class CarController : public Script {
 public:
  int carNumber = 1;       ///< 1..4 a car, 5 the bus
  bool canControl = true;  ///< off: input ignored, the car holds itself with the handbrake
  bool engineRunning = true;
  /// The level's speed limits, km/h (0: the car's own top speed). Parking levels keep to a
  /// car park's pace; a level scene sets them on its cars, or a controller writes them.
  float speedLimitKmh = 0;
  float reverseLimitKmh = 0;

  CarController();
  ~CarController() override;

  /// km/h along the car's facing, never negative.
  float speed() const;
  /// km/h along the car's facing, negative while it moves backwards.
  float signedSpeed() const;
  /// Sets the forward speed (km/h); the next read of speed() gives it back.
  void setSpeed(float kmh);
  /// Service brake applied, 0..1.
  float brakeInput() const;
  /// >= 1 a forward gear, 0 neutral, -1 reverse.
  int driveDirection() const;
  /// The game has frozen the car in place (its RigidBody made kinematic).
  bool frozen() const;
  /// What a dashboard shows: 'P' held at rest (or the car may not be driven), 'R' in
  /// reverse, 'D' driving forward.
  char gearLetter() const;
  /// This car's drive input, read in its next physics step.
  DriveInput& input();
  /// The simulated car (null before the object was first active or without physics).
  CarModel* model() { return model_.get(); }
  const CarModel* model() const { return model_.get(); }
  /// Puts the car at rest at a pose (a respawn); the object moves with it.
  void place(const Vec3& position, const Quat& rotation);

  void onCreate() override;
  void onPhysicsStep() override;

  static void describe(ClassBuilder<CarController>& c);

 private:
  void writeWheels();
  std::shared_ptr<PhysicsWorld> world_;  // keeps the world alive as long as the car
  std::unique_ptr<CarModel> model_;
  DriveInput spareInput_;
  std::array<Ref<Entity>, CarModel::kWheels> wheels_{};
  std::array<Quat, CarModel::kWheels> wheelBase_{};
  // The object's own components, found once: they live exactly as long as this one.
  RigidBody* rigid_ = nullptr;
  std::vector<AudioSource*> sounds_;
};

}  // namespace ks
