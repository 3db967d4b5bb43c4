/*
 * Turns UI items into one triangle list and draws it with a call for each stretch of vertices that
 * share a shader variant. draw and drawAdditive refill the shared vertices_, add groups
 * neighbouring vertices into runs_, and submit uploads the list and draws the runs in order. Texts
 * come as images from atlas_, and the text methods return false when it has run full, so that draw
 * can start over. init has to succeed before drawing, with the GL context current for both.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Shaders.h"
#include "render/TextReveal.h"
#include "render/TextureArray.h"

namespace ks::render {

// Needs the GL context still current; the names stay 0 when init never got as far as creating
// them.
UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

namespace {

// glUniform1i writes to the program in use, hence use() first. Unit 1 is where submit binds the
// atlas; unit 0 is for the texture array, which submit does not bind itself. The built program is
// left current.
bool buildUiProgram(GlProgram& p, const std::string& fragment, std::string* error) {
  if (!p.build(shaders::uiVertex().c_str(), fragment.c_str(), error)) return false;
  p.use();
  glUniform1i(p.uniform("uTextures"), 0);
  glUniform1i(p.uniform("uAtlas"), 1);
  return true;
}

}  // namespace

bool UiRenderer::init(std::string* error) {
  if (!buildUiProgram(general_, shaders::uiFragmentGeneral(), error)) return false;
  generalScreen_ = general_.uniform("uScreen");
  generalFill_ = general_.uniform("uFill");
  generalRounded_ = general_.uniform("uRounded");
  if (!atlas_.init(error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // The buffer has to be bound before the attribute pointers are set: each glVertexAttribPointer
  // call records the bound buffer in the vertex array and reads its pointer argument as a byte
  // offset into it.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, lx)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, unused0)));
  glEnableVertexAttribArray(5);
  glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, cornerRadius)));
  glBindVertexArray(0);
  return true;
}

bool UiRenderer::appendText(std::vector<UiVertex>& out, const UiText& t) {
  int size = static_cast<int>(std::lround(t.size));
  int wrap = t.wrap ? static_cast<int>(std::floor(t.rect.w)) : 0;
  // A text that begins its layoutText, the whole of it included, takes the reveal path and skips
  // the size fitting below. An empty text matches too.
  if (t.layoutText.size() >= t.text.size() && t.layoutText.compare(0, t.text.size(), t.text) == 0)
    return appendRevealedText(out, t, size, wrap);
  const TextImage* img = atlas_.find(t.text, size, t.bold, wrap, t.align);
  // A text the player's text size made too big for its rect comes back down until it fits,
  // never below its authored size.
  const int floorSize = static_cast<int>(std::lround(t.fitDownTo));
  if (img && floorSize > 0 && size > floorSize && wrap > 0) {
    // A text that is one line as authored stays one line: it shrinks rather than breaks.
    const TextImage* authored = atlas_.find(t.text, floorSize, t.bold, 0, t.align);
    if (authored && authored->w <= wrap) {
      for (int tries = 0; size > floorSize && tries < 6; ++tries) {
        const TextImage* line = atlas_.find(t.text, size, t.bold, 0, t.align);
        if (!line || line->w <= wrap) break;
        size = std::max(floorSize, std::min(size - 1, size * wrap / line->w));
      }
      img = atlas_.find(t.text, size, t.bold, wrap, t.align);
    }
  }
  for (int tries = 0; img && floorSize > 0 && size > floorSize && tries < 6; ++tries) {
    // Both sides must fit, so the tighter one decides: an image 60 high in a rect 45 high gives k
    // = 0.75 and takes size 30 to 22. The text is laid out again each time because its line breaks
    // can move. At floorSize, or after six tries, it is kept even if still too large.
    float k = std::min(t.rect.w / std::max(1, img->w), t.rect.h / std::max(1, img->h));
    if (k >= 1) break;
    size = std::max(floorSize, std::min(size - 1, static_cast<int>(std::floor(size * k))));
    img = atlas_.find(t.text, size, t.bold, wrap, t.align);
  }
  // Only a full atlas counts as failure; a text without an image for another reason is left out.
  if (!img) return !atlas_.full();
  Rect where =
      placeText(t.rect, static_cast<float>(img->w), static_cast<float>(img->h), t.align, t.valign);
  appendTextImage(out, t, *img, where);
  return true;
}

void UiRenderer::appendTextImage(std::vector<UiVertex>& out, const UiText& t, const TextImage& img,
                                 const Rect& where) {
  if (t.shadow.a > 0) {
    Rect s = where;
    s.x += std::round(t.shadowOffset.x);
    s.y += std::round(t.shadowOffset.y);
    appendTextQuad(out, s, img.x, img.y, img.w, img.h, atlas_.size(), t.shadow);
  }
  appendTextQuad(out, where, img.x, img.y, img.w, img.h, atlas_.size(), t.color);
}

// Places the block by the size of the layout, then draws each piece at its offset in it. Pieces
// are already broken into lines and aligned, so their images are requested without wrap and
// left-aligned. On false, the pieces appended so far stay in `out`; the caller has to discard
// them.
bool UiRenderer::appendRevealedText(std::vector<UiVertex>& out, const UiText& t, int size,
                                    int wrap) {
  RevealedText r = revealText(
      t.layoutText, t.text.size(), static_cast<float>(wrap), atlas_.lineSkip(size, t.bold), t.align,
      [&](const std::string& s) { return atlas_.measure(s, size, t.bold); });
  Rect block = placeText(t.rect, r.width, r.height, t.align, t.valign);
  for (const TextPiece& p : r.pieces) {
    const TextImage* img = atlas_.find(p.text, size, t.bold, 0, HAlign::Left);
    if (!img) {
      if (atlas_.full()) return false;
      continue;
    }
    Rect where{std::round(block.x + p.x), std::round(block.y + p.y), static_cast<float>(img->w),
               static_cast<float>(img->h)};
    appendTextImage(out, t, *img, where);
  }
  return true;
}

// Not and Failed both give nullptr, which sends submit to the general program. `opaque` picks no
// program; it only matters for blending.
const GlProgram* UiRenderer::specialised(Variant v) const {
  const int f = static_cast<int>(v.fill), r = v.rounded ? 1 : 0;
  return built_[f][r] == Build::Done ? &programs_[f][r] : nullptr;
}

// A Failed variant is never built again, so a single refusal keeps this false for good.
bool UiRenderer::allSpecialised() const {
  for (const auto& row : built_)
    for (Build b : row)
      if (b != Build::Done) return false;
  return true;
}

void UiRenderer::buildOneSpecialised() {
  int f = -1, r = -1;
  for (const Run& run : runs_)
    if (built_[static_cast<int>(run.variant.fill)][run.variant.rounded ? 1 : 0] == Build::Not) {
      f = static_cast<int>(run.variant.fill);
      r = run.variant.rounded ? 1 : 0;
      break;
    }
  // No run needs a build, so take the first open slot: i = 3 is row 1, column 1.
  for (int i = 0; f < 0 && i < 6; ++i)
    if (built_[i / 2][i % 2] == Build::Not) f = i / 2, r = i % 2;
  if (f < 0) return;
  // One the driver refuses is not asked for again: the general program goes on drawing it.
  std::string ignored;
  built_[f][r] = buildUiProgram(programs_[f][r],
                                shaders::uiFragment(static_cast<shaders::UiFill>(f), r), &ignored)
                     ? Build::Done
                     : Build::Failed;
}

// Call right after appending, with the vertex count from before. Only the last run can grow, which
// keeps item order: with before = 12 and 30 vertices now, a matching last run gains 18, otherwise
// a new run starts at 12.
void UiRenderer::add(Variant v, size_t before) {
  size_t added = vertices_.size() - before;
  if (added == 0) return;
  if (!runs_.empty() && runs_.back().variant == v)
    runs_.back().count += added;
  else
    runs_.push_back({v, before, added});
}

namespace {

bool solidOpaque(const UiQuad& q) {
  return q.texture == TextureKind::None && q.cornerRadius <= 0 && q.color.a >= 1;
}

}  // namespace

// Searches from the back, so the topmost covering quad wins. Rotated or partly filled quads are
// passed over. Check for items.size() before using the result as draw's `first`, which would then
// draw nothing.
size_t UiRenderer::lastCovering(const std::vector<UiItem>& items, int windowW, int windowH) {
  for (size_t i = items.size(); i-- > 0;) {
    if (items[i].kind != UiKind::Quad) continue;
    const UiQuad& q = items[i].quad;
    if (solidOpaque(q) && q.rotation == 0 && q.fill >= 1 && q.rect.x <= 0 && q.rect.y <= 0 &&
        q.rect.x + q.rect.w >= static_cast<float>(windowW) &&
        q.rect.y + q.rect.h >= static_cast<float>(windowH))
      return i;
  }
  return items.size();
}

uint32_t UiRenderer::texturesSampled(const std::vector<UiItem>& items, size_t first) {
  uint32_t layers = 0;
  for (size_t i = first; i < items.size(); ++i)
    if (items[i].kind == UiKind::Quad && items[i].quad.texture != TextureKind::None)
      layers |= TextureArray::layer(items[i].quad.texture);
  return layers;
}

void UiRenderer::draw(const std::vector<UiItem>& items, int windowW, int windowH,
                      RenderStats& stats, size_t first) {
  // A full atlas is emptied and the frame's texts laid out again, once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Vertices of a first pass point at places in the atlas that has since been emptied, so none
    // may be kept.
    vertices_.clear();
    runs_.clear();
    bool overflow = false;
    for (size_t i = first; i < items.size(); ++i) {
      const UiItem& item = items[i];
      size_t before = vertices_.size();
      if (item.kind == UiKind::Quad) {
        const UiQuad& q = item.quad;
        appendUiQuad(vertices_, q);
        add({q.texture == TextureKind::None ? shaders::UiFill::Solid : shaders::UiFill::Textured,
             q.cornerRadius > 0, solidOpaque(q)},
            before);
      } else {
        if (!appendText(vertices_, item.text)) overflow = true;
        add({shaders::UiFill::Text, false}, before);
      }
    }
    if (!overflow) break;
    atlas_.clear();
  }
  stats.cachedTexts = atlas_.cachedCount();
  submit(windowW, windowH, false, stats);
}

void UiRenderer::drawAdditive(const std::vector<UiQuad>& sprites, int windowW, int windowH,
                              RenderStats& stats) {
  vertices_.clear();
  runs_.clear();
  for (const UiQuad& q : sprites) {
    size_t before = vertices_.size();
    appendUiQuad(vertices_, q);
    // The same variant for every sprite, so the list becomes a single run.
    add({shaders::UiFill::Textured, false}, before);
  }
  submit(windowW, windowH, true, stats);
}

void UiRenderer::submit(int windowW, int windowH, bool additive, RenderStats& stats) {
  if (vertices_.empty()) return;
  atlas_.bind(GL_TEXTURE1);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Additive adds to what is there, normal blending mixes: 0.8 at alpha 0.5 over 0.2 gives 0.6 or
  // 0.5. Both leave the target's alpha as it was.
  if (additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex));
  // Fresh storage first, so the driver need not wait for earlier draws still reading the old
  // contents.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  // Every frame after the first builds one more specialised program.
  if (firstFrameDrawn_) buildOneSpecialised();
  firstFrameDrawn_ = true;
  bool blending = true;
  const GlProgram* current = nullptr;
  for (const Run& r : runs_) {
    const GlProgram* p = specialised(r.variant);
    // The general program draws opaque quads blended too (alpha 1 blends to the same pixels),
    // so that it needs one blend state only.
    const bool opaque = r.variant.opaque && p;
    // Equal means the state is wrong for this run: opaque while blending is on, or not opaque
    // while it is off. Additive runs keep blending on throughout.
    if (!additive && opaque == blending) {
      blending = !opaque;
      blending ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    }
    if (!p) {
      if (current != &general_) {
        general_.use();
        glUniform2f(generalScreen_, static_cast<float>(windowW), static_cast<float>(windowH));
      }
      // Set for each run, since neighbouring runs can share the general program yet differ in fill
      // or corners.
      glUniform1i(generalFill_, static_cast<int>(r.variant.fill));
      glUniform1i(generalRounded_, r.variant.rounded ? 1 : 0);
      p = &general_;
    } else if (p != current) {
      p->use();
      glUniform2f(p->uniform("uScreen"), static_cast<float>(windowW), static_cast<float>(windowH));
    }
    current = p;
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
    ++stats.drawCalls;
  }
  stats.triangles += vertices_.size() / 3;
  glBindVertexArray(0);
  // Leaves blending off and depth test and culling on, whatever they were before.
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace ks::render
