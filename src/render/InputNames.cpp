/*
 * Translates the enum-indexed InputState into the control names held by the engine's InputFrame.
 * Key names are made here, while pad names are looked up in the engine's padControlNames(), whose
 * order must match PadButton followed by PadAxisDirection. fillInputFrame() draws on both for its
 * held and pressed lists.
 */
#include "render/InputNames.h"

#include "engine/ControlNames.h"
#include "engine/Runtime.h"

namespace ks::render {

// Letters, digits and function keys are worked out from their place in the run, so Key::F1 + 4
// gives "f5". A key without a name gives an empty string. scancodeFromKeyName() compares against
// these exact strings.
std::string keyName(Key k) {
  auto i = static_cast<int>(k);
  if (k >= Key::A && k <= Key::Z)
    return std::string(1, static_cast<char>('a' + (i - static_cast<int>(Key::A))));
  if (k >= Key::Num0 && k <= Key::Num9)
    return std::string(1, static_cast<char>('0' + (i - static_cast<int>(Key::Num0))));
  if (k >= Key::F1 && k <= Key::F12) return "f" + std::to_string(1 + i - static_cast<int>(Key::F1));
  switch (k) {
    case Key::Left:
      return "left";
    case Key::Right:
      return "right";
    case Key::Up:
      return "up";
    case Key::Down:
      return "down";
    case Key::Space:
      return "space";
    case Key::Escape:
      return "escape";
    case Key::Enter:
      return "return";
    case Key::Tab:
      return "tab";
    case Key::Backspace:
      return "backspace";
    case Key::LeftShift:
      return "left shift";
    case Key::RightShift:
      return "right shift";
    case Key::LeftCtrl:
      return "left ctrl";
    case Key::RightCtrl:
      return "right ctrl";
    case Key::LeftAlt:
      return "left alt";
    case Key::RightAlt:
      return "right alt";
    default:
      return "";
  }
}

std::string padButtonName(PadButton b) {
  // The engine's list names the buttons first, in PadButton's order, then the axes.
  return padControlNames().at(static_cast<size_t>(b));
}

std::string padAxisName(PadAxisDirection d) {
  return padControlNames().at(kPadButtonCount + static_cast<size_t>(d));
}

// Rebuilds both lists from scratch, so names from the previous frame do not linger.
void fillInputFrame(const InputState& in, InputFrame& out) {
  out.keysHeld.clear();
  out.keysPressed.clear();
  for (size_t i = 1; i < kKeyCount; ++i) {
    if (!in.held[i] && !in.pressed[i]) continue;
    std::string name = keyName(static_cast<Key>(i));
    if (name.empty()) continue;
    // A tap inside one frame is pressed but no longer held; scripts still see the press.
    if (in.held[i]) out.keysHeld.push_back(name);
    // The name is moved only here, after the held list has taken its copy.
    if (in.pressed[i]) out.keysPressed.push_back(std::move(name));
  }
  const GamepadState& g = in.gamepad;
  // Held and pressed are tested separately, so a button tapped within one frame appears only as
  // pressed.
  for (size_t i = 0; i < kPadButtonCount; ++i) {
    if (g.held[i]) out.keysHeld.push_back(padButtonName(static_cast<PadButton>(i)));
    if (g.pressed[i]) out.keysPressed.push_back(padButtonName(static_cast<PadButton>(i)));
  }
  for (size_t i = 0; i < kPadAxisDirectionCount; ++i) {
    if (g.axisHeld[i]) out.keysHeld.push_back(padAxisName(static_cast<PadAxisDirection>(i)));
    if (g.axisPressed[i]) out.keysPressed.push_back(padAxisName(static_cast<PadAxisDirection>(i)));
  }
  // InputCollector has already applied the dead zone to these values.
  out.lookX = g.rightX;
  out.lookY = g.rightY;
}

}  // namespace ks::render
