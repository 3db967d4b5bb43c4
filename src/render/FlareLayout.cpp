/*
 * Projects each flare with the camera's view-projection matrix, drops those too dim, behind the
 * camera or well off screen, and emits five UiQuads for each one left: a coloured glow, a small
 * white core and three ghosts. Sizes scale with viewport height and brightness. Nothing is kept
 * between calls, so the caller rebuilds the list when camera, window or flares change.
 */
#include "render/FlareLayout.h"

#include <algorithm>
#include <cmath>

namespace ks::render {
namespace {

UiQuad sprite(float x, float y, float size, Color c, float alpha, TextureKind tex) {
  UiQuad q;
  q.rect = {x - size * 0.5f, y - size * 0.5f, size, size};
  q.color = {c.r, c.g, c.b, std::clamp(alpha, 0.0f, 1.0f)};
  q.texture = tex;
  return q;
}

}  // namespace

std::vector<UiQuad> flareSprites(const std::vector<LensFlare>& flares, const CameraMatrices& m,
                                 int windowH) {
  std::vector<UiQuad> out;
  const PixelViewport& v = m.viewport;
  // The viewport counts y from the bottom, quads from the top: windowH 720, v.y 100 and v.h 500
  // give top 120.
  const float top = static_cast<float>(windowH - v.y - v.h);
  const float cx = static_cast<float>(v.x) + v.w * 0.5f, cy = top + v.h * 0.5f;
  for (const LensFlare& f : flares) {
    float b = std::clamp(f.brightness, 0.0f, 4.0f);
    if (b <= 0.001f) continue;
    ClipPoint c = project(m.viewProjection, f.position);
    if (c.w <= 1e-4f) continue;  // behind the camera
    float nx = c.x / c.w, ny = c.y / c.w;
    float edge = std::max(std::fabs(nx), std::fabs(ny));
    if (edge > 1.1f) continue;
    // Full strength up to edge 0.8, then linear to nothing at 1.1; edge 0.95 gives 0.5.
    float fade = std::clamp((1.1f - edge) / 0.3f, 0.0f, 1.0f);
    float px = static_cast<float>(v.x) + (nx * 0.5f + 0.5f) * v.w;
    float py = top + (0.5f - ny * 0.5f) * v.h;
    float h = static_cast<float>(v.h);
    float alpha = std::min(1.0f, b) * fade * f.color.a;
    out.push_back(sprite(px, py, h * 0.45f * b, f.color, alpha * 0.8f, TextureKind::Glow));
    out.push_back(sprite(px, py, h * 0.08f * b, {1, 1, 1, 1}, alpha, TextureKind::Glow));
    struct Ghost {
      float t, size, alpha;
      TextureKind tex;
    };
    const Ghost ghosts[] = {{0.55f, 0.06f, 0.35f, TextureKind::Glow},
                            {1.25f, 0.10f, 0.25f, TextureKind::Ring},
                            {1.7f, 0.16f, 0.18f, TextureKind::Glow}};
    for (const Ghost& g : ghosts) {
      // At t 0.5 a ghost sits on the centre, at t 1 it mirrors the light, and beyond that it lies
      // farther out.
      float gx = px + (cx - px) * g.t * 2, gy = py + (cy - py) * g.t * 2;
      out.push_back(sprite(gx, gy, h * g.size * b, f.color, alpha * g.alpha, g.tex));
    }
  }
  return out;
}

}  // namespace ks::render
