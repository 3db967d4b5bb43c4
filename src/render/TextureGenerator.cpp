/*
 * Computes each texture's pixels from formulas alone and keeps no state between calls, so the
 * result depends only on the kind and TextureArray::prepare() can run it on another thread.
 * generateTexture() walks the texels, pixel() works out a float colour for each, and toByte()
 * narrows it to 8 bits. Surface grain starts as hash01() values, which valueNoise() smooths and
 * grain() layers.
 */
#include "render/TextureGenerator.h"

#include <algorithm>
#include <cmath>

namespace ks::render {
namespace {

constexpr int N = kTextureSize;

struct Rgba {
  float r, g, b, a;
};

// Integer hash to [0, 1): repeatable grain without a random generator.
float hash01(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // Only 24 bits are kept because a float holds them exactly: the largest result, 16777215 /
  // 16777216, stays below 1 instead of rounding up to it.
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// Smooth value noise that tiles every `period` pixels.
float valueNoise(float x, float y, int period, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int ix, int iy) {
    // Lattice corners wrap at the period, so the far edge blends into the near one. The second
    // modulo handles negatives: with period 16, corner -1 gives -1, then 15.
    return hash01(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
  };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

// Two octaves of tiling noise over the texture, 0..1.
float grain(int x, int y, int cells, int seed) {
  // With 16 cells over 128 pixels, s is 0.125 cells per pixel. The second octave scales position
  // and period by 4 together, so it still wraps exactly at the tile's edge; the weights add up to
  // 1.
  float s = static_cast<float>(cells) / N;
  return 0.65f * valueNoise(x * s, y * s, cells, seed) +
         0.35f * valueNoise(x * s * 4, y * s * 4, cells * 4, seed + 1);
}

Rgba shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Rgba pixel(TextureKind kind, int x, int y) {
  // Texel centre in 0..1.
  float u = (x + 0.5f) / N, v = (y + 0.5f) / N;
  switch (kind) {
    case TextureKind::None:
    case TextureKind::Count:
      return {1, 1, 1, 1};
    case TextureKind::Asphalt: {
      float g = grain(x, y, 16, 7), speck = hash01(x, y, 3) > 0.93f ? 0.12f : 0;
      float k = 0.85f + 0.25f * g + speck;
      return shade({0.36f, 0.37f, 0.39f, 1}, k);
    }
    case TextureKind::Grass: {
      float g = grain(x, y, 8, 11), blade = hash01(x, y, 5);
      float k = 0.8f + 0.3f * g + 0.12f * blade;
      return {0.28f * k, 0.55f * k, 0.22f * k, 1};
    }
    case TextureKind::Stripes: {
      // Two diagonal bands per tile so it repeats seamlessly.
      float d = std::fmod(u + v, 0.5f);
      // One tile further adds 1 to u + v, which is two whole periods of 0.5. At u = 0.3, v = 0.1
      // the sum 0.4 falls in the pale half.
      return d < 0.25f ? Rgba{1.0f, 0.45f, 0.05f, 1} : Rgba{0.97f, 0.97f, 0.95f, 1};
    }
    case TextureKind::Checker: {
      bool odd = ((x * 4 / N) + (y * 4 / N)) % 2 == 1;
      return odd ? Rgba{0.08f, 0.08f, 0.08f, 1} : Rgba{0.95f, 0.95f, 0.95f, 1};
    }
    case TextureKind::Lines: {
      // A border line 1/16 of the tile wide: a bay outline when stretched over the bay.
      float e = 1.0f / 16;
      bool on = u < e || u > 1 - e || v < e || v > 1 - e;
      // RGB stays white even where alpha is 0, so averaging neighbouring texels for filtering or
      // mip levels changes only the alpha.
      return {1, 1, 1, on ? 1.0f : 0.0f};
    }
    case TextureKind::Shadow: {
      // A rounded square (a superellipse), solid to 55 % of the way out, then fading smoothly.
      float x4 = std::pow(std::fabs(u - 0.5f) * 2, 4.0f),
            y4 = std::pow(std::fabs(v - 0.5f) * 2, 4.0f);
      // r is 0 at the centre, 1 at the middle of an edge and above 1 in the corners, where the
      // clamp gives 0. Halfway through the fade, r = 0.775 gives t = 0.5 and alpha 0.5.
      float r = std::pow(x4 + y4, 0.25f);
      float t = std::clamp((1 - r) / 0.45f, 0.0f, 1.0f);
      return {1, 1, 1, t * t * (3 - 2 * t)};
    }
    case TextureKind::Dashes: {
      bool on = std::fabs(u - 0.5f) < 0.06f && v > 0.2f && v < 0.8f;
      return {1, 1, 1, on ? 1.0f : 0.0f};
    }
    case TextureKind::Arrow: {
      // Shaft from v = 0.12 to 0.55, head from 0.55 to 0.9, pointing to +V.
      float cx = std::fabs(u - 0.5f);
      bool shaft = v > 0.12f && v < 0.56f && cx < 0.12f;
      bool head = v >= 0.55f && v < 0.9f && cx < (0.9f - v) * 0.9f;
      return {1.0f, 0.85f, 0.1f, shaft || head ? 1.0f : 0.0f};
    }
    case TextureKind::Concrete: {
      float g = grain(x, y, 8, 21);
      bool seam = x % (N / 2) == 0 || y % (N / 2) == 0;
      float k = (0.9f + 0.15f * g) * (seam ? 0.75f : 1.0f);
      return shade({0.68f, 0.67f, 0.64f, 1}, k);
    }
    case TextureKind::Brick: {
      const int rows = 8, bw = N / 4;
      int row = y / (N / rows);
      int off = (row % 2) * (bw / 2);
      // Rows are 16 pixels high and bricks 32 wide, odd rows shifted by 16; the first two pixels
      // in each direction are mortar.
      bool mortar = y % (N / rows) < 2 || (x + off) % bw < 2;
      if (mortar) return {0.78f, 0.76f, 0.72f, 1};
      float k = 0.85f + 0.25f * hash01((x + off) / bw, row, 9) + 0.08f * grain(x, y, 16, 4);
      return shade({0.62f, 0.27f, 0.18f, 1}, k);
    }
    case TextureKind::Target: {
      // fmod keeps the sign of its first operand, so 1 is added to stay positive: u = 0.1, v = 0.3
      // gives 0.8, then 0.05, the blue half.
      float d = std::fmod(u - v + 1.0f, 0.25f);
      return d < 0.125f ? Rgba{0.1f, 0.55f, 1.0f, 1} : Rgba{0.2f, 0.95f, 0.95f, 1};
    }
    case TextureKind::Glow: {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
      float a = std::clamp(1 - r, 0.0f, 1.0f);
      return {1, 1, 1, a * a};
    }
    case TextureKind::Ring: {
      float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
      float a = std::clamp(1 - std::fabs(r - 0.8f) / 0.1f, 0.0f, 1.0f);
      return {1, 1, 1, a};
    }
    case TextureKind::Windows: {
      int cx = x % (N / 4), cy = y % (N / 4);
      bool glass = cx > 6 && cx < N / 4 - 6 && cy > 8 && cy < N / 4 - 4;
      if (!glass) return shade({0.8f, 0.78f, 0.72f, 1}, 0.95f + 0.1f * grain(x, y, 8, 2));
      // Hashing the window's index instead of the pixel's gives a whole pane one state, lit or
      // dark.
      float lit = hash01(x / (N / 4), y / (N / 4), 17);
      return lit > 0.6f ? Rgba{0.95f, 0.85f, 0.55f, 1} : Rgba{0.25f, 0.35f, 0.45f, 1};
    }
  }
  return {1, 1, 1, 1};
}

uint8_t toByte(float c) {
  // Clamping before the cast makes an out-of-range colour saturate instead of wrapping; 0.5
  // becomes 128.
  return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
}

}  // namespace

std::vector<uint8_t> generateTexture(TextureKind kind) {
  std::vector<uint8_t> px(static_cast<size_t>(N) * N * 4);
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      Rgba c = pixel(kind, x, y);
      size_t i = (static_cast<size_t>(y) * N + x) * 4;
      px[i] = toByte(c.r);
      px[i + 1] = toByte(c.g);
      px[i + 2] = toByte(c.b);
      px[i + 3] = toByte(c.a);
    }
  }
  return px;
}

}  // namespace ks::render
