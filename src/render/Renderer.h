#pragma once
// Draws DrawLists with OpenGL 3.3 core. Needs a current context (a Window) while alive.
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/RenderStats.h"

namespace ks::render {

class SceneRenderer;
class SkyRenderer;
class UiRenderer;
class TextureArray;
class ModelLibrary;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Compiles shaders, makes meshes and textures; on failure says why.
  bool init(std::string* error);
  /// The library whose model parts draw lists may name; set before drawing them.
  void setModels(const ModelLibrary* models);
  /// Draws a whole frame into the back buffer of a window of w x h pixels.
  void draw(const DrawList& list, int w, int h);
  /// A frame that only clears (the baseline the benchmarks compare against).
  void clearOnly(const Color& color, int w, int h);
  const RenderStats& stats() const { return stats_; }
  /// Reads the back buffer: RGBA, top row first, w * h * 4 bytes.
  std::vector<uint8_t> readPixels(int w, int h) const;
  /// Problems found while drawing that deserve one log line (a missing font); empty if none.
  std::string warnings() const;

 private:
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SkyRenderer> sky_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<TextureArray> textures_;
  RenderStats stats_;
  bool ready_ = false;
};

}  // namespace ks::render
