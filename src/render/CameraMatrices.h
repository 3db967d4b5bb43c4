#pragma once
// View and projection of a DrawList camera for a window size.
#include "render/DrawList.h"

namespace ks::render {

/// Viewport in GL pixels (origin bottom left).
struct PixelViewport {
  int x = 0, y = 0, w = 1, h = 1;
};

struct CameraMatrices {
  Mat4 view, projection, viewProjection;
  PixelViewport viewport;
  float aspect = 1;
};

/// Orthographic projection (GL clip space, -1..1 depth).
Mat4 orthographic(float halfWidth, float halfHeight, float zNear, float zFar);

/// The camera's viewport in pixels of a window; always at least one pixel.
PixelViewport viewportPixels(const Rect& fraction, int windowW, int windowH);

CameraMatrices cameraMatrices(const Camera& camera, int windowW, int windowH);

/// Clip-space position of a world point (x, y, z, w).
struct ClipPoint {
  float x, y, z, w;
};
ClipPoint project(const Mat4& viewProjection, const Vec3& p);

}  // namespace ks::render
