#pragma once
// The sky gradient, sun or moon and stars, drawn at the far plane behind everything.
#include <string>

#include "render/CameraMatrices.h"
#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/RenderStats.h"

namespace ks::render {

/// View rays through the viewport corners: bottom left, bottom right, top left, top right.
struct CornerRays {
  Vec3 ray[4];
};
CornerRays cornerRays(const Camera& camera, float aspect);

/// The sky colour seen along a direction, as the sky shader computes it (without sun and
/// stars); used by tests and for clearing to a matching colour.
Color skyColorAlong(const SkyColors& colors, const Vec3& direction);

/// The colours actually drawn: fog pulls the horizon and ground towards the fog colour so
/// distant geometry melts into the sky.
SkyColors hazedSky(const SkyColors& colors, const Fog& fog);

class SkyRenderer {
 public:
  SkyRenderer() = default;
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  bool init(std::string* error);
  /// Draws with depth test LEQUAL at depth 1: only where no geometry was drawn.
  void draw(const DrawList& list, const Camera& camera, const CameraMatrices& m,
            RenderStats& stats);

 private:
  GlProgram program_;
  GLuint emptyVao_ = 0;
};

}  // namespace ks::render
