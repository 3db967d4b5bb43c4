#include "vehicle/KeyboardRamp.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

float approach(float from, float to, float step) {
  return from + std::clamp(to - from, -step, step);
}

}  // namespace

DriveInput KeyboardRamp::target(const KeyboardDriveKeys& keys) {
  DriveInput t;
  t.throttle = keys.throttle ? 1.0f : 0.0f;
  t.brake = keys.brake ? 1.0f : 0.0f;
  t.handbrake = keys.handbrake ? 1.0f : 0.0f;
  t.steer = (keys.right ? 1.0f : 0.0f) - (keys.left ? 1.0f : 0.0f);
  return t;
}

DriveInput KeyboardRamp::advance(const KeyboardDriveKeys& keys, float dt) {
  DriveInput t = target(keys);
  dt = std::max(dt, 0.0f);
  value_.throttle = approach(value_.throttle, t.throttle,
                             (t.throttle > value_.throttle ? kThrottleRise : kThrottleFall) * dt);
  value_.brake = t.brake;
  value_.handbrake = t.handbrake;
  // Steering out from the centre comes in gradually; towards the centre (or through it to the
  // other side) it goes back at the quicker return rate first.
  float s = value_.steer;
  bool outward =
      t.steer != 0 && (s == 0 || (s > 0) == (t.steer > 0)) && std::abs(t.steer) > std::abs(s);
  value_.steer = approach(
      s, t.steer, (outward ? kSteerRise * steerRiseScale : kSteerReturn * steerReturnScale) * dt);
  return value_;
}

}  // namespace ks
