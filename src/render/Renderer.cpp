/*
 * Turns a DrawList into a finished back buffer: a clear, then for each camera the opaque meshes,
 * sky, blended meshes and flares, and last the UI over everything. Start-up has two halves: init()
 * makes the UI side and must succeed before draw() does anything, while the 3D side waits for
 * prepareScene(). With a render scale below 1 the cameras share one offscreen framebuffer, which
 * is stretched over the window before the UI is drawn. clearOnly() opens each drawn frame, so the
 * counters in stats_ restart there and the sub-renderers add to them.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "render/CameraMatrices.h"
#include "render/FlareLayout.h"
#include "render/Gl.h"
#include "render/SceneRenderer.h"
#include "render/SkyRenderer.h"
#include "render/TextureArray.h"
#include "render/UiRenderer.h"

namespace ks::render {

Renderer::Renderer() = default;
Renderer::~Renderer() { dropSceneTarget(); }

// NaN is tested first because clamp would hand it back. A scale of 0.1 becomes 0.25 and 3 becomes
// 1.
void Renderer::setRenderScale(float scale) {
  renderScale_ = std::isnan(scale) ? 1.0f : std::clamp(scale, kMinRenderScale, 1.0f);
}

void Renderer::dropSceneTarget() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColor_) glDeleteTextures(1, &sceneColor_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
  sceneW_ = sceneH_ = 0;
}

// Leaves framebuffer 0 bound when it creates anything, so the caller binds the target itself. A
// refusal holds for later sizes too, as the flag is tested before the size.
bool Renderer::sceneTarget(int w, int h) {
  if (sceneTargetFailed_) return false;
  if (sceneFbo_ && sceneW_ == w && sceneH_ == h) return true;
  dropSceneTarget();
  glGenTextures(1, &sceneColor_);
  glBindTexture(GL_TEXTURE_2D, sceneColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    dropSceneTarget();
    sceneTargetFailed_ = true;  // asked once: the driver will not change its mind
    return false;
  }
  sceneW_ = w;
  sceneH_ = h;
  return true;
}

void Renderer::setModels(const ModelLibrary* models) {
  models_ = models;
  if (scene_) scene_->setModels(models);
}

bool Renderer::init(std::string* error) {
  if (ready_) return true;
  ui_ = std::make_unique<UiRenderer>();
  textures_ = std::make_unique<TextureArray>();
  if (!ui_->init(error)) return false;
  ready_ = true;
  return true;
}

// Both parts are built in locals and moved in together, so scene_ is set exactly when sky_ is. A
// failure is remembered by sceneError_ being non-empty, hence the substitute text for an empty
// reason: without it each frame with cameras would compile again.
bool Renderer::prepareScene(std::string* error) {
  if (sceneReady_) return true;
  if (!sceneError_.empty()) {
    if (error) *error = sceneError_;
    return false;
  }
  auto scene = std::make_unique<SceneRenderer>();
  auto sky = std::make_unique<SkyRenderer>();
  std::string why;
  if (!scene->init(&why) || !sky->init(&why)) {
    sceneError_ = why.empty() ? "the 3D shaders did not build" : why;
    if (error) *error = sceneError_;
    return false;
  }
  scene->setModels(models_);
  scene_ = std::move(scene);
  sky_ = std::move(sky);
  sceneReady_ = true;
  return true;
}

void Renderer::afterFirstFrame() {
  if (textures_ && !textures_->complete()) TextureArray::prepare();
  prepareScene(nullptr);
  if (ui_) ui_->atlas().grow();
}

// A frame of plain quads asks for no layers and so leaves the texture array unmade; once it exists
// it is bound even when no layers are asked for.
void Renderer::bindTextures(uint32_t layers) {
  if (!textures_->created() && !layers) return;
  textures_->ensure(layers);
  textures_->bind(GL_TEXTURE0);
}

void Renderer::clearOnly(const Color& c, int w, int h) {
  stats_.beginFrame();
  glViewport(0, 0, w, h);
  // glClear obeys the scissor test and the depth mask, so state left by an earlier draw could
  // otherwise keep part of the window or the depth buffer uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const DrawList& list, int windowW, int windowH) {
  if (!ready_ || windowW <= 0 || windowH <= 0) return;
  // Nothing drawn before an opaque quad over the whole window shows: not the 3D scene (its
  // cameras are left out) and not the UI before it. The quad itself is a clear to its colour:
  // the same pixels, and a software driver clears a window in a fraction of the time it takes
  // to shade it.
  if (size_t covering = UiRenderer::lastCovering(list.ui, windowW, windowH);
      covering < list.ui.size()) {
    clearOnly(list.ui[covering].quad.color, windowW, windowH);
    bindTextures(UiRenderer::texturesSampled(list.ui, covering + 1));
    ui_->draw(list.ui, windowW, windowH, stats_, covering + 1);
    return;
  }
  clearOnly({0, 0, 0, 1}, windowW, windowH);
  // Without cameras nothing 3D is drawn (or made: the 3D side is made when a frame first has
  // cameras, unless prepareScene() came first).
  if (list.cameras.empty() || !prepareScene(nullptr)) {
    bindTextures(UiRenderer::texturesSampled(list.ui));
    ui_->draw(list.ui, windowW, windowH, stats_);
    return;
  }
  // Below full scale the cameras draw into the smaller offscreen image; w x h is what they
  // draw into either way.
  int w = windowW, h = windowH;
  bool offscreen = false;
  if (renderScale_ < 1 && !list.cameras.empty()) {
    // Rounding can reach 0 in a tiny window (1 pixel at 0.25), and a target needs at least 1 pixel
    // a side. 1280 x 720 at 0.5 gives 640 x 360.
    int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * renderScale_)));
    int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * renderScale_)));
    if (sceneTarget(sw, sh)) {
      offscreen = true;
      w = sw;
      h = sh;
      glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
      glViewport(0, 0, w, h);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  bindTextures(TextureArray::kAllLayers);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // the view mirrors: see Mat4::view
  scene_->prepareStatic(list, stats_);

  for (const Camera& cam : list.cameras) {
    CameraMatrices m = cameraMatrices(cam, w, h);
    const PixelViewport& v = m.viewport;
    glViewport(v.x, v.y, v.w, v.h);
    // The viewport does not limit glClear; the scissor does, and keeps this camera's clear off the
    // pictures of cameras drawn before it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(v.x, v.y, v.w, v.h);
    switch (cam.clear) {
      case CameraClear::Sky:
      case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::SolidColor:
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      case CameraClear::Nothing:
        break;
    }
    scene_->setFrame(list, cam, m);
    scene_->drawOpaque(list, stats_);
    // The sky after opaque geometry: it only shades the pixels left uncovered.
    if (cam.clear == CameraClear::Sky) sky_->draw(list, cam, m, stats_);
    // Blended items write no depth, so a sky drawn after them would paint over those with nothing
    // opaque behind.
    scene_->drawBlended(list, cam, stats_);
    if (!list.flares.empty()) {
      std::vector<UiQuad> sprites = flareSprites(list.flares, m, h);
      // Flare sprites are placed in pixels of the whole target, so the camera's viewport and
      // scissor are lifted first.
      glDisable(GL_SCISSOR_TEST);
      glViewport(0, 0, w, h);
      ui_->drawAdditive(sprites, w, h, stats_);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  if (offscreen) {
    // Blits obey the scissor test too, which each camera has switched off by now.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, windowW, windowH);
  ui_->draw(list.ui, windowW, windowH, stats_);
}

bool Renderer::uiSpecialised() const { return ui_ && ui_->allSpecialised(); }

std::vector<uint8_t> Renderer::readPixels(int w, int h) const {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  if (w <= 0 || h <= 0) return px;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom up.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inward; with an odd height the middle row stays: 5 rows swap 0 with
  // 4 and 1 with 3.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  // Forces full opacity, so the saved image does not depend on the alpha that drawing left behind.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

std::string Renderer::warnings() const {
  std::string font = ui_ ? ui_->atlas().fontError() : std::string();
  if (sceneError_.empty()) return font;
  return font.empty() ? "no 3D drawing: " + sceneError_ : font + "; no 3D drawing: " + sceneError_;
}

}  // namespace ks::render
