#pragma once
#include <string>
#include <vector>

namespace ks {

/// Drive actions held this frame, read from the keys bound to them (DriveBindings).
struct KeyboardDriveKeys {
  bool throttle = false, brake = false, left = false, right = false;
  bool handbrake = false;
};

/// A game controller's state as the drive reads it: the left stick (raw, before any dead
/// zone), both triggers and the buttons held by name ("pad a"). Which of them drives what is
/// the bindings' choice; by default the right trigger accelerates, the left one brakes, the
/// stick steers and A pulls the handbrake.
struct GamepadDriveState {
  bool connected = false;
  float stickX = 0;                  ///< -1 .. 1, +X right
  float stickY = 0;                  ///< -1 .. 1, +Y down
  float rightTrigger = 0;            ///< 0 .. 1
  float leftTrigger = 0;             ///< 0 .. 1
  std::vector<std::string> buttons;  ///< held: "pad a", "pad start", ...

  /// How far a control is pushed, 0 .. 1: a trigger, one direction of the stick, or a button
  /// (0 or 1). 0 for "none" or an unknown name.
  float value(const std::string& control) const;
};

}  // namespace ks
