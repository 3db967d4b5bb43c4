#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "physics/BodyId.h"
#include "vehicle/CarHandling.h"
#include "vehicle/DriveInput.h"
#include "vehicle/Gearbox.h"

class btRaycastVehicle;

namespace ks {

class PhysicsWorld;

/// Where a wheel is, for drawing: a wheel mesh has its axle along its local X.
struct WheelPose {
  Vec3 position{};
  Quat rotation{};
  bool front = false;
  bool grounded = false;
};

/// A drivable car: a chassis body in a PhysicsWorld with four ray-cast wheels (Bullet's
/// raycast vehicle), an engine whose pull falls with speed, brakes, a handbrake, steering that
/// narrows with speed and an automatic gearbox. It reads its DriveInput only in its own
/// physics step. Destroy it before the world it lives in.
class CarModel {
 public:
  CarModel(PhysicsWorld& world, const CarHandling& handling, const Vec3& position,
           const Quat& rotation, std::uint64_t owner = 0);
  ~CarModel();
  CarModel(const CarModel&) = delete;
  CarModel& operator=(const CarModel&) = delete;

  /// The driver's input, applied from the next physics step on.
  void setInput(const DriveInput& input) { input_ = input; }
  /// The input the next physics step reads (clamped to range there).
  DriveInput& input() { return input_; }
  const DriveInput& input() const { return input_; }

  /// Speed along the car's facing in km/h, as a speedometer shows it (never negative).
  float speed() const;
  /// Sets the speed along the car's facing, km/h, in the direction of the engaged gear
  /// (backwards in reverse; a negative value means the other way). Sideways motion is cleared.
  void setSpeed(float kmh);
  /// Signed speed along the car's facing, m/s (negative rolling backwards).
  float forwardSpeed() const;
  /// The chassis's velocity, m/s.
  Vec3 linearVelocity() const;
  /// Frozen in place by the game (its body made kinematic): it does not drive.
  bool frozen() const;
  /// The service brake actually applied, 0..1 (in reverse that is the throttle pedal).
  float brakeInput() const { return brakeInput_; }
  /// 1.. forward gear, 0 neutral (engine off), -1 reverse.
  int driveDirection() const { return engineOn_ ? gearbox_.direction() : 0; }
  /// Engine speed within the gear, 0..1.
  float engineRevs() const { return gearbox_.revs(); }
  /// Front wheel angle, degrees, positive to the right.
  float steerAngle() const { return steerDeg_; }
  /// The automatic hold keeps the car where it stands (at rest, nothing pulling).
  bool holding() const { return gearbox_.holding(); }

  /// Caps the speed the engine pulls to, km/h, forward and in reverse (0: the car's own top
  /// speed). A level sets what suits it: walking pace in a car park, more on a stunt course.
  void setSpeedLimits(float forwardKmh, float reverseKmh) {
    limitKmh_ = forwardKmh;
    reverseLimitKmh_ = reverseKmh;
  }
  /// The top speeds in force now, km/h.
  float forwardTopKmh() const;
  float reverseTopKmh() const;

  /// With control off the car ignores its input and holds itself with the handbrake.
  void setControllable(bool on) { controllable_ = on; }
  bool controllable() const { return controllable_; }
  /// Engine off: no drive, gearbox in neutral.
  void setEngineRunning(bool on) { engineOn_ = on; }
  bool engineRunning() const { return engineOn_; }

  /// Puts the car at rest at a pose (respawn); steering and gearbox start afresh.
  void place(const Vec3& position, const Quat& rotation);
  Vec3 position() const;
  Quat rotation() const;
  BodyId body() const { return body_; }
  const CarHandling& handling() const { return handling_; }

  static constexpr int kWheels = 4;  ///< Front left, front right, rear left, rear right.
  WheelPose wheelPose(int index) const;
  /// The four wheels' centres in the world, as wheelPose(i).position gives them.
  std::array<Vec3, kWheels> wheelPositions() const;
  /// Wheel pose relative to the car's origin (for wheels drawn as child objects).
  WheelPose wheelLocalPose(int index) const;
  /// How far the farthest tyre reaches from the car's origin: its centre, half its width to
  /// the side and its radius fore and aft (a tyre's outline seen from above).
  float reach() const { return reach_; }

  /// Level ground under the whole car: all four wheels stood on one level face of one solid
  /// body in the last step, the car has not been moved since, and its origin lies over their
  /// footprint. A ray straight down from the car finds that body at that height (unless
  /// something lower than the car's underside lies between its wheels).
  struct LevelGround {
    BodyId body;
    float height = 0;
  };
  std::optional<LevelGround> levelGround() const;

  /// Advances the controls and the vehicle by one step; Bullet calls it during the world step.
  void physicsStep(float dt);

 private:
  class StepAction;
  class WheelRays;
  void addWheels();
  /// reach() for the wheels' suspension as it stands (it changes in a step or a reset only).
  void measureReach();
  bool isDriven(int wheel) const;

  PhysicsWorld& world_;
  CarHandling handling_;
  BodyId body_;
  std::unique_ptr<WheelRays> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::unique_ptr<StepAction> action_;
  Gearbox gearbox_;
  DriveInput input_;
  bool controllable_ = true;
  bool engineOn_ = true;
  float brakeInput_ = 0;
  float steerDeg_ = 0;
  float limitKmh_ = 0;
  float reverseLimitKmh_ = 0;
  std::array<float, kWheels> spin_{};
  // The wheels' turns for the steering and roll they were last worked out for.
  struct WheelTurn {
    float spin = 0;
    Quat turn{};
  };
  mutable float steerSeen_ = 0;
  mutable Quat steerTurn_{};
  mutable WheelTurn roll_{};
  std::uint64_t castStep_ = ~std::uint64_t(0);  ///< the world step whose wheel rays are held
  float reach_ = 0;
};

}  // namespace ks
