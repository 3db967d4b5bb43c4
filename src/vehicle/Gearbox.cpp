#include "vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {
constexpr float kPressed = 0.05f;
}

Gearbox::Output Gearbox::update(const DriveInput& in, float forwardSpeed, bool engineOn, float) {
  engineOn_ = engineOn;
  Output out;
  bool throttle = in.throttle > kPressed, brake = in.brake > kPressed;
  bool stopped = std::abs(forwardSpeed) < kStandstill;

  // The pedal that pulls the engaged way, and the one against it.
  bool go = reverse_ ? brake : throttle;
  bool other = reverse_ ? throttle : brake;
  bool fresh = other && !otherWasDown_;
  // Pressed afresh at rest: turn round. A pedal held through the stop keeps braking for as
  // long as it is held, so the car stands (brake lights on) and never backs away by itself.
  if (stopped && other && !go && engineOn && fresh) {
    reverse_ = !reverse_;
    std::swap(go, other);
  }
  otherWasDown_ = other;

  if (!reverse_) {
    out.brake = in.brake;
    if (!brake) out.drive = in.throttle;
  } else {
    out.brake = in.throttle;
    if (!throttle) out.drive = -in.brake;
  }
  if (!engineOn) out.drive = 0;
  holding_ = out.drive == 0 && std::abs(forwardSpeed) < kHoldSpeed;
  out.hold = holding_;

  // Forward gears share the speed range evenly; a little hysteresis keeps them from hunting.
  float kmh = std::abs(forwardSpeed) * 3.6f;
  float span = topSpeedKmh_ / kForwardGears;
  float position = kmh / span;  // 0..kForwardGears
  if (position > gear_ + 0.05f) gear_ = std::min(gear_ + 1, kForwardGears);
  if (position < gear_ - 1.15f) gear_ = std::max(gear_ - 1, 1);
  revs_ = reverse_ ? std::clamp(kmh / 25.0f, 0.0f, 1.0f)
                   : std::clamp(position - static_cast<float>(gear_ - 1), 0.0f, 1.0f);
  return out;
}

int Gearbox::direction() const {
  if (!engineOn_) return 0;
  return reverse_ ? -1 : gear_;
}

void Gearbox::reset() {
  reverse_ = false;
  holding_ = false;
  otherWasDown_ = false;
  gear_ = 1;
  revs_ = 0;
}

}  // namespace ks
