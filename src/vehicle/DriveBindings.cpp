/*
 * Answers by name how far a control is pushed, and whether one of several keys is held.
 */
#include "vehicle/DriveBindings.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "vehicle/DriveDevices.h"

namespace ks {

bool anyHeld(const InputFrame& in, const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return in.held(n); });
}

float GamepadDriveState::value(const std::string& control) const {
  if (control == "pad right trigger") return std::clamp(rightTrigger, 0.0f, 1.0f);
  if (control == "pad left trigger") return std::clamp(leftTrigger, 0.0f, 1.0f);
  // Each stick axis is split into two one-sided controls: stickX at -0.6 reads 0.6 for left and 0
  // for right.
  if (control == "pad stick left") return std::clamp(-stickX, 0.0f, 1.0f);
  if (control == "pad stick right") return std::clamp(stickX, 0.0f, 1.0f);
  if (control == "pad stick up") return std::clamp(-stickY, 0.0f, 1.0f);
  if (control == "pad stick down") return std::clamp(stickY, 0.0f, 1.0f);
  // Other names are looked up among the held buttons, so an unbound control reads 0.
  return std::find(buttons.begin(), buttons.end(), control) != buttons.end() ? 1.0f : 0.0f;
}

}  // namespace ks
