/*
 * Derives a camera's pixel viewport and its view and projection matrices, and takes points to clip
 * space. The viewport comes first in cameraMatrices(), since the aspect ratio is taken from its
 * rounded pixel size.
 */
#include "render/CameraMatrices.h"

#include <algorithm>
#include <cmath>

namespace ks::render {

Mat4 orthographic(float halfWidth, float halfHeight, float zNear, float zFar) {
  Mat4 r;
  r.at(0, 0) = 1.0f / halfWidth;
  r.at(1, 1) = 1.0f / halfHeight;
  // Maps view depth -zNear to -1 and -zFar to 1: with planes at 1 and 3, z = -3 gives 3 - 2 = 1.
  r.at(2, 2) = -2.0f / (zFar - zNear);
  r.at(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

PixelViewport viewportPixels(const Rect& f, int windowW, int windowH) {
  PixelViewport v;
  v.x = static_cast<int>(std::lround(f.x * windowW));
  // At least one pixel each way, which keeps the aspect ratio from dividing by zero.
  v.w = std::max(1, static_cast<int>(std::lround(f.w * windowW)));
  v.h = std::max(1, static_cast<int>(std::lround(f.h * windowH)));
  // Fractions count from the top; GL counts from the bottom.
  v.y = windowH - static_cast<int>(std::lround(f.y * windowH)) - v.h;
  return v;
}

CameraMatrices cameraMatrices(const Camera& c, int windowW, int windowH) {
  CameraMatrices m;
  m.viewport = viewportPixels(c.viewport, windowW, windowH);
  m.aspect = static_cast<float>(m.viewport.w) / static_cast<float>(m.viewport.h);
  m.view = Mat4::view(c.eye, c.rotation);
  // Keeps the depth range from collapsing to zero, even when both planes are given as 0.
  float zNear = std::max(1e-3f, c.zNear), zFar = std::max(zNear * 2, c.zFar);
  m.projection = c.orthographic
                     ? orthographic(c.orthoHalfHeight * m.aspect, c.orthoHalfHeight, zNear, zFar)
                     : Mat4::perspective(std::clamp(c.fovY, 1.0f, 179.0f), m.aspect, zNear, zFar);
  m.viewProjection = m.projection * m.view;
  return m;
}

// The result is not divided by w.
ClipPoint project(const Mat4& vp, const Vec3& p) {
  return {vp.at(0, 0) * p.x + vp.at(0, 1) * p.y + vp.at(0, 2) * p.z + vp.at(0, 3),
          vp.at(1, 0) * p.x + vp.at(1, 1) * p.y + vp.at(1, 2) * p.z + vp.at(1, 3),
          vp.at(2, 0) * p.x + vp.at(2, 1) * p.y + vp.at(2, 2) * p.z + vp.at(2, 3),
          vp.at(3, 0) * p.x + vp.at(3, 1) * p.y + vp.at(3, 2) * p.z + vp.at(3, 3)};
}

}  // namespace ks::render
