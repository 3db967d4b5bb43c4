#pragma once
// Which keys and controller controls drive the car, and how the steering answers: plain
// values the options hand to the vehicle layer (the defaults are the game's own layout).
#include <string>
#include <vector>

namespace ks {

struct InputFrame;

/// The keys (InputFrame names) and controller controls ("pad ..." names) of each drive action.
struct DriveBindings {
  std::vector<std::string> throttleKeys{"up", "w"}, brakeKeys{"down", "s"};
  std::vector<std::string> leftKeys{"left", "a"}, rightKeys{"right", "d"};
  std::vector<std::string> handbrakeKeys{"space"};
  std::string throttlePad = "pad right trigger", brakePad = "pad left trigger";
  std::string leftPad = "pad stick left", rightPad = "pad stick right";
  std::string handbrakePad = "pad a";
  float steerSensitivity = 1;  ///< scales how fast keys steer out and how far the stick turns
  float steerReturn = 1;       ///< scales how fast key steering comes back to the centre
  float padDeadZone = 0.15f;   ///< stick values inside it read as 0
  bool invertStick = false;    ///< the stick steers the other way
  bool showOnScreen = true;    ///< the on-screen pedals, buttons and wheel are drawn
};

/// True when any of `names` is held in this frame's input.
bool anyHeld(const InputFrame& in, const std::vector<std::string>& names);

}  // namespace ks
