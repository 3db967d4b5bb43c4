#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "engine/components/Ui.h"
#include "vehicle/DriveDevices.h"
#include "vehicle/OnScreenControls.h"

namespace ks {

/// The on-screen drive control set of a scene: UI buttons for the pedals, the steer buttons
/// and the handbrake, a steering wheel, and per-layout groups it shows or hides with the
/// package's control layout. A Button's `held` flag (pointer or code) counts as pressed.
class DriveControls : public Script {
 public:
  Ref<Button> throttleButton;
  Ref<Button> brakeButton;
  Ref<Button> leftButton;
  Ref<Button> rightButton;
  Ref<Button> handbrakeButton;
  Ref<Entity> wheelObject;   ///< turned to show the wheel's angle
  Ref<Entity> buttonsGroup;  ///< shown with the Buttons layout (steer buttons)
  Ref<Entity> tiltGroup;     ///< shown with the Tilt layout
  Ref<Entity> wheelGroup;    ///< shown with the Wheel layout

  /// Set by the window layer when a game controller is connected.
  GamepadDriveState gamepad;

  /// Reassigns the gradual throttle to another on-screen button.
  void setThrottleButton(Button* button) { throttleButton = refTo(button); }
  /// The control model (steering wheel drag, tilt, code-held roles).
  OnScreenControls& controls() { return controls_; }
  /// Reads the buttons into the model and ramps the gradual throttle; once per physics step.
  void readButtons(float dt);
  /// Shows the groups of the current layout.
  void showLayout();

  /// The live control set of the runtime's scene, or nullptr.
  static DriveControls* current(Runtime& rt);

  void onStart() override { showLayout(); }
  void onFrame() override;

  static void describe(ClassBuilder<DriveControls>& c);

 private:
  OnScreenControls controls_;
  bool shownAll_ = true;  // the on-screen set as last shown or hidden
  float wheelAngle_ = 0;  // the steering wheel's angle as last turned to, and that turn
  Quat wheelTurn_ = Quat::axisAngle({0, 0, 1}, -0.0f);
};

}  // namespace ks
