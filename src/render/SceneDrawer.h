#pragma once
// Builds the DrawList of a running scene: the camera of the highest priority, every live mesh
// renderer and lens flare, the scene's sky, sun and fog, and the UI of its canvases.
#include <string>
#include <unordered_set>

#include "render/DrawList.h"
#include "render/UiLayout.h"

namespace ks {
class Runtime;
}

namespace ks::render {

class ModelLibrary;

class SceneDrawer {
 public:
  /// Where mesh renderers naming a model's part ("FILE#NODE") find it; without a library
  /// such renderers are skipped with a warning.
  void setModels(ModelLibrary* models) { models_ = models; }
  /// Fills `out` (cleared first) for a window of w x h pixels.
  void build(Runtime& rt, int w, int h, DrawList& out);
  /// The UI as laid out by the last build: what the pointer can hit.
  const UiFrame& ui() const { return ui_; }
  /// The player's text size for every canvas (UiLayout::setTextScale).
  void setTextScale(float k) { layout_.setTextScale(k); }
  void setReducedMotion(bool on) { layout_.setReducedMotion(on); }
  /// Off draws every scene without its fog.
  void setFogEnabled(bool on) { fog_ = on; }

 private:
  void warnOnce(Runtime& rt, const std::string& what);

  ModelLibrary* models_ = nullptr;
  UiLayout layout_;
  bool fog_ = true;
  UiFrame ui_;
  std::unordered_set<std::string> warned_;
};

}  // namespace ks::render
