#include "render/Renderer.h"

#include "render/CameraMatrices.h"
#include "render/FlareLayout.h"
#include "render/Gl.h"
#include "render/SceneRenderer.h"
#include "render/SkyRenderer.h"
#include "render/TextureArray.h"
#include "render/UiRenderer.h"

namespace ks::render {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::setModels(const ModelLibrary* models) {
  if (scene_) scene_->setModels(models);
}

bool Renderer::init(std::string* error) {
  if (ready_) return true;
  scene_ = std::make_unique<SceneRenderer>();
  sky_ = std::make_unique<SkyRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  textures_ = std::make_unique<TextureArray>();
  if (!scene_->init(error) || !sky_->init(error) || !ui_->init(error)) return false;
  textures_->create();
  ready_ = true;
  return true;
}

void Renderer::clearOnly(const Color& c, int w, int h) {
  stats_.beginFrame();
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::draw(const DrawList& list, int w, int h) {
  if (!ready_ || w <= 0 || h <= 0) return;
  clearOnly({0, 0, 0, 1}, w, h);
  textures_->bind(GL_TEXTURE0);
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
    scene_->drawBlended(list, cam, stats_);
    if (!list.flares.empty()) {
      std::vector<UiQuad> sprites = flareSprites(list.flares, m, h);
      glDisable(GL_SCISSOR_TEST);
      glViewport(0, 0, w, h);
      ui_->drawAdditive(sprites, w, h, stats_);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, w, h);
  ui_->draw(list.ui, w, h, stats_);
}

std::vector<uint8_t> Renderer::readPixels(int w, int h) const {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  if (w <= 0 || h <= 0) return px;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // GL rows run bottom up.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = px.data() + static_cast<size_t>(y) * row;
    uint8_t* b = px.data() + static_cast<size_t>(h - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return px;
}

std::string Renderer::warnings() const { return ui_ ? ui_->atlas().fontError() : std::string(); }

}  // namespace ks::render
