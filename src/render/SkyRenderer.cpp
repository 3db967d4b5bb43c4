/*
 * Draws the sky as a coloured dome with sun, halo and stars added on top. init() builds both
 * programs, the dome's directions and indices, and the star directions, and must succeed before
 * draw() is called. Each draw() combines the palette colours with the fog, recolours every dome
 * vertex on the CPU and streams the result, then fills the sprite list and draws it with additive
 * blending. The free functions hold the geometry and colour maths and touch no GL state.
 */
#include "render/SkyRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/Shaders.h"
#include "render/SkyPalette.h"

namespace ks::render {
namespace {

Color mixColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// Elevations of the dome's rings, degrees.
constexpr float kRingElevations[] = {-90, -40, -15, -6, -2, 0,  1.5f, 4, 8,
                                     13,  20,  28,  38, 50, 64, 78,   90};
constexpr int kSegments = 24;

}  // namespace

CornerRays cornerRays(const Camera& c, float aspect) {
  Vec3 f = c.rotation.forward(), u = c.rotation.up();
  Vec3 r = c.rotation.right();  // screen right, as the view matrix has it
  CornerRays rays;
  if (c.orthographic) {
    for (Vec3& v : rays.ray) v = f;
    return rays;
  }
  // The rays are not normalised: each has length 1 along the forward axis, so scaling one by a
  // view depth lands on the plane at that depth.
  float ty = std::tan(std::clamp(c.fovY, 1.0f, 179.0f) * kDegToRad * 0.5f), tx = ty * aspect;
  const float sx[4] = {-1, 1, -1, 1}, sy[4] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) rays.ray[i] = f + r * (sx[i] * tx) + u * (sy[i] * ty);
  return rays;
}

Color skyColorAlong(const SkyColors& s, const Vec3& direction) {
  Vec3 d = normalize(direction);
  // The square root moves the change close to the horizon: at d.y = 0.25 the colour is already
  // halfway to the zenith. Below the horizon, the full ground colour is reached at d.y = -0.2,
  // about 11.5 degrees down.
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

std::vector<Vec3> skyDomeDirections(int& rings, int& segments) {
  rings = static_cast<int>(std::size(kRingElevations));
  segments = kSegments;
  std::vector<Vec3> dirs;
  dirs.reserve(static_cast<size_t>(rings) * (segments + 1));
  for (float elevation : kRingElevations) {
    float e = elevation * kDegToRad;
    // The first direction of a ring is repeated at its end, giving 25 per ring and 17 * 25 = 425
    // in all; the index building in init() relies on this stride.
    for (int i = 0; i <= segments; ++i) {
      float a = 2 * 3.14159265f * static_cast<float>(i) / segments;
      dirs.push_back({std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a)});
    }
  }
  return dirs;
}

SkyRenderer::~SkyRenderer() {
  GLuint buffers[] = {domeVbo_, domeIbo_, spriteVbo_};
  glDeleteBuffers(3, buffers);
  GLuint arrays[] = {domeVao_, spriteVao_};
  glDeleteVertexArrays(2, arrays);
}

bool SkyRenderer::init(std::string* error) {
  if (!dome_.build(shaders::skyVertex().c_str(), shaders::skyFragment().c_str(), error))
    return false;
  if (!sprites_.build(shaders::skySpriteVertex().c_str(), shaders::skySpriteFragment().c_str(),
                      error))
    return false;
  sprites_.use();
  glUniform1i(sprites_.uniform("uTextures"), 0);

  int rings = 0, segments = 0;
  domeDirs_ = skyDomeDirections(rings, segments);
  std::vector<uint32_t> indices;
  for (int j = 0; j + 1 < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      // a and b are neighbours on the lower ring, c and d the ones above them. 16 bands of 24
      // cells with two triangles each give 2304 indices.
      auto a = static_cast<uint32_t>(j * (segments + 1) + i), b = a + 1;
      auto c = static_cast<uint32_t>((j + 1) * (segments + 1) + i), d = c + 1;
      indices.insert(indices.end(), {a, b, d, a, d, c});
    }
  domeIndexCount_ = static_cast<GLsizei>(indices.size());
  auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
  glGenVertexArrays(1, &domeVao_);
  glGenBuffers(1, &domeVbo_);
  glGenBuffers(1, &domeIbo_);
  // The vertex array records the element buffer binding and, at each glVertexAttribPointer call,
  // the buffer then bound to GL_ARRAY_BUFFER, so both must be bound after it and before the
  // attributes are set.
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, domeIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto ds = static_cast<GLsizei>(sizeof(DomeVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ds, at(offsetof(DomeVertex, dir)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, ds, at(offsetof(DomeVertex, r)));

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  const auto ss = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss, at(offsetof(SpriteVertex, dir)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, at(offsetof(SpriteVertex, cx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ss, at(offsetof(SpriteVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, ss, at(offsetof(SpriteVertex, halfSize)));
  glBindVertexArray(0);

  // A fixed scatter of stars above the horizon.
  uint32_t h = 2166136261u;
  auto next = [&h] {
    h ^= h << 13;
    h ^= h >> 17;
    h ^= h << 5;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
  };
  while (stars_.size() < 300) {
    Vec3 d{next() * 2 - 1, next(), next() * 2 - 1};
    // Points outside the unit sphere are rejected so the normalised directions do not crowd
    // towards the cube's corners; the height limit also rules out a zero-length vector. The
    // constant seed gives the same stars on every run.
    if (length(d) > 1 || d.y < 0.08f) continue;
    stars_.push_back(normalize(d));
  }
  return true;
}

void SkyRenderer::addSprite(const Vec3& dir, float halfSize, const Color& c, float layer) {
  const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const auto& k : corners) spriteVerts_.push_back({dir, k[0], k[1], c, halfSize, layer});
}

void SkyRenderer::draw(const DrawList& list, const Camera& camera, const CameraMatrices& m,
                       RenderStats& stats) {
  SkyColors s = hazedSky(skyColors(list.sky), list.fog);
  // Rotation only: the sky stays put however far the camera drives.
  float fov = camera.orthographic ? 60.0f : std::clamp(camera.fovY, 1.0f, 179.0f);
  // The empty position leaves out the camera's translation. An orthographic camera would see a
  // single sky direction, hence the fixed 60 degree field of view used for it.
  Mat4 viewRotProj =
      Mat4::perspective(fov, m.aspect, 0.1f, 10.0f) * Mat4::view({}, camera.rotation);

  domeVerts_.clear();
  for (const Vec3& d : domeDirs_) {
    Color c = skyColorAlong(s, d);
    domeVerts_.push_back({d, c.r, c.g, c.b});
  }
  glDepthFunc(GL_LEQUAL);
  // The sky tests depth without writing it, and culling is off because the dome is seen from
  // inside. The end of draw() sets fixed values again, not whatever the caller had.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  dome_.use();
  glUniformMatrix4fv(dome_.uniform("uViewRotProj"), 1, GL_FALSE, viewRotProj.m);
  glBindVertexArray(domeVao_);
  glBindBuffer(GL_ARRAY_BUFFER, domeVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(domeVerts_.size() * sizeof(DomeVertex)),
               domeVerts_.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, domeIndexCount_, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += static_cast<size_t>(domeIndexCount_ / 3);

  spriteVerts_.clear();
  const float tanHalf = std::tan(fov * kDegToRad * 0.5f);
  if (s.sunSize > 0) {
    Vec3 toSun = normalize(-list.light.direction);
    // sunSize is 1 minus the cosine of the disc's angular radius: 0.0012 gives about 0.049
    // radians, or 2.8 degrees. Dividing the tangent by tanHalf measures it in half viewport
    // heights, 0.085 at a 60 degree field of view; the 1.2 cap stops the tangent running off near
    // a right angle.
    float angle = std::acos(std::clamp(1 - s.sunSize, -1.0f, 1.0f));
    float disc = std::tan(std::min(angle, 1.2f)) / tanHalf;
    addSprite(toSun, disc * 2.2f, s.sun, static_cast<float>(TextureKind::Glow));
    Color halo = s.sun;
    halo.a = 0.3f;
    addSprite(toSun, disc * 12, halo, static_cast<float>(TextureKind::Glow));
  }
  if (s.stars > 0) {
    const float px = 1.2f / (static_cast<float>(m.viewport.h) * 0.5f);  // 1.2 pixels
    // Stars dim towards the horizon: alpha is at full strength from d.y = 0.25 up and at 0.32 of
    // it at 0.08.
    for (const Vec3& d : stars_)
      addSprite(d, px, {1, 1, 1, std::clamp(s.stars, 0.0f, 1.0f) * std::min(1.0f, d.y * 4)},
                static_cast<float>(TextureKind::None));
  }
  if (!spriteVerts_.empty()) {
    glEnable(GL_BLEND);
    // Sprites add their light to the dome, so it must already be drawn; the second pair of factors
    // leaves the framebuffer's alpha untouched.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    sprites_.use();
    glUniformMatrix4fv(sprites_.uniform("uViewRotProj"), 1, GL_FALSE, viewRotProj.m);
    glUniform1f(sprites_.uniform("uAspect"), m.aspect);
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(spriteVerts_.size() * sizeof(SpriteVertex)),
                 spriteVerts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts_.size()));
    ++stats.drawCalls;
    stats.triangles += spriteVerts_.size() / 3;
    glDisable(GL_BLEND);
  }
  glBindVertexArray(0);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace ks::render
