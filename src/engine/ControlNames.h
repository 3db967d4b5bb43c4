#pragma once
// The names of the keys and game-controller controls the input layer reports in InputFrame:
// what a binding may name. Keys are lower case ("a", "left", "left shift"); controller
// controls start with "pad " ("pad a", "pad right trigger", "pad stick left").
#include <string>
#include <string_view>
#include <vector>

namespace ks {

/// Every key name the input layer can report, in a fixed order.
const std::vector<std::string>& keyNames();
/// Every controller control name: the buttons, the two triggers and the left stick's four
/// directions (held past half way).
const std::vector<std::string>& padControlNames();
bool isKeyName(std::string_view name);
bool isPadControlName(std::string_view name);
/// How a name is shown to the player: "LEFT SHIFT", "PAD A" -> "A", "RIGHT TRIGGER".
std::string controlLabel(std::string_view name);

}  // namespace ks
