/*
 * Turns laid-out quads and text images into triangles for the UI shader. Shapes are worked out in
 * the quad's own 0..1 coordinates, y down, and a local vertex function then maps each corner to
 * window pixels and texture coordinates. A partial radial fill goes through radialFillFan(); other
 * quads become two triangles sharing a diagonal. Callers place a text image with placeText()
 * before handing its rect to appendTextQuad().
 */
#include "render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace ks::render {

std::vector<Vec2> radialFillFan(float fill, bool reversed) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  std::vector<Vec2> fan;
  if (fill <= 0) return fan;
  // Angle clockwise from the top; the rim point of the unit square in that direction.
  auto rim = [](float deg) {
    float a = deg * kDegToRad, dx = std::sin(a), dy = -std::cos(a);
    // Stretches the direction until its longer component is 0.5, which lands on the square's edge:
    // 45 degrees gives (1, 0), the top right corner.
    float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + dx * t, 0.5f + dy * t};
  };
  const float end = fill * 360;
  fan.push_back({0.5f, 0.5f});
  fan.push_back(rim(0));
  // Corners the fill has passed are added so that the outline follows the square. A fill of 0.25
  // ends at 90 degrees and gives the centre, (0.5, 0), (1, 0) and (1, 0.5).
  for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
    if (corner < end) fan.push_back(rim(corner));
  fan.push_back(rim(end));
  if (reversed)
    for (Vec2& p : fan) p.x = 1 - p.x;
  return fan;
}

void appendUiQuad(std::vector<UiVertex>& out, const UiQuad& q) {
  if (q.rect.w <= 0 || q.rect.h <= 0 || q.color.a <= 0) return;
  float fill = std::clamp(q.fill, 0.0f, 1.0f);
  if (fill <= 0) return;
  // Visible part of the quad in its own 0..1 coordinates (y down).
  float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  bool radial = false;
  switch (q.fillMethod) {
    case FillMethod::Horizontal:
      if (q.fillReversed)
        x0 = 1 - fill;
      else
        x1 = fill;
      break;
    case FillMethod::Vertical:
      if (q.fillReversed)
        y1 = fill;
      else
        y0 = 1 - fill;
      break;
    case FillMethod::Radial360:
      // A full radial fill needs no fan and is drawn as the plain quad.
      radial = fill < 1;
      break;
  }
  const float cx = q.rect.x + q.rect.w * 0.5f, cy = q.rect.y + q.rect.h * 0.5f;
  const float a = q.rotation * kDegToRad, cs = std::cos(a), sn = std::sin(a);
  // The early return above guarantees a positive size, so the clamp's upper bound is never below
  // its lower one.
  const float radius = std::clamp(q.cornerRadius, 0.0f, std::min(q.rect.w, q.rect.h) * 0.5f);
  auto vertex = [&](float lx, float ly) {
    float px = (lx - 0.5f) * q.rect.w, py = (ly - 0.5f) * q.rect.h;
    UiVertex v{};
    v.x = cx + px * cs - py * sn;
    v.y = cy + px * sn + py * cs;
    // Texture +V is up on screen.
    v.u = q.uvOffset.x + lx * q.uvScale.x;
    v.v = q.uvOffset.y + (1 - ly) * q.uvScale.y;
    // Local coordinates span the whole quad even when a fill trims it, so the texture is cropped
    // rather than squeezed and the rounding follows the full outline.
    v.lx = lx;
    v.ly = ly;
    v.color = q.color;
    v.layer = static_cast<float>(q.texture);
    v.cornerRadius = radius;
    v.width = q.rect.w;
    v.height = q.rect.h;
    return v;
  };
  if (radial) {
    std::vector<Vec2> fan = radialFillFan(fill, q.fillReversed);
    UiVertex centre = vertex(fan[0].x, fan[0].y);
    for (size_t i = 1; i + 1 < fan.size(); ++i)
      out.insert(out.end(),
                 {centre, vertex(fan[i].x, fan[i].y), vertex(fan[i + 1].x, fan[i + 1].y)});
    return;
  }
  UiVertex tl = vertex(x0, y0), tr = vertex(x1, y0), br = vertex(x1, y1), bl = vertex(x0, y1);
  out.insert(out.end(), {tl, bl, br, tl, br, tr});
}

Rect placeText(const Rect& r, float w, float h, HAlign align, VAlign valign) {
  float x = r.x, y = r.y;
  if (align == HAlign::Centre)
    x = r.x + (r.w - w) * 0.5f;
  else if (align == HAlign::Right)
    x = r.x + r.w - w;
  if (valign == VAlign::Centre)
    y = r.y + (r.h - h) * 0.5f;
  else if (valign == VAlign::Bottom)
    y = r.y + r.h - h;
  // Rounding keeps the image's pixels aligned with the window's: a text 31 wide centred in a rect
  // at x = 10, 100 wide, moves from 44.5 to 45. The size is left alone.
  return {std::round(x), std::round(y), w, h};
}

void appendTextQuad(std::vector<UiVertex>& out, const Rect& where, int ax, int ay, int aw, int ah,
                    int atlasSize, const Color& color) {
  if (aw <= 0 || ah <= 0 || color.a <= 0) return;
  // Converts atlas pixels to 0..1, so atlasSize must not be zero: ax = 64, aw = 32 in an atlas of
  // 256 spans u from 0.25 to 0.375. Unlike in appendUiQuad(), v is not flipped.
  const float s = 1.0f / static_cast<float>(atlasSize);
  auto vertex = [&](float lx, float ly) {
    UiVertex v{};
    v.x = where.x + lx * where.w;
    v.y = where.y + ly * where.h;
    v.u = (static_cast<float>(ax) + lx * static_cast<float>(aw)) * s;
    v.v = (static_cast<float>(ay) + ly * static_cast<float>(ah)) * s;
    v.lx = lx;
    v.ly = ly;
    v.color = color;
    v.width = where.w;
    v.height = where.h;
    return v;
  };
  UiVertex tl = vertex(0, 0), tr = vertex(1, 0), br = vertex(1, 1), bl = vertex(0, 1);
  out.insert(out.end(), {tl, bl, br, tl, br, tr});
}

}  // namespace ks::render
