#pragma once
// Pixel-space vertices of UI quads, texts and sprites (CPU side, six vertices per quad).
#include <vector>

#include "render/DrawList.h"

namespace ks::render {

/// One UI vertex (18 floats) as the UI shader reads it.
struct UiVertex {
  float x, y;    ///< window pixels
  float u, v;    ///< texture coordinates
  float lx, ly;  ///< position in the whole quad, 0..1 from its top left
  Color color;
  float unused0;
  float layer;  ///< texture array layer
  float unused1, unused2;
  float cornerRadius;   ///< pixels
  float width, height;  ///< the whole quad in pixels
  float unused3;
};
static_assert(sizeof(UiVertex) == 18 * sizeof(float));

/// Corners of the visible part of a radial fill in the quad's own 0..1 coordinates (y down),
/// as a fan around the centre: the centre first, then the rim from the top clockwise (or
/// anticlockwise when reversed) to the fill's angle.
std::vector<Vec2> radialFillFan(float fill, bool reversed);

/// Appends a UI quad as triangles: horizontal and vertical fills trim it, a radial fill is
/// the fan of the part shown; the shader rounds the corners. Nothing is added when nothing
/// would show.
void appendUiQuad(std::vector<UiVertex>& out, const UiQuad& q);

/// Where a text image of w x h pixels sits in its rect, on whole pixels.
Rect placeText(const Rect& rect, float w, float h, HAlign align, VAlign valign);

/// Appends a text image already in the atlas (atlas pixels ax, ay, aw, ah of an atlas of
/// atlasSize) at `where`.
void appendTextQuad(std::vector<UiVertex>& out, const Rect& where, int ax, int ay, int aw, int ah,
                    int atlasSize, const Color& color);

}  // namespace ks::render
