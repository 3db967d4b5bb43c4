/*
 * Turns pointer drags into a wheel angle by adding up changes of direction seen from the centre,
 * so grabbing the rim at any point causes no jump.
 */
#include "vehicle/SteeringWheelControl.h"

#include <algorithm>
#include <cmath>

namespace ks {

float SteeringWheelControl::pointerAngle(const Vec2& p) const {
  return std::atan2(p.y - centre_.y, p.x - centre_.x) * kRadToDeg;
}

void SteeringWheelControl::grab(const Vec2& pointer) {
  held_ = true;
  lastPointerDeg_ = pointerAngle(pointer);
}

void SteeringWheelControl::drag(const Vec2& pointer) {
  if (!held_) return;
  float a = pointerAngle(pointer);
  // Going from 179 to -179 degrees gives -358, which becomes a turn of +2.
  float delta = std::remainder(a - lastPointerDeg_, 360.0f);  // shortest way round
  lastPointerDeg_ = a;
  setAngle(angleDeg_ + delta);
}

void SteeringWheelControl::setAngle(float degrees) {
  angleDeg_ = std::clamp(degrees, -maxAngleDeg, maxAngleDeg);
}

void SteeringWheelControl::advance(float dt) {
  if (held_) return;
  float step = returnRateDeg * dt;
  // Stopping at zero keeps a long step from swinging past the middle.
  angleDeg_ = angleDeg_ > 0 ? std::max(0.0f, angleDeg_ - step) : std::min(0.0f, angleDeg_ + step);
}

}  // namespace ks
