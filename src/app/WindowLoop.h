#pragma once
// The game in a desktop window: events in (keys, pointer on the UI, gamepad, the on-screen
// steering wheel), the runtime's frames drawn, screenshots.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/SceneDrawer.h"
#include "render/UiInput.h"
#include "render/Window.h"

namespace ks {

class Runtime;

class WindowSession {
 public:
  /// Opens the window (size, fullscreen and vsync of the command line) and the renderer;
  /// body models come from `models` (may be null: then none are drawn).
  bool open(const CommandLine& cl, render::ModelLibrary* models, std::string& error);
  /// open() in steps: the window and its context, then the renderer (false and closed on
  /// failure), then the models.
  bool openWindow(const CommandLine& cl, std::string& error);
  bool startDrawing(std::string& error);
  void setModels(render::ModelLibrary* models);
  /// Reads the window's events into the runtime for the next frame: keys, the back key, the
  /// pointer on the buttons drawn last, gamepad and wheel for the drive controls, and the
  /// platform's pointer and keep-awake wishes. False once the player closed the window.
  bool pumpInput(Runtime& rt);
  /// Draws the runtime's current state into the back buffer (not yet shown).
  void draw(Runtime& rt);
  /// Shows the frame drawn.
  void present() { window_.swapBuffers(); }
  /// Once the first frame is shown: what it was drawn without (the renderer's 3D side and
  /// textures) and the game controllers.
  void afterFirstFrame();
  /// Writes the frame drawn last (before present) as a PNG; returns an error or "".
  std::string saveFrame(const std::string& file);
  /// Draws the current state again and writes it; returns an error or "".
  std::string screenshot(Runtime& rt, const std::string& file);
  /// Puts a left-button press or release at window pixels (x, y) into the event queue, so it
  /// goes the way a real click goes.
  void queueClick(float x, float y, bool down);
  /// Puts a key press or release into the window's event queue, read after the next frame
  /// (as a real key is).
  std::string sendKey(Runtime& rt, const std::string& key, bool down);

  /// Puts the player's options into effect as they change: text size and fog at once, the
  /// window's fullscreen, size and vsync, and the frame-rate cap. At the first call the
  /// command line's --size / --fullscreen win over the stored window options.
  void applyOptions(Runtime& rt);
  /// Frames a second at most (0: no cap).
  double frameCap() const { return frameCap_; }

  render::Window& window() { return window_; }
  /// Its settings (the render scale) apply from the next frame drawn.
  render::Renderer& renderer() { return renderer_; }
  const render::RenderStats& stats() const { return renderer_.stats(); }

 private:
  void steerWheel(Runtime& rt, const render::PointerState& p, bool onButton);

  render::Window window_;
  render::Renderer renderer_;
  render::SceneDrawer drawer_;
  render::UiInput ui_;
  render::DrawList list_;
  float renderScale_ = 1;  ///< the command line's, set once the renderer is up (then the options')
  bool pointerVisible_ = true, pointerLocked_ = false;
  bool warned_ = false;
  bool sizeFromCommandLine_ = false;
  bool fullscreen_ = false;
  bool applied_ = false;
  unsigned appliedRevision_ = 0;
  double frameCap_ = 0;
};

/// The windowed game loop with the real clock until the window closes or the game quits;
/// `--frames N` stops after N frames and `--screenshot FILE` writes frame N (default 1).
/// `session` is open.
int runWindowLoop(Runtime& rt, const CommandLine& cl, WindowSession& session);

/// Scenario hooks for a windowed run: every frame is drawn and shown, input is read after it,
/// `screenshot FILE` and `click X Y` work. Other hooks are taken from `base`.
ScenarioHooks windowHooks(std::shared_ptr<WindowSession> session, Runtime& rt, ScenarioHooks base);

}  // namespace ks
