#pragma once
#include <string>

namespace ks::render {

class Renderer;

/// Writes the frame just drawn (before the buffer swap) as a PNG of w x h.
bool saveScreenshot(const Renderer& renderer, int w, int h, const std::string& path,
                    std::string* error);

}  // namespace ks::render
