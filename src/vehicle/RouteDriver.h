#pragma once
#include <vector>

#include "engine/Math.h"
#include "vehicle/CarHandling.h"
#include "vehicle/DriveInput.h"
#include "vehicle/Waypoint.h"

namespace ks {

enum class RouteOutcome { Driving, Reached, Stuck, TimedOut };

/// What the autopilot knows of the car each step.
struct RouteCarState {
  Vec3 position{};
  Quat rotation{};
  float forwardSpeed = 0;  ///< m/s along the facing, negative backwards.
};

/// Tuning of the autopilot for one car.
struct RouteDriverSettings {
  float wheelBase = 2.6f;
  float maxSteerDeg = 36;
  float highSpeedSteerDeg = 9;
  float steerFadeKmh = 90;
  float decel = 2.2f;         ///< Planned braking, m/s^2.
  float lateralAccel = 2.5f;  ///< Cornering limit used to slow for bends, m/s^2.
  float minLookahead = 2.6f;
  float maxLookahead = 9.0f;
  float lookaheadTime = 0.55f;  ///< Seconds of travel added to the lookahead.
  float stuckSeconds = 6;       ///< No progress for this long ends the drive as stuck.
  float timeoutSeconds = 300;

  static RouteDriverSettings forCar(const CarHandling& handling);
};

/// The autopilot: drives along waypoints using only the pedals, steering and handbrake a
/// player has (it never moves the car itself). Pure pursuit steers the rear axle along the
/// path, forward or in reverse; speed follows the waypoint hints, slows for bends and plans
/// its stops; the car comes to rest inside the last waypoint's radius (and at every change
/// between forward and reverse, and for a halt's time at every halt). It tells how the drive ended.
class RouteDriver {
 public:
  explicit RouteDriver(WaypointList route, RouteDriverSettings settings = {});

  /// One step: reads the car, returns the input to apply.
  DriveInput update(const RouteCarState& car, float dt);
  RouteOutcome outcome() const { return outcome_; }
  /// Index of the waypoint being driven to.
  int target() const { return target_; }
  float elapsed() const { return elapsed_; }
  const WaypointList& route() const { return route_; }
  static const char* describe(RouteOutcome outcome);

 private:
  bool isStop(int index) const;
  int stopIndex() const;
  Vec3 segmentStart(int index) const;
  float pathToStop(const Vec3& from) const;
  Vec3 lookaheadPoint(const Vec3& ref, float distance) const;
  void advance(const RouteCarState& car);
  void progress(float metric, float dt);

  WaypointList route_;
  RouteDriverSettings s_;
  RouteOutcome outcome_ = RouteOutcome::Driving;
  int target_ = 0;
  bool started_ = false;
  Vec3 start_{};
  float elapsed_ = 0;
  float best_ = 1e30f;
  float sinceProgress_ = 0;
  float halted_ = 0;  // time spent at rest at the current halt
};

}  // namespace ks
