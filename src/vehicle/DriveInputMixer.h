#pragma once
#include "vehicle/ControlLayout.h"
#include "vehicle/DriveBindings.h"
#include "vehicle/DriveDevices.h"
#include "vehicle/DriveInput.h"
#include "vehicle/KeyboardRamp.h"
#include "vehicle/OnScreenControls.h"

namespace ks {

/// Combines every driver into the one DriveInput a car reads: the live part of the on-screen
/// set for the layout, the keyboard and the gamepad (in every layout), and optionally another
/// writer such as the autopilot. Pedals take the strongest source; steering takes the source
/// turned furthest. The gamepad's controls are read through the bindings.
class DriveInputMixer {
 public:
  DriveBindings bindings;  ///< which controller controls drive, the stick's dead zone
  float triggerDeadzone = 0.05f;

  DriveInput mix(const OnScreenControls& screen, const KeyboardDriveKeys& keys,
                 const GamepadDriveState& pad, ControlLayout layout,
                 const DriveInput* other = nullptr) const;
  /// Same, with the keyboard's part already made (ramped in by a KeyboardRamp).
  DriveInput mixKeyboardInput(const OnScreenControls& screen, const DriveInput& keyboard,
                              const GamepadDriveState& pad, ControlLayout layout,
                              const DriveInput* other = nullptr) const;
  /// Same, with the package's layout setting.
  DriveInput mix(const OnScreenControls& screen, const KeyboardDriveKeys& keys,
                 const GamepadDriveState& pad, const DriveInput* other = nullptr) const {
    return mix(screen, keys, pad, controlLayout(), other);
  }
};

}  // namespace ks
