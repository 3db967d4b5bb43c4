#pragma once
// Pixel-space vertices of UI quads, texts and sprites (CPU side, six vertices per quad).
#include <vector>

#include "render/DrawList.h"

namespace ks::render {

/// One UI vertex (18 floats) as the UI shader reads it.
struct UiVertex {
  float x, y;          ///< window pixels
  float u, v;          ///< texture coordinates
  float lx, ly;        ///< position in the whole quad, 0..1 from its top left
  Color color;
  float mode;          ///< 0 texture array, 1 text atlas
  float layer;
  float radialFill;    ///< 0..1 for a radial fill; 2 for none
  float reversed;
  float cornerRadius;  ///< pixels
  float width, height; ///< the whole quad in pixels
  float pad;
};
static_assert(sizeof(UiVertex) == 18 * sizeof(float));

/// Appends a UI quad: the fill trims it for horizontal and vertical fills, the shader cuts
/// radial fills and rounds the corners. Nothing is added when nothing would show.
void appendUiQuad(std::vector<UiVertex>& out, const UiQuad& q);

/// Where a text image of w x h pixels sits in its rect, on whole pixels.
Rect placeText(const Rect& rect, float w, float h, HAlign align, VAlign valign);

/// Appends a text image already in the atlas (atlas pixels ax, ay, aw, ah of an atlas of
/// atlasSize) at `where`.
void appendTextQuad(std::vector<UiVertex>& out, const Rect& where, int ax, int ay, int aw, int ah,
                    int atlasSize, const Color& color);

}  // namespace ks::render
