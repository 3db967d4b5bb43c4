#include "render/SkyRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/Shaders.h"
#include "render/SkyPalette.h"

namespace ks::render {
namespace {

Color mixColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

CornerRays cornerRays(const Camera& c, float aspect) {
  Vec3 f = c.rotation.forward(), u = c.rotation.up();
  Vec3 r = normalize(cross(f, u));  // screen right, as the view matrix has it
  CornerRays rays;
  if (c.orthographic) {
    for (Vec3& v : rays.ray) v = f;
    return rays;
  }
  float ty = std::tan(std::clamp(c.fovY, 1.0f, 179.0f) * kDegToRad * 0.5f), tx = ty * aspect;
  const float sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) rays.ray[i] = f + r * (sx[i] * tx) + u * (sy[i] * ty);
  return rays;
}

Color skyColorAlong(const SkyColors& s, const Vec3& direction) {
  Vec3 d = normalize(direction);
  if (d.y > 0) return mixColor(s.horizon, s.zenith, std::sqrt(d.y));
  return mixColor(s.horizon, s.ground, std::min(-d.y * 5.0f, 1.0f));
}

SkyColors hazedSky(const SkyColors& colors, const Fog& fog) {
  SkyColors s = colors;
  if (fog.mode == FogMode::Off) return s;
  s.horizon = mixColor(s.horizon, fog.color, 0.5f);
  s.ground = mixColor(s.ground, fog.color, 0.7f);
  return s;
}

SkyRenderer::~SkyRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SkyRenderer::init(std::string* error) {
  if (!program_.build(shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

void SkyRenderer::draw(const DrawList& list, const Camera& camera, const CameraMatrices& m,
                       RenderStats& stats) {
  SkyColors s = hazedSky(skyColors(list.sky), list.fog);
  program_.use();
  CornerRays rays = cornerRays(camera, m.aspect);
  glUniform3fv(program_.uniform("uCorners"), 4, &rays.ray[0].x);
  auto set = [&](const char* name, const Color& c) {
    glUniform3f(program_.uniform(name), c.r, c.g, c.b);
  };
  set("uZenith", s.zenith);
  set("uHorizon", s.horizon);
  set("uGround", s.ground);
  set("uSunColor", s.sun);
  Vec3 toSun = normalize(-list.light.direction);
  glUniform3f(program_.uniform("uToSun"), toSun.x, toSun.y, toSun.z);
  glUniform2f(program_.uniform("uSunStars"), std::max(0.0f, s.sunSize), std::max(0.0f, s.stars));
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats.drawCalls;
  stats.triangles += 2;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace ks::render
