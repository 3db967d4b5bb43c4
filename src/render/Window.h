#pragma once
// The desktop window and its OpenGL 3.3 core context.
#include <string>
#include <thread>

#include "render/InputCollector.h"
#include "render/WindowOptions.h"

struct SDL_Window;

namespace ks::render {

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Creates the window and makes its GL context current; on failure says why in `error`.
  bool open(const WindowOptions& options, std::string* error);
  void close();
  /// Starts listening to game controllers and takes the first one plugged in; a window does
  /// not wait for them at its start (its owner calls this once the first frame is shown).
  void startControllers();
  bool isOpen() const { return window_ != nullptr; }

  /// Polls every pending event into the input state of this frame.
  const InputState& pumpEvents();
  const InputState& input() const { return input_.state(); }
  /// The collector, e.g. to feed synthetic events.
  InputCollector& inputCollector() { return input_; }

  void swapBuffers();
  int width() const { return width_; }    ///< drawable pixels
  int height() const { return height_; }  ///< drawable pixels

  void setPointerVisible(bool visible);
  /// Locked: the pointer stays in the window and reports relative motion only.
  void setPointerLocked(bool locked);
  void setVsync(bool on);
  /// Keeps the screen saver and display sleep away while on (the default once open).
  void setKeepAwake(bool on);
  void setFullscreen(bool on);
  /// Resizes a window that is not fullscreen (window pixels).
  void setSize(int w, int h);
  void setTitle(const std::string& title);
  SDL_Window* handle() const { return window_; }

 private:
  void refreshSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  InputCollector input_;
  int width_ = 0, height_ = 0;
  bool ownsVideo_ = false;
  bool controllers_ = false;
  std::thread driverLoading_;  ///< the GL driver loaded beside the start of the first open()
};

}  // namespace ks::render
