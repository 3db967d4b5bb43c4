#pragma once

namespace ks {

/// Which on-screen control set drives the car: pedals and steer buttons, device tilt, or a
/// steering wheel. Keyboard and gamepad work in every layout.
enum class ControlLayout { Buttons = 0, Tilt = 1, Wheel = 2 };

/// The package-wide control layout setting, read by every on-screen control set.
ControlLayout& controlLayout();

/// "Buttons", "Tilt" or "Wheel".
const char* controlLayoutName(ControlLayout layout);

/// Maps a stored integer to a layout; unknown values fall back to Buttons.
ControlLayout controlLayoutFromInt(int value);

}  // namespace ks
