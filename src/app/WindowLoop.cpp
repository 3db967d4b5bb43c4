/*
 * Runs the game in an SDL window: each pass of the loop pumps events into the runtime, advances it
 * one frame, draws the result and shows it. Pointer input is tested against the button and wheel
 * rectangles that the previous draw left in drawer_, so input depends on the frame the player was
 * looking at. Scripted clicks and keys are pushed into SDL's own queue and come back through
 * pumpInput(). A session must be opened before the loop or the scenario hooks use it.
 */
#include "app/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/state/Options.h"
#include "render/InputNames.h"
#include "render/PngFile.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/DriveControls.h"

namespace ks {

bool WindowSession::open(const CommandLine& cl, render::ModelLibrary* models, std::string& error) {
  if (!openWindow(cl, error) || !startDrawing(error)) return false;
  window_.startControllers();
  setModels(models);
  return true;
}

void WindowSession::afterFirstFrame() {
  renderer_.afterFirstFrame();
  window_.startControllers();
}

bool WindowSession::openWindow(const CommandLine& cl, std::string& error) {
  render::WindowOptions o;
  o.width = cl.width;
  o.height = cl.height;
  o.fullscreen = cl.fullscreen;
  fullscreen_ = cl.fullscreen;
  sizeFromCommandLine_ = cl.sizeGiven;
  o.vsync = true;
  // Kept in a member because the renderer does not exist yet; startDrawing() hands it over.
  renderScale_ = cl.renderScale;
  return window_.open(o, &error);
}

bool WindowSession::startDrawing(std::string& error) {
  if (renderer_.init(&error)) {
    renderer_.setRenderScale(renderScale_);
    return true;
  }
  error = "drawing could not start: " + error;
  window_.close();
  return false;
}

void WindowSession::setModels(render::ModelLibrary* models) {
  drawer_.setModels(models);
  renderer_.setModels(models);
}

// Called at the start of each pumpInput(). Text size, fog and reduced motion are passed on each
// time; the rest runs only at the first call or when the options' revision number has changed.
void WindowSession::applyOptions(Runtime& rt) {
  Options& o = Options::of(rt);
  drawer_.setTextScale(o.textSize());
  drawer_.setFogEnabled(o.on("fog"));
  drawer_.setReducedMotion(o.reducedMotion());
  if (applied_ && o.revision() == appliedRevision_) return;
  const bool first = !applied_;
  applied_ = true;
  appliedRevision_ = o.revision();
  frameCap_ = o.number("frameRateCap");
  window_.setVsync(o.on("vsync"));
  // A --render-scale on the command line holds until the player changes an option.
  if (!first || renderScale_ == 1.0f) renderer_.setRenderScale(o.renderScale());
  // With a size given on the command line the first call ends here, so the stored fullscreen and
  // resolution wait for the next change of revision.
  if (first && sizeFromCommandLine_) return;
  const bool fullscreen = o.on("fullscreen");
  if (fullscreen != fullscreen_) {
    window_.setFullscreen(fullscreen);
    fullscreen_ = fullscreen;
  }
  int w = 0, h = 0;
  // A resolution is applied only in windowed mode, when its text parses and differs from the
  // present size, so an unrelated option change does not resize the window.
  if (!fullscreen && render::parseWindowSize(o.word("resolution"), w, h) &&
      (w != window_.width() || h != window_.height()))
    window_.setSize(w, h);
}

void WindowSession::steerWheel(Runtime& rt, const render::PointerState& p, bool onButton) {
  DriveControls* dc = DriveControls::current(rt);
  if (!dc) return;
  SteeringWheelControl& wheel = dc->controls().wheel();
  Entity* w = dc->wheelObject.get();
  bool usable = w && w->activeInScene() && controlLayout() == ControlLayout::Wheel;
  // A wheel that is hidden, or belongs to a layout no longer chosen, lets go at once; otherwise it
  // would stay held with nothing on screen to release it.
  if (!usable) {
    if (wheel.held()) wheel.release();
    return;
  }
  const auto& rects = drawer_.ui().rects;
  auto it = rects.find(w);
  if (it == rects.end()) return;
  const render::Rect& r = it->second;
  Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  // Only a press that began inside the wheel's rectangle grabs it, and a button lying over the
  // wheel takes precedence. Once held, the wheel follows the pointer outside the rectangle as
  // well.
  if (p.pressed && !onButton && r.contains(p.pressX, p.pressY)) {
    wheel.setCentre(centre);
    wheel.grab({p.pressX, p.pressY});
  }
  if (!wheel.held()) return;
  wheel.drag({p.x, p.y});
  // Released after the drag, so the last pointer position still counts. A press and release within
  // one frame runs grab, drag and release in this single call.
  if (p.released || !p.down) wheel.release();
}

bool WindowSession::pumpInput(Runtime& rt) {
  applyOptions(rt);
  const render::InputState& in = window_.pumpEvents();
  render::fillInputFrame(in, rt.input());
  Platform& platform = rt.platform();
  platform.setBackKeyHeld(in.isHeld(render::Key::Escape) || in.backPressed() ||
                          in.gamepad.isHeld(render::PadButton::Back));

  Button* pressed = ui_.update(in.pointer, drawer_.ui().hits);
  // Three cases count as being on a button: one fired in this update, one is still held, or the
  // press point lies on one. Any of them keeps the wheel from being grabbed.
  bool onButton = pressed || ui_.holding() ||
                  render::UiInput::hitTest(drawer_.ui().hits, in.pointer.pressX, in.pointer.pressY);
  steerWheel(rt, in.pointer, onButton);

  if (DriveControls* dc = DriveControls::current(rt)) {
    GamepadDriveState& g = dc->gamepad;
    g.connected = in.gamepad.connected;
    // Raw: the drive applies the player's own dead zone.
    g.stickX = in.gamepad.rawLeftX;
    g.stickY = in.gamepad.rawLeftY;
    g.rightTrigger = in.gamepad.rightTrigger;
    g.leftTrigger = in.gamepad.leftTrigger;
    // The list is rebuilt from the held flags each time, so a button let go since the last frame
    // drops out.
    g.buttons.clear();
    for (size_t i = 0; i < render::kPadButtonCount; ++i)
      if (in.gamepad.held[i]) g.buttons.push_back(render::padButtonName(render::PadButton(i)));
  }

  // The window is told only when the wish differs from what was last sent; the same goes for the
  // pointer lock below.
  if (platform.pointerVisible() != pointerVisible_) {
    pointerVisible_ = platform.pointerVisible();
    window_.setPointerVisible(pointerVisible_);
  }
  if (platform.pointerLocked() != pointerLocked_) {
    pointerLocked_ = platform.pointerLocked();
    window_.setPointerLocked(pointerLocked_);
  }
  // The window keeps the screen awake from the start (a game is watched, not typed at);
  // the game's wish is passed on should anything have let it sleep.
  if (platform.keepScreenAwake()) window_.setKeepAwake(true);
  return !in.quitRequested;
}

void WindowSession::draw(Runtime& rt) {
  drawer_.build(rt, window_.width(), window_.height(), list_);
  renderer_.draw(list_, window_.width(), window_.height());
  // Renderer warnings are logged once per session, at the first draw that has some; otherwise a
  // lasting one would fill the log every frame.
  if (!warned_) {
    std::string w = renderer_.warnings();
    if (!w.empty()) {
      rt.log().error("render: " + w);
      warned_ = true;
    }
  }
}

std::string WindowSession::saveFrame(const std::string& file) {
  std::string error;
  int w = window_.width(), h = window_.height();
  if (!render::writePng(file, w, h, renderer_.readPixels(w, h), &error)) return error;
  return "";
}

// Draws again because the back buffer's contents are undefined after a swap; the pixels are
// therefore also read before present().
std::string WindowSession::screenshot(Runtime& rt, const std::string& file) {
  draw(rt);
  std::string err = saveFrame(file);
  present();
  return err;
}

// The motion goes in ahead of the button event, so the pointer is already at the spot when the
// press or release is handled. Fractions of a pixel are cut off.
void WindowSession::queueClick(float x, float y, bool down) {
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.windowID = SDL_GetWindowID(window_.handle());
  m.motion.x = static_cast<Sint32>(x);
  m.motion.y = static_cast<Sint32>(y);
  SDL_PushEvent(&m);
  SDL_Event b{};
  b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  b.button.windowID = m.motion.windowID;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  b.button.clicks = 1;
  b.button.x = m.motion.x;
  b.button.y = m.motion.y;
  SDL_PushEvent(&b);
}

std::string WindowSession::sendKey(Runtime& rt, const std::string& key, bool down) {
  SDL_Scancode code = render::scancodeFromKeyName(key);
  if (code == SDL_SCANCODE_UNKNOWN) return "no key '" + key + "'";
  (void)rt;
  SDL_Event e = render::keyEvent(code, down);
  e.key.windowID = SDL_GetWindowID(window_.handle());
  SDL_PushEvent(&e);
  return "";
}

int runWindowLoop(Runtime& rt, const CommandLine& cl, WindowSession& s) {
  // Without a frame count the first frame is written; a count of 5 gives frame 5, and 0 or less is
  // raised to 1.
  const long shotFrame = cl.frames ? std::max(1L, *cl.frames) : 1;
  const Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  long frames = 0;
  bool first = true;
  // KERBSIDE_FRAME_STATS=1 logs the frame time and drawing counters every 120 frames.
  const bool frameStats = std::getenv("KERBSIDE_FRAME_STATS") != nullptr;
  double statsTime = 0;
  while (true) {
    if (!s.pumpInput(rt) || rt.platform().quitRequested()) break;
    Uint64 now = SDL_GetPerformanceCounter();
    // The first frame has no predecessor to measure from, so it is given a nominal sixtieth of a
    // second.
    double dt = first ? 1.0 / 60 : static_cast<double>(now - last) / static_cast<double>(freq);
    last = now;
    first = false;
    // A 3 second stall advances the game by 0.1 s, and the lower bound keeps the step above zero
    // even if the counter has not moved.
    rt.frame(std::clamp(dt, 1e-4, 0.1));  // a stall (a drag of the window) is not a leap
    ++frames;
    if (frameStats && frames > 1) {
      statsTime += dt;
      if (frames % 120 == 0) {
        const render::RenderStats& st = s.stats();
        rt.log().info("frame: " + std::to_string(statsTime / 120 * 1000) + " ms, " +
                      std::to_string(st.drawCalls) + " draw calls, " +
                      std::to_string(st.triangles) + " triangles");
        statsTime = 0;
      }
    }
    s.draw(rt);
    // This must come before present(), while the frame just drawn is still in the back buffer.
    // Success and failure both end the loop here, with exit code 0 or 1.
    if (!cl.screenshot.empty() && frames == shotFrame) {
      std::string err = s.saveFrame(cl.screenshot);
      if (!err.empty()) {
        std::fprintf(stderr, "kerbside: screenshot: %s\n", err.c_str());
        return 1;
      }
      std::fprintf(stderr, "kerbside: wrote %s (frame %ld)\n", cl.screenshot.c_str(), frames);
      return 0;
    }
    s.present();
    if (s.frameCap() > 0) {
      // The player's frame-rate cap: wait out the rest of this frame's share of a second.
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
      // At a cap of 50 a frame's share is 20 ms; if 12 ms are spent, the delay is 8 ms. SDL_Delay
      // takes whole milliseconds, so the fraction is dropped.
      double wait = 1.0 / s.frameCap() - spent;
      if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
    if (cl.frames && frames >= *cl.frames) break;
    // The tiny allowance lets a sum of frame times that rounding left just under the limit, such
    // as 1.9999999995 for 2, count as reached.
    if (cl.seconds && rt.clock().realTime + 1e-9 >= *cl.seconds) break;
    // The first frame only waited for what it drew; the rest is made once it is shown.
    if (frames == 1) s.afterFirstFrame();
  }
  return 0;
}

// The hooks share ownership of the session, so it lives as long as they do. The runtime is held by
// plain pointer and must outlive them.
ScenarioHooks windowHooks(std::shared_ptr<WindowSession> session, Runtime& rt, ScenarioHooks base) {
  ScenarioHooks h = std::move(base);
  Runtime* r = &rt;
  h.afterFrame = [session, r] {
    session->draw(*r);
    session->present();
    session->pumpInput(*r);
  };
  h.screenshot = [session, r](const std::string& file) { return session->screenshot(*r, file); };
  h.click = [session](float x, float y, bool down) { session->queueClick(x, y, down); };
  h.key = [session, r](const std::string& key, bool down) {
    return session->sendKey(*r, key, down);
  };
  return h;
}

}  // namespace ks
