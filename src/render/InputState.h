#pragma once
// What the player did, collected from the window's events once per frame. Plain data: the
// engine reads it; nothing in it refers to SDL.
#include <array>
#include <cstdint>

namespace ks::render {

/// Keys the game may ask about. Escape also stands for a device back key.
enum class Key : uint8_t {
  Unknown,
  Left,
  Right,
  Up,
  Down,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  Escape,
  Enter,
  Tab,
  Backspace,
  LeftShift,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

/// Mouse, or a finger that the platform reports as the mouse.
struct PointerState {
  float x = 0, y = 0;            ///< window pixels, origin top left
  float dx = 0, dy = 0;          ///< motion this frame (also while locked)
  bool down = false;             ///< held now
  bool pressed = false;          ///< went down this frame
  bool released = false;         ///< went up this frame
  float pressX = 0, pressY = 0;  ///< where the last press began
  float wheel = 0;               ///< wheel steps this frame, positive away from the user
};

enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

constexpr size_t kPadButtonCount = static_cast<size_t>(PadButton::Count);

/// Triggers and stick directions read as held once pushed past half way.
enum class PadAxisDirection : uint8_t {
  LeftTrigger,
  RightTrigger,
  StickLeft,
  StickRight,
  StickUp,
  StickDown,
  Count
};

constexpr size_t kPadAxisDirectionCount = static_cast<size_t>(PadAxisDirection::Count);

/// The first connected game controller.
struct GamepadState {
  bool connected = false;
  float leftX = 0, leftY = 0;        ///< -1..1 after the dead zone; +X right, +Y down
  float rawLeftX = 0, rawLeftY = 0;  ///< the same before the dead zone (the drive has its own)
  float rightX = 0, rightY = 0;      ///< the right stick after the dead zone, likewise
  float leftTrigger = 0, rightTrigger = 0;  ///< 0..1
  std::array<bool, kPadButtonCount> held{};
  std::array<bool, kPadButtonCount> pressed{};
  std::array<bool, kPadAxisDirectionCount> axisHeld{};
  std::array<bool, kPadAxisDirectionCount> axisPressed{};
  bool isHeld(PadButton b) const { return held[static_cast<size_t>(b)]; }
  bool wasPressed(PadButton b) const { return pressed[static_cast<size_t>(b)]; }
};

struct InputState {
  PointerState pointer;
  std::array<bool, kKeyCount> held{};
  std::array<bool, kKeyCount> pressed{};   ///< went down this frame (no key repeat)
  std::array<bool, kKeyCount> released{};  ///< went up this frame
  GamepadState gamepad;
  bool quitRequested = false;             ///< window closed or the system asked us to quit
  int windowWidth = 0, windowHeight = 0;  ///< drawable size in pixels
  bool resized = false;                   ///< the size changed this frame
  bool focused = true;

  bool isHeld(Key k) const { return held[static_cast<size_t>(k)]; }
  bool wasPressed(Key k) const { return pressed[static_cast<size_t>(k)]; }
  bool wasReleased(Key k) const { return released[static_cast<size_t>(k)]; }
  /// Escape on a keyboard or Back on a controller.
  bool backPressed() const {
    return wasPressed(Key::Escape) || gamepad.wasPressed(PadButton::Back);
  }
};

}  // namespace ks::render
