#pragma once
#include <string>
#include <string_view>

namespace ks::render {

struct WindowOptions {
  std::string title = "Kerbside";
  int width = 1280, height = 720;
  bool fullscreen = false;  ///< desktop-sized borderless fullscreen
  bool vsync = true;
  bool resizable = true;
  bool hidden = false;  ///< create without showing (off-screen checks)
};

/// Reads "WxH" (e.g. "1280x720"); false leaves w and h untouched. Sizes from 64 to 16384.
bool parseWindowSize(std::string_view text, int& w, int& h);

}  // namespace ks::render
