/*
 * Drives the player's car along the scene's route and tells in words how it went, an empty string
 * meaning success. start finds car and route and builds a RouteDriver; step feeds it the car's
 * motion and returns the input to apply. runBot starts the layer's autopilot, switches it on and
 * runs frames until the drive ends or a limit is met.
 */
#include "vehicle/Autopilot.h"

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/Route.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

std::string Autopilot::start(Runtime& rt) {
  // Dropped first, so a failed start leaves no earlier drive behind.
  driver_.reset();
  car_.reset();
  CarController* car = playerCar(rt);
  if (!car || !car->model()) return "no live car to drive";
  Route* route = rt.findComponent<Route>();
  if (!route || !route->live()) return "the scene has no live route";
  if (route->waypoints.empty()) return "the route has no waypoints";
  car_ = refTo(car);
  driver_ = std::make_unique<RouteDriver>(route->waypoints,
                                          RouteDriverSettings::forCar(car->model()->handling()));
  return "";
}

bool Autopilot::hasCar() const { return car_ && car_->model(); }

RouteOutcome Autopilot::outcome() const {
  return driver_ ? driver_->outcome() : RouteOutcome::Driving;
}

DriveInput Autopilot::step(float dt) {
  if (!driver_ || !hasCar()) return {0, 0, 0, 1};
  CarModel& m = *car_->model();
  return driver_->update({m.position(), m.rotation(), m.forwardSpeed()}, dt);
}

std::string Autopilot::report() const {
  if (!driver_) return "the autopilot was not started";
  // Targets count from 0, the text from 1: target 0 of 5 reads "waypoint 1 of 5".
  std::string where = "before waypoint " + std::to_string(driver_->target() + 1) + " of " +
                      std::to_string(driver_->route().size());
  switch (driver_->outcome()) {
    case RouteOutcome::Reached:
      return "";
    case RouteOutcome::Stuck:
      return "the car got stuck " + where;
    case RouteOutcome::TimedOut:
      return "the autopilot timed out " + where;
    case RouteOutcome::Driving:
      return "still driving " + where;
  }
  return "?";
}

std::string runBot(Runtime& rt, double gameSeconds, double frameTime) {
  VehicleLayer* layer = VehicleLayer::of(rt);
  if (!layer) return "the vehicle layer is not installed";
  Autopilot& pilot = layer->autopilot();
  std::string err = pilot.start(rt);
  if (!err.empty()) return err;
  layer->setAutopilotActive(true);
  double until = rt.clock().time + gameSeconds;
  // Game time may stand still (a pause): give up after this many frames all the same.
  long frameBudget = static_cast<long>(gameSeconds / frameTime) * 4 + 600;
  std::string result;
  for (long frame = 0;; ++frame) {
    if (frame > frameBudget) {
      result = "game time stood still during the drive (" + pilot.report() + ")";
      break;
    }
    // Comes before the outcome check: without a car, step stops updating the driver, whose outcome
    // then no longer changes.
    if (!pilot.hasCar()) {
      result = "the car was released before the route ended";
      break;
    }
    // Tested before the time limit, so a route finished on the last frame still counts.
    if (!pilot.running()) {
      result = pilot.report();
      break;
    }
    if (rt.clock().time >= until) {
      result = "the route was not finished in " + std::to_string(static_cast<int>(gameSeconds)) +
               " s of game time (" + pilot.report() + ")";
      break;
    }
    if (rt.platform().quitRequested()) {
      result = "the game quit during the drive";
      break;
    }
    rt.frame(frameTime);
  }
  layer->setAutopilotActive(false);
  return result;
}

}  // namespace ks
