#pragma once
// Turns SDL events into the frame's InputState: call beginFrame() once per frame, then
// handle() for every event polled in that frame.
#include <SDL.h>

#include <string>

#include "render/InputState.h"

namespace ks::render {

/// The Key an SDL scancode stands for (Unknown for keys the game does not use).
Key keyFromScancode(SDL_Scancode code);
/// The scancode of a key name ("left shift"), or SDL_SCANCODE_UNKNOWN.
SDL_Scancode scancodeFromKeyName(const std::string& name);
/// A key press or release event for that scancode, as the window would deliver it.
SDL_Event keyEvent(SDL_Scancode code, bool down);

class InputCollector {
 public:
  InputCollector() = default;
  ~InputCollector();
  InputCollector(const InputCollector&) = delete;
  InputCollector& operator=(const InputCollector&) = delete;

  /// Clears the per-frame flags (pressed, released, motion, wheel, resized).
  void beginFrame();
  void handle(const SDL_Event& e);
  /// Opens a controller already plugged in at start (SDL also reports these as added events).
  void openFirstController();
  /// Lets go of the controller in use (before the controller subsystem goes down).
  void closeController();

  const InputState& state() const { return state_; }
  InputState& state() { return state_; }

  /// Stick values inside this radius read as 0; the rest is rescaled to reach 1 at the edge.
  static constexpr float kStickDeadZone = 0.15f;
  static float applyDeadZone(float v);

 private:
  void openController(int deviceIndex);
  void setPadButton(uint8_t sdlButton, bool down);
  void setAxisHeld(PadAxisDirection d, bool held);

  InputState state_;
  SDL_GameController* pad_ = nullptr;
  SDL_JoystickID padId_ = -1;
};

}  // namespace ks::render
