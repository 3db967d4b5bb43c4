#pragma once

namespace ks {

/// Drive keys held this frame (the window layer fills it): arrows or WASD, space = handbrake.
struct KeyboardDriveKeys {
  bool up = false, down = false, left = false, right = false;
  bool w = false, a = false, s = false, d = false;
  bool space = false;
};

/// A game controller's driving axes: left stick steers, right trigger accelerates, left
/// trigger brakes, a face button pulls the handbrake.
struct GamepadDriveState {
  bool connected = false;
  float stickX = 0;        ///< -1 .. 1
  float rightTrigger = 0;  ///< 0 .. 1
  float leftTrigger = 0;   ///< 0 .. 1
  bool handbrake = false;
};

}  // namespace ks
