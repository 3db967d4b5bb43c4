#include "render/Window.h"

#include <SDL.h>
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <thread>

namespace ks::render {

namespace {

/// Loads the GL driver on a thread of its own, so that a window's context finds it loaded.
/// Loading it (and the compiler a software driver brings) is half of the making of a first
/// context, and SDL's video start-up before it mostly waits on the display server: the two
/// run side by side. The driver is looked for where the system's GL looks: in the folders
/// LIBGL_DRIVERS_PATH names, else in the "dri" folder beside the vendor library. Its drivers
/// are one file under many names, so the software driver's name (the one sure to be there)
/// loads whichever one the context picks. Where there is none (another vendor's GL), nothing
/// is loaded. Left loaded: the context's own load of it then only counts it.
std::thread loadGlDriverBeside() {
  return std::thread([] {
    std::string folders;
    if (const char* set = std::getenv("LIBGL_DRIVERS_PATH"); set && *set) {
      folders = set;
    } else {
      void* vendor = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
      char origin[PATH_MAX] = {};
      if (!vendor || dlinfo(vendor, RTLD_DI_ORIGIN, origin) != 0) return;
      folders = std::string(origin) + "/dri";
    }
    for (size_t start = 0; start < folders.size();) {
      size_t end = folders.find(':', start);
      if (end == std::string::npos) end = folders.size();
      const std::string file = folders.substr(start, end - start) + "/swrast_dri.so";
      // The flags the driver loader itself uses.
      if (end > start && dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL)) return;
      start = end + 1;
    }
  });
}

}  // namespace

Window::~Window() { close(); }

bool Window::open(const WindowOptions& o, std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    close();
    return false;
  };
  if (window_) return true;
  if (!driverLoading_.joinable()) driverLoading_ = loadGlDriverBeside();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("SDL video: ") + SDL_GetError();
    return false;
  }
  ownsVideo_ = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) return fail("creating the window");
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return fail("creating an OpenGL 3.3 core context");
  SDL_GL_MakeCurrent(window_, context_);
  setVsync(o.vsync);
  SDL_DisableScreenSaver();  // a driving game is watched, not typed at
  refreshSize();
  return true;
}

void Window::startControllers() {
  if (controllers_ || !window_) return;
  // A machine without any still pays for the look (a few milliseconds); a failure leaves the
  // game on its keys and pointer.
  controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (controllers_) input_.openFirstController();
}

void Window::close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (controllers_) {
    input_.closeController();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  controllers_ = false;
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driverLoading_.joinable()) driverLoading_.join();
  ownsVideo_ = false;
}

void Window::refreshSize() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  InputState& s = input_.state();
  s.windowWidth = width_;
  s.windowHeight = height_;
}

const InputState& Window::pumpEvents() {
  input_.beginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) input_.handle(e);
  int w = width_, h = height_;
  refreshSize();
  if (w != width_ || h != height_) input_.state().resized = true;
  return input_.state();
}

void Window::swapBuffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::setPointerVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

void Window::setPointerLocked(bool locked) {
  if (!window_) return;
  SDL_SetWindowGrab(window_, locked ? SDL_TRUE : SDL_FALSE);
  SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

void Window::setVsync(bool on) {
  if (!context_) return;
  // Adaptive sync first when asked for vsync; plain vsync where that is not offered.
  if (on) {
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }
}

void Window::setKeepAwake(bool on) {
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

void Window::setSize(int w, int h) {
  if (!window_ || w <= 0 || h <= 0) return;
  SDL_SetWindowSize(window_, w, h);
  refreshSize();
}

void Window::setFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  refreshSize();
}

void Window::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace ks::render
