#pragma once
// The sky: a dome whose gradient is worked out per vertex, with the sun (or moon) and stars
// as sprites, all drawn at the far plane after opaque geometry so only uncovered pixels are
// shaded.
#include <string>
#include <vector>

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

/// The sky colour seen along a direction (without sun and stars).
Color skyColorAlong(const SkyColors& colors, const Vec3& direction);

/// The colours actually drawn: fog pulls the horizon and ground towards the fog colour so
/// distant geometry melts into the sky.
SkyColors hazedSky(const SkyColors& colors, const Fog& fog);

/// Directions of the dome's vertices, ring by ring from straight down to straight up; rings
/// crowd near the horizon where the gradient changes fastest.
std::vector<Vec3> skyDomeDirections(int& rings, int& segments);

class SkyRenderer {
 public:
  SkyRenderer() = default;
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  bool init(std::string* error);
  /// Draws with depth test LEQUAL at depth 1: only where no geometry was drawn. The texture
  /// array must be bound to unit 0.
  void draw(const DrawList& list, const Camera& camera, const CameraMatrices& m,
            RenderStats& stats);

 private:
  struct DomeVertex {
    Vec3 dir;
    float r, g, b;
  };
  struct SpriteVertex {
    Vec3 dir;
    float cx, cy;
    Color color;
    float halfSize, layer;
  };
  void addSprite(const Vec3& dir, float halfSize, const Color& c, float layer);

  GlProgram dome_, sprites_;
  GLuint domeVao_ = 0, domeVbo_ = 0, domeIbo_ = 0;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  GLsizei domeIndexCount_ = 0;
  std::vector<Vec3> domeDirs_;
  std::vector<Vec3> stars_;
  std::vector<DomeVertex> domeVerts_;
  std::vector<SpriteVertex> spriteVerts_;
};

}  // namespace ks::render
