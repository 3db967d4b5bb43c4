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
  /// The texture array's layers the quads from item `first` on are filled from (a bit per
  /// TextureKind, as TextureArray counts them; 0 for none).
  static uint32_t texturesSampled(const std::vector<UiItem>& items, size_t first = 0);
  /// Additive sprites over the whole window (lens flares).
  void drawAdditive(const std::vector<UiQuad>& sprites, int windowW, int windowH,
                    RenderStats& stats);
  TextAtlas& atlas() { return atlas_; }
  /// True once every variant draws with its specialised program.
  bool allSpecialised() const;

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
  /// The specialised program of a variant, or nullptr while it is not built yet.
  const GlProgram* specialised(Variant v) const;
  /// Builds one specialised program not built yet, one of this frame's runs' if any.
  void buildOneSpecialised();
  void submit(int windowW, int windowH, bool additive, RenderStats& stats);

  // A start-up waits for the first frame, and most of that frame's drawing is the driver
  // building programs (a software driver compiles each program again for each blend state on
  // its first draw). So the first frame draws everything with one general program and one
  // blend state; the faster specialised programs are built one a frame after it, and each
  // variant uses its own from then on. Both draw the same pixels.
  GlProgram general_;
  GLint generalScreen_ = -1, generalFill_ = -1, generalRounded_ = -1;
  GlProgram programs_[3][2];
  enum class Build { Not, Done, Failed };
  Build built_[3][2] = {};
  bool firstFrameDrawn_ = false;
  TextAtlas atlas_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<UiVertex> vertices_;
  std::vector<Run> runs_;
};

}  // namespace ks::render
