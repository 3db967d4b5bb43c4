/*
 * Merges the drive sources into one DriveInput. mix turns held keys into a keyboard input and
 * passes it to mixKeyboardInput, which starts from the on-screen set and folds in keyboard,
 * connected pad and the optional other writer.
 */
#include "vehicle/DriveInputMixer.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

void combine(DriveInput& into, const DriveInput& from) {
  into.throttle = std::max(into.throttle, from.throttle);
  into.brake = std::max(into.brake, from.brake);
  into.handbrake = std::max(into.handbrake, from.handbrake);
  // On equal but opposite steering the source merged earlier wins.
  if (std::abs(from.steer) > std::abs(into.steer)) into.steer = from.steer;
}

float deadzone(float v, float dz) {
  float a = std::abs(v);
  if (a <= dz) return 0;
  if (dz >= 1) return 0;
  // Rescales so output starts from 0 at the zone's edge and still reaches 1: with dz 0.15, an
  // input of 0.575 gives 0.5.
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
    const DriveBindings& b = bindings;
    // A stick direction has the stick's dead zone, a trigger its own; a button is 0 or 1.
    auto read = [&](const std::string& control) {
      float v = pad.value(control);
      return control.starts_with("pad stick") ? deadzone(v, b.padDeadZone)
                                              : deadzone(v, triggerDeadzone);
    };
    DriveInput gp;
    gp.throttle = read(b.throttlePad);
    gp.brake = read(b.brakePad);
    // Makes an analogue control on or off; a trigger with a dead zone of 0.05 switches on above
    // 0.525.
    gp.handbrake = read(b.handbrakePad) > 0.5f ? 1.0f : 0.0f;
    float steer = (read(b.rightPad) - read(b.leftPad)) * b.steerSensitivity;
    gp.steer = std::clamp(b.invertStick ? -steer : steer, -1.0f, 1.0f);
    combine(out, gp);
  }
  // Clamped before merging, so an out-of-range steer cannot outweigh a full turn the other way.
  if (other) combine(out, other->clamped());
  return out.clamped();
}

}  // namespace ks
