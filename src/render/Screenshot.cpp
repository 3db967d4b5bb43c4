/*
 * Reads the renderer's back buffer and hands the pixels to writePng(), passing on its result and
 * error.
 */
#include "render/Screenshot.h"

#include "render/PngFile.h"
#include "render/Renderer.h"

namespace ks::render {

bool saveScreenshot(const Renderer& renderer, int w, int h, const std::string& path,
                    std::string* error) {
  return writePng(path, w, h, renderer.readPixels(w, h), error);
}

}  // namespace ks::render
