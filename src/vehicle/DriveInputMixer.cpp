#include "vehicle/DriveInputMixer.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

void combine(DriveInput& into, const DriveInput& from) {
  into.throttle = std::max(into.throttle, from.throttle);
  into.brake = std::max(into.brake, from.brake);
  into.handbrake = std::max(into.handbrake, from.handbrake);
  if (std::abs(from.steer) > std::abs(into.steer)) into.steer = from.steer;
}

float deadzone(float v, float dz) {
  float a = std::abs(v);
  if (a <= dz) return 0;
  return std::copysign((a - dz) / (1 - dz), v);
}

}  // namespace

DriveInput DriveInputMixer::mix(const OnScreenControls& screen, const KeyboardDriveKeys& keys,
                                const GamepadDriveState& pad, ControlLayout layout,
                                const DriveInput* other) const {
  return mixKeyboardInput(screen, KeyboardRamp::target(keys), pad, layout, other);
}

DriveInput DriveInputMixer::mixKeyboardInput(const OnScreenControls& screen,
                                             const DriveInput& keyboard,
                                             const GamepadDriveState& pad, ControlLayout layout,
                                             const DriveInput* other) const {
  DriveInput out = screen.read(layout);
  combine(out, keyboard.clamped());

  if (pad.connected) {
    DriveInput gp;
    gp.throttle = deadzone(std::clamp(pad.rightTrigger, 0.0f, 1.0f), triggerDeadzone);
    gp.brake = deadzone(std::clamp(pad.leftTrigger, 0.0f, 1.0f), triggerDeadzone);
    gp.handbrake = pad.handbrake ? 1.0f : 0.0f;
    gp.steer = deadzone(std::clamp(pad.stickX, -1.0f, 1.0f), stickDeadzone);
    combine(out, gp);
  }
  if (other) combine(out, other->clamped());
  return out.clamped();
}

}  // namespace ks
