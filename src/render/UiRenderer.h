#pragma once
// Draws the UI items of a frame in pixel space in one batch, and sprite lists (flares).
#include <string>
#include <vector>

#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/RenderStats.h"
#include "render/Shaders.h"
#include "render/TextAtlas.h"
#include "render/UiGeometry.h"

namespace ks::render {

class TextureArray;

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool init(std::string* error);
  /// The UI over the whole window, in item order, from item `first` on.
  void draw(const std::vector<UiItem>& items, int windowW, int windowH, RenderStats& stats,
            size_t first = 0);
  /// The last item that hides everything drawn before it (an opaque, square-cornered, solid
  /// quad over the whole window), or items.size() when there is none.
  static size_t lastCovering(const std::vector<UiItem>& items, int windowW, int windowH);
  /// Additive sprites over the whole window (lens flares).
  void drawAdditive(const std::vector<UiQuad>& sprites, int windowW, int windowH,
                    RenderStats& stats);
  TextAtlas& atlas() { return atlas_; }

  /// Appends the vertices of one text item (shadow first); false when the atlas ran full.
  bool appendText(std::vector<UiVertex>& out, const UiText& t);

 private:
  // A text drawn as the start of its layoutText, laid out as the whole.
  bool appendRevealedText(std::vector<UiVertex>& out, const UiText& t, int size, int wrap);
  /// One laid-out text image at `where`, its shadow first when the text has one.
  void appendTextImage(std::vector<UiVertex>& out, const UiText& t, const TextImage& img,
                       const Rect& where);
  /// Shader variant: what is sampled, and whether corners are rounded; opaque ones (solid,
  /// square-cornered, alpha 1) replace what is under them without blending.
  struct Variant {
    shaders::UiFill fill;
    bool rounded;
    bool opaque = false;
    bool operator==(const Variant&) const = default;
  };
  /// Consecutive vertices drawn with one variant.
  struct Run {
    Variant variant;
    size_t first, count;
  };
  void add(Variant v, size_t before);
  GlProgram& program(Variant v);
  void submit(int windowW, int windowH, bool additive, RenderStats& stats);

  GlProgram programs_[3][2];
  TextAtlas atlas_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace ks::render
