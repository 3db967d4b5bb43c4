#pragma once
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "vehicle/RouteDriver.h"

namespace ks {

class CarController;
class Runtime;

/// Drives the player's car along the first live Route of the scene, through its drive input
/// only (the vehicle layer mixes it in each physics step).
class Autopilot {
 public:
  /// Picks the route and the car; returns an error or "".
  std::string start(Runtime& rt);
  /// One physics step: the input the autopilot wants (handbrake once ended).
  DriveInput step(float dt);
  bool running() const { return driver_ && driver_->outcome() == RouteOutcome::Driving; }
  RouteOutcome outcome() const;
  /// How it ended, with where it was, e.g. "stuck before waypoint 3 of 8".
  std::string report() const;
  bool hasCar() const;

 private:
  std::unique_ptr<RouteDriver> driver_;
  Ref<CarController> car_;
};

/// Runs frames until the autopilot ends its route or `gameSeconds` of game time pass; returns
/// "" when the car reached the route's end, otherwise the reason.
std::string runBot(Runtime& rt, double gameSeconds, double frameTime = 1.0 / 60);

}  // namespace ks
