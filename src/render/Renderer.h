#pragma once
// Draws DrawLists with OpenGL 3.3 core. Needs a current context (a Window) while alive.
#include <memory>
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/Gl.h"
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

  /// Makes what a frame of UI alone needs (its shaders and the text atlas); on failure says
  /// why. The 3D side comes with prepareScene(); each texture with the first frame that
  /// samples it.
  bool init(std::string* error);
  /// Compiles the 3D shaders and makes the meshes, once; draw() calls it for the first frame
  /// with cameras, and a window calls it after its first frame is shown so that the first
  /// scene with cameras does not wait. On failure says why (and keeps saying it): frames are
  /// then drawn without their cameras and warnings() names it.
  bool prepareScene(std::string* error);
  /// Makes what a first frame was drawn without, once it is shown: the 3D side
  /// (prepareScene()), the text atlas at its full size, and the pixels of the textures it did
  /// not sample (on another thread, ready for the first frame that does).
  void afterFirstFrame();
  /// The library whose model parts draw lists may name; set before drawing them.
  void setModels(const ModelLibrary* models);
  /// Draws a whole frame into the back buffer of a window of w x h pixels.
  void draw(const DrawList& list, int w, int h);
  /// A frame that only clears (the baseline the benchmarks compare against).
  void clearOnly(const Color& color, int w, int h);
  const RenderStats& stats() const { return stats_; }
  /// False while some UI draws still go through the general program of the first frames.
  bool uiSpecialised() const;
  /// Reads the back buffer: RGBA, top row first, w * h * 4 bytes.
  std::vector<uint8_t> readPixels(int w, int h) const;
  /// Problems found while drawing that deserve one log line (a missing font); empty if none.
  std::string warnings() const;

  /// The share of the window's size the 3D scene is drawn at, for slow GPUs: below 1 the
  /// cameras draw into an offscreen image that much smaller, stretched over the window; the UI
  /// is always drawn at the window's size. Kept within kMinRenderScale..1 (not a number: 1);
  /// takes effect from the next frame.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  static constexpr float kMinRenderScale = 0.25f;

 private:
  /// Makes the offscreen scene image w x h (kept while the size stays); false when the driver
  /// refuses it (the scene is then drawn straight into the window).
  bool sceneTarget(int w, int h);
  void dropSceneTarget();
  /// Binds the textures to unit 0 with the `layers` (TextureArray::Layers) uploaded; nothing
  /// when there are none yet and none are asked for.
  void bindTextures(uint32_t layers);

  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<SkyRenderer> sky_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<TextureArray> textures_;
  const ModelLibrary* models_ = nullptr;
  RenderStats stats_;
  bool ready_ = false;
  bool sceneReady_ = false;
  std::string sceneError_;
  float renderScale_ = 1;
  GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
  int sceneW_ = 0, sceneH_ = 0;
  bool sceneTargetFailed_ = false;
};

}  // namespace ks::render
