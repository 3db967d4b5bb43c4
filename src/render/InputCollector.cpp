/*
 * Folds SDL window, keyboard, mouse and controller events into one InputState that lives across
 * frames. Held flags, positions and stick values stay until an event changes them, while pressed
 * and released flags are edges that last until beginFrame(). Button and axis events count only
 * when they come from the one open controller, matched by its instance id; setPadButton() and
 * setAxisHeld() turn them into held flags and press edges. The free functions translate between
 * scancodes, Key and key names, and build key events that handle() accepts.
 */
#include "render/InputCollector.h"

#include <algorithm>
#include <cmath>

#include "render/InputNames.h"

namespace ks::render {

// Letters, 1 to 9 and F1 to F12 are mapped by their distance from the start of the run, so these
// runs must stay contiguous in Key: SDL_SCANCODE_C is two past A and gives Key::A + 2. Some
// scancodes share a Key, such as Return and keypad Enter.
Key keyFromScancode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  // SDL orders digits 1..9 then 0.
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0:
      return Key::Num0;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

// Inverts keyFromScancode() by trying scancodes in ascending order, so the lowest wins where
// several share a Key: "return" gives the main Return key, not the keypad's. Names must match
// keyName() exactly, including case.
SDL_Scancode scancodeFromKeyName(const std::string& name) {
  // keyName() returns an empty string for a key it has no name for, which an empty request could
  // otherwise match.
  if (name.empty()) return SDL_SCANCODE_UNKNOWN;
  for (int c = 0; c < SDL_NUM_SCANCODES; ++c) {
    auto code = static_cast<SDL_Scancode>(c);
    Key k = keyFromScancode(code);
    if (k != Key::Unknown && keyName(k) == name) return code;
  }
  return SDL_SCANCODE_UNKNOWN;
}

// Fields not set here stay zero, including key.repeat, so handle() can take a press as a fresh
// one.
SDL_Event keyEvent(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  return e;
}

InputCollector::~InputCollector() { closeController(); }

// Stretches what lies outside the dead zone so the output leaves 0 without a jump: 0.575 gives
// (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives -0.5.
float InputCollector::applyDeadZone(float v) {
  float a = std::fabs(v);
  if (a <= kStickDeadZone) return 0;
  float scaled = std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone));
  return v < 0 ? -scaled : scaled;
}

// Must run before the frame's events are handled, or it wipes their edges. Held flags, positions,
// stick values, focus and quitRequested are left alone.
void InputCollector::beginFrame() {
  InputState& s = state_;
  s.pointer.pressed = s.pointer.released = false;
  s.pointer.dx = s.pointer.dy = 0;
  s.pointer.wheel = 0;
  s.pressed.fill(false);
  s.released.fill(false);
  s.gamepad.pressed.fill(false);
  s.gamepad.axisPressed.fill(false);
  s.resized = false;
}

// Moves on to the next device when one fails to open, and does nothing while a controller is in
// use.
void InputCollector::openFirstController() {
  if (pad_) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) {
      openController(i);
      if (pad_) return;
    }
  }
}

void InputCollector::openController(int deviceIndex) {
  if (pad_) return;  // the first controller stays in charge until it goes away
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) return;
  pad_ = pad;
  padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // Start from neutral, so nothing from an earlier controller carries over.
  state_.gamepad = GamepadState{};
  state_.gamepad.connected = true;
}

// Also works with no controller open. The whole pad state is reset because release events from the
// closed controller are no longer accepted, and its buttons would otherwise stay held.
void InputCollector::closeController() {
  if (pad_) SDL_GameControllerClose(pad_);
  pad_ = nullptr;
  padId_ = -1;
  state_.gamepad = GamepadState{};
}

// Buttons not listed here are ignored. The press edge is set only on the change from up to down
// and survives a release in the same frame, so a quick tap is still seen.
void InputCollector::setPadButton(uint8_t sdlButton, bool down) {
  PadButton b;
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A:
      b = PadButton::A;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      b = PadButton::B;
      break;
    case SDL_CONTROLLER_BUTTON_X:
      b = PadButton::X;
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      b = PadButton::Y;
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      b = PadButton::Back;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      b = PadButton::Start;
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      b = PadButton::LeftShoulder;
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      b = PadButton::RightShoulder;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      b = PadButton::DpadUp;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      b = PadButton::DpadDown;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      b = PadButton::DpadLeft;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      b = PadButton::DpadRight;
      break;
    default:
      return;
  }
  auto i = static_cast<size_t>(b);
  if (down && !state_.gamepad.held[i]) state_.gamepad.pressed[i] = true;
  state_.gamepad.held[i] = down;
}

// Axis events keep coming while a stick moves, so only the step into held counts as a press:
// values 0.4, 0.6, 0.9 against a threshold of 0.5 give one press, at 0.6.
void InputCollector::setAxisHeld(PadAxisDirection d, bool held) {
  auto i = static_cast<size_t>(d);
  if (held && !state_.gamepad.axisHeld[i]) state_.gamepad.axisPressed[i] = true;
  state_.gamepad.axisHeld[i] = held;
}

void InputCollector::handle(const SDL_Event& e) {
  InputState& s = state_;
  switch (e.type) {
    case SDL_QUIT:
      s.quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        s.windowWidth = e.window.data1;
        s.windowHeight = e.window.data2;
        s.resized = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        s.focused = true;
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        s.focused = false;
        // Keys released while we cannot see them would otherwise stay held.
        s.held.fill(false);
        // No released edge is set for the pointer or the keys, so losing focus in mid-press is not
        // reported as a release.
        s.pointer.down = false;
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        s.quitRequested = true;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k = keyFromScancode(e.key.keysym.scancode);
      if (k == Key::Unknown) break;
      auto i = static_cast<size_t>(k);
      if (e.type == SDL_KEYDOWN) {
        // Auto-repeat never counts as a press, but it does mark the key held again if focus loss
        // had cleared it.
        if (!e.key.repeat && !s.held[i]) s.pressed[i] = true;
        s.held[i] = true;
      } else {
        // A key up without a recorded key down, as after focus loss, gives no release edge.
        if (s.held[i]) s.released[i] = true;
        s.held[i] = false;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      s.pointer.x = static_cast<float>(e.motion.x);
      s.pointer.y = static_cast<float>(e.motion.y);
      // Movement adds up over the frame while the position keeps the latest value: steps of 3 and
      // 4 give dx 7.
      s.pointer.dx += static_cast<float>(e.motion.xrel);
      s.pointer.dy += static_cast<float>(e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // pressX and pressY keep the place where the press began while x and y follow the pointer.
      s.pointer.x = s.pointer.pressX = static_cast<float>(e.button.x);
      s.pointer.y = s.pointer.pressY = static_cast<float>(e.button.y);
      if (!s.pointer.down) s.pointer.pressed = true;
      s.pointer.down = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      s.pointer.x = static_cast<float>(e.button.x);
      s.pointer.y = static_cast<float>(e.button.y);
      if (s.pointer.down) s.pointer.released = true;
      s.pointer.down = false;
      break;
    case SDL_MOUSEWHEEL:
      s.pointer.wheel += e.wheel.preciseY;
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index; in the removal, axis and button events it is an instance
      // id.
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Unplugging a controller that is not in use changes nothing.
      if (pad_ && e.cdevice.which == padId_) {
        closeController();
        openFirstController();  // hand over to another controller still plugged in
      }
      break;
    case SDL_CONTROLLERAXISMOTION: {
      if (!pad_ || e.caxis.which != padId_) break;
      // SDL's axis values run from -32768 to 32767, so the lowest one falls just below -1 and
      // needs the clamp.
      float v = static_cast<float>(e.caxis.value) / 32767.0f;
      v = std::clamp(v, -1.0f, 1.0f);
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
          s.gamepad.rawLeftX = v;
          s.gamepad.leftX = applyDeadZone(v);
          // The flags test the value before the dead zone is applied. Both directions are updated
          // on each event, so a jump from left to right also lets go of left.
          setAxisHeld(PadAxisDirection::StickLeft, v < -0.5f);
          setAxisHeld(PadAxisDirection::StickRight, v > 0.5f);
          break;
        case SDL_CONTROLLER_AXIS_LEFTY:
          s.gamepad.rawLeftY = v;
          s.gamepad.leftY = applyDeadZone(v);
          // SDL counts stick y as positive downwards, so up is the negative side.
          setAxisHeld(PadAxisDirection::StickUp, v < -0.5f);
          setAxisHeld(PadAxisDirection::StickDown, v > 0.5f);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
          s.gamepad.rightX = applyDeadZone(v);
          break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
          s.gamepad.rightY = applyDeadZone(v);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
          // Triggers get no dead zone; negative values are cut to 0.
          s.gamepad.leftTrigger = std::max(0.0f, v);
          setAxisHeld(PadAxisDirection::LeftTrigger, v > 0.5f);
          break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
          s.gamepad.rightTrigger = std::max(0.0f, v);
          setAxisHeld(PadAxisDirection::RightTrigger, v > 0.5f);
          break;
        default:
          break;
      }
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (!pad_ || e.cbutton.which != padId_) break;
      setPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

}  // namespace ks::render
