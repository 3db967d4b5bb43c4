#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vehicle/ControlLayout.h"
#include "vehicle/DriveInput.h"
#include "vehicle/OnScreenButton.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TiltControl.h"

namespace ks {

/// What an on-screen button does for driving.
enum class ControlRole { Throttle, Brake, SteerLeft, SteerRight, Handbrake };

/// The on-screen control set as a model (no drawing): pedal and steer buttons, a steering
/// wheel and tilt. Which parts are live follows the layout: pedals and handbrake always, steer
/// buttons with Buttons, the wheel with Wheel, tilt with Tilt. The throttle is gradual (it
/// rises while held) and its button can be reassigned to any other on-screen button.
class OnScreenControls {
 public:
  static constexpr float kThrottleRise = 4.0f;   ///< Per second while held.
  static constexpr float kThrottleFall = 10.0f;  ///< Per second once released.

  /// Starts with the buttons "Throttle", "Brake", "Left", "Right" and "Handbrake".
  OnScreenControls();

  OnScreenButton& addButton(std::string name);
  OnScreenButton* find(std::string_view name);
  const OnScreenButton* find(std::string_view name) const;
  /// Gives a role to another button (adding it if new); the old button keeps no role.
  void assign(ControlRole role, std::string_view buttonName);
  OnScreenButton& buttonFor(ControlRole role);
  const OnScreenButton& buttonFor(ControlRole role) const;
  /// Reassigns the gradual throttle.
  void setThrottleButton(std::string_view buttonName) { assign(ControlRole::Throttle, buttonName); }

  SteeringWheelControl& wheel() { return wheel_; }
  TiltControl& tilt() { return tilt_; }
  const TiltControl& tilt() const { return tilt_; }

  static bool roleLive(ControlRole role, ControlLayout layout);
  static bool wheelLive(ControlLayout layout) { return layout == ControlLayout::Wheel; }
  static bool tiltLive(ControlLayout layout) { return layout == ControlLayout::Tilt; }
  /// Whether a button takes part in driving under the layout.
  bool live(const OnScreenButton& button, ControlLayout layout) const;

  /// Ramps the gradual throttle and springs the wheel back.
  void advance(float dt);
  /// The on-screen set's contribution to the drive input under the layout.
  DriveInput read(ControlLayout layout) const;
  float throttleLevel() const { return throttle_; }

 private:
  std::vector<std::unique_ptr<OnScreenButton>> buttons_;
  OnScreenButton* roles_[5] = {};
  SteeringWheelControl wheel_;
  TiltControl tilt_;
  float throttle_ = 0;
};

}  // namespace ks
