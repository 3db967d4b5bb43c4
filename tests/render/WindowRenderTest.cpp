// Draws real frames in a window (a private Xvfb when no display is set) and checks pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "render/CameraMatrices.h"
#include "render/PngFile.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/SkyPalette.h"
#include "render/SkyRenderer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace ks::render {
namespace {

// The pixel positions written in the tests assume this size, so changing it means working them out
// again.
constexpr int kW = 640, kH = 360;

struct Rgb {
  int r, g, b;
};

// One display, window and renderer serve the whole suite, so the text cache, the merge count and
// the render scale carry over from test to test. A test that needs a clean start makes its own
// Renderer, and one that changes the render scale puts it back.
class WindowRenderTest : public ::testing::Test {
 protected:
  // Problems are stored rather than asserted here, and SetUp reports them for each test. Lacking
  // both a display and Xvfb is a reason to skip; a display, window or renderer that fails to start
  // is an error.
  static void SetUpTestSuite() {
    display_ = std::make_unique<VirtualDisplay>();
    std::string error;
    const char* d = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none.
    if ((!d || !*d) && !VirtualDisplay::xvfbInstalled()) {
      skipReason_ = "no DISPLAY and Xvfb is not installed";
      return;
    }
    if (!display_->ensure(&error)) {
      setupError_ = error;
      return;
    }
    window_ = std::make_unique<Window>();
    WindowOptions o;
    o.width = kW;
    o.height = kH;
    // A fixed size keeps the frame at kW x kH, which SetUp checks before each test.
    o.resizable = false;
    o.vsync = false;
    if (!window_->open(o, &error)) {
      setupError_ = error;
      return;
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(&error)) setupError_ = error;
  }
  // Takes things down in the reverse order of their making: the renderer draws into the window,
  // and the window lives on the display.
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
    display_.reset();
  }
  void SetUp() override {
    // Comes before the assertions because window_ is still null when the suite is skipped.
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(setupError_.empty()) << setupError_;
    ASSERT_EQ(window_->width(), kW);
    ASSERT_EQ(window_->height(), kH);
  }

  // Stands 12 behind and 4 above the origin and looks at (0, 1, 0), so that point lands in the
  // middle of the window.
  static Camera mainCamera() {
    Camera c;
    c.eye = {0, 4, -12};
    c.rotation = lookRotation(Vec3{0, 1, 0} - c.eye);
    c.fovY = 60;
    return c;
  }
  static MeshItem item(MeshKind k, Vec3 at, Vec3 size, Color color, bool isStatic = false) {
    MeshItem m;
    m.mesh = k;
    m.model = Mat4::trs(at, Quat{}, size);
    m.color = color;
    m.isStatic = isStatic;
    return m;
  }
  static DrawList baseScene() {
    DrawList d;
    d.cameras.push_back(mainCamera());
    d.sky.kind = SkyKind::Noon;
    MeshItem ground = item(MeshKind::Plane, {0, 0, 0}, {200, 1, 200}, {1, 1, 1, 1}, true);
    ground.texture = TextureKind::Asphalt;
    ground.worldUv = true;
    ground.uvScale = {0.25f, 0.25f};
    d.meshes.push_back(ground);
    // Taken once the static items are in the list. A test that adds or removes static items has to
    // compute it again before drawing; dynamic items do not affect it.
    d.staticVersion = staticContentHash(d.meshes);
    return d;
  }
  std::vector<uint8_t> frame(const DrawList& d) {
    renderer_->draw(d, kW, kH);
    // Read before the swap, as the back buffer's content is undefined after it.
    auto px = renderer_->readPixels(kW, kH);
    window_->swapBuffers();
    return px;
  }
  // Row 0 is the top of the window, as in UI rects. Alpha is dropped, and x and y are not checked
  // against the frame's size.
  static Rgb at(const std::vector<uint8_t>& px, int x, int y) {
    size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  static size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    // Frames of unequal size count as wholly different, so a failed or short read cannot pass for
    // a match.
    if (a.size() != b.size()) return std::max(a.size(), b.size());
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
  /// Window pixel of a world point seen by `cam`.
  static void toPixel(const Camera& cam, Vec3 p, int& x, int& y) {
    CameraMatrices m = cameraMatrices(cam, kW, kH);
    ClipPoint c = project(m.viewProjection, p);
    // Dividing by w gives -1..1 across the view, which is then mapped to 0..1 and to pixels. Clip
    // y points up while rows count down, hence the minus sign below. The point must be in front of
    // the camera, or the division gives a meaningless place.
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kW);
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kH);
  }

  static inline std::unique_ptr<VirtualDisplay> display_;
  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::string skipReason_, setupError_;
};

TEST_F(WindowRenderTest, ScreenshotShowsSkyBoxPanelAndText) {
  DrawList d = baseScene();
  d.meshes.push_back(item(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
  d.meshes.push_back(item(MeshKind::Cone, {4, 0.5f, 2}, {0.6f, 1, 0.6f}, {1, 0.5f, 0, 1}));
  UiQuad panel;
  panel.rect = {20, 20, 120, 40};
  panel.color = {0, 0, 1, 1};
  d.ui.push_back(panel);
  UiQuad back;
  back.rect = {200, 260, 260, 70};
  back.color = {0.1f, 0.1f, 0.1f, 1};
  d.ui.push_back(back);
  UiText text;
  text.text = "Kerbside";
  text.rect = back.rect;
  text.size = 44;
  text.bold = true;
  text.align = HAlign::Centre;
  d.ui.push_back(text);

  // frame() is not used here because it swaps, and the screenshot has to be read from the renderer
  // first.
  renderer_->draw(d, kW, kH);
  auto path = std::filesystem::temp_directory_path() / "kerbside_render_test.png";
  std::string error;
  ASSERT_TRUE(saveScreenshot(*renderer_, kW, kH, path.string(), &error)) << error;
  window_->swapBuffers();
  PngImage img;
  ASSERT_TRUE(readPng(path.string(), img, &error)) << error;
  std::filesystem::remove(path);
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  const auto& px = img.rgba;

  // Sky at the top matches the gradient along that pixel's view ray.
  Camera cam = mainCamera();
  CornerRays rays = cornerRays(cam, static_cast<float>(kW) / kH);
  // The mean of the two top corner rays goes through the middle of the top edge, where the sky
  // pixel is read.
  Vec3 topRay = (rays.ray[2] + rays.ray[3]) * 0.5f;
  // The expected colour takes the fog's haze into account, as the drawn sky does; without it the
  // two could differ near the horizon.
  Color want = skyColorAlong(hazedSky(skyColors(d.sky), d.fog), topRay);
  Rgb sky = at(px, kW / 2, 0);
  EXPECT_NEAR(sky.r, want.r * 255, 8);
  EXPECT_NEAR(sky.g, want.g * 255, 8);
  EXPECT_NEAR(sky.b, want.b * 255, 8);
  EXPECT_GT(sky.b, sky.r) << "a noon sky is blue";

  int bx, by;
  toPixel(cam, {0, 1, 0}, bx, by);
  Rgb box = at(px, bx, by);
  EXPECT_GT(box.r, 90);
  EXPECT_GT(box.r, box.g * 3) << "the red box is where the camera puts it";
  EXPECT_GT(box.r, box.b * 3);

  int gx, gy;
  // A spot on open ground to the left of the box, clear of both the box and the cone.
  toPixel(cam, {-6, 0, -3}, gx, gy);
  Rgb ground = at(px, gx, gy);
  EXPECT_NEAR(ground.r, ground.b, 25) << "asphalt is grey";
  EXPECT_LT(std::abs(ground.r - sky.r) + std::abs(ground.b - sky.b), 400);
  EXPECT_GT(std::abs(ground.b - sky.b), 30) << "ground differs from the sky";

  // The middle of the first panel: 20 + 120 / 2 and 20 + 40 / 2.
  Rgb blue = at(px, 80, 40);
  EXPECT_LE(blue.r, 2);
  EXPECT_LE(blue.g, 2);
  EXPECT_GE(blue.b, 253);

  int bright = 0, dark = 0;
  for (int y = 260; y < 330; ++y)
    for (int x = 200; x < 460; ++x) {
      Rgb p = at(px, x, y);
      // The panel's 0.1 comes out near 26 and counts as dark. The soft edges of letters fall
      // between the two limits and count as neither.
      if (p.r > 200 && p.g > 200 && p.b > 200) ++bright;
      if (p.r < 40 && p.g < 40 && p.b < 40) ++dark;
    }
  EXPECT_GT(bright, 400) << "text pixels";
  EXPECT_GT(dark, 4000) << "panel pixels around the text";
  // Centred: the text's left and right margins are about equal.
  int left = kW, right = 0;
  for (int y = 260; y < 330; ++y)
    for (int x = 200; x < 460; ++x)
      if (at(px, x, y).r > 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  // Compares the gap from the panel's left edge at 200 with the gap to its last column, 459. Six
  // pixels are allowed because letters do not fill their own advance evenly.
  EXPECT_NEAR(left - 200, 460 - 1 - right, 6);
}

TEST_F(WindowRenderTest, ThreeHundredStaticPiecesTakeFewDrawCallsAndMergeOnce) {
  DrawList d = baseScene();
  for (int i = 0; i < 300; ++i) {
    MeshItem m =
        item(static_cast<MeshKind>(i % 5), {float(i % 20) * 3 - 30, 0.5f, float(i / 20) * 3},
             {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, true);
    m.texture = static_cast<TextureKind>(i % 6);
    m.staticId = static_cast<uint32_t>(i + 1);
    d.meshes.push_back(m);
  }
  d.staticVersion = staticContentHash(d.meshes);
  // The count runs on through the suite, so the test measures from where it stands now.
  uint64_t merges = renderer_->stats().staticMerges;
  frame(d);
  EXPECT_EQ(renderer_->stats().staticMerges, merges + 1);
  // The 300 pieces and the ground plane of the base scene.
  EXPECT_EQ(renderer_->stats().staticItems, 301u);
  EXPECT_LT(renderer_->stats().drawCalls, 40);
  EXPECT_LE(renderer_->stats().drawCalls, 4) << "opaque batch, blended batch, sky";
  // Two more frames with the same staticVersion must draw from the batch already built.
  frame(d);
  frame(d);
  EXPECT_EQ(renderer_->stats().staticMerges, merges + 1)
      << "unchanged statics are not merged again";
  // Removing one piece and hashing again changes the version, which must cause exactly one more
  // merge.
  d.meshes.pop_back();
  d.staticVersion = staticContentHash(d.meshes);
  frame(d);
  EXPECT_EQ(renderer_->stats().staticMerges, merges + 2);
  EXPECT_EQ(renderer_->stats().staticItems, 300u);
}

TEST_F(WindowRenderTest, DynamicItemsOfOneMeshShareAnInstancedDraw) {
  DrawList d = baseScene();
  // With a plain clear no sky is drawn, which leaves the ground's batch and the boxes as the only
  // draws.
  d.cameras[0].clear = CameraClear::SolidColor;
  for (int i = 0; i < 50; ++i)
    d.meshes.push_back(item(MeshKind::Box, {float(i % 10) - 5, 0.5f, float(i / 10)},
                            {0.5f, 0.5f, 0.5f}, {0, 1, 0, 1}));
  frame(d);
  EXPECT_EQ(renderer_->stats().dynamicItems, 50u);
  EXPECT_EQ(renderer_->stats().drawCalls, 2) << "static batch and one instanced draw";
}

TEST_F(WindowRenderTest, RadialFillAndRoundedCorners) {
  // Without a camera nothing is drawn behind the quads, so places they leave open are expected to
  // be dark.
  DrawList d;  // UI only: no cameras
  UiQuad q;
  q.rect = {100, 100, 200, 200};
  q.color = {1, 1, 1, 1};
  q.fill = 0.25f;
  q.fillMethod = FillMethod::Radial360;
  d.ui.push_back(q);
  UiQuad r;
  r.rect = {350, 100, 200, 200};
  r.color = {1, 1, 0, 1};
  r.cornerRadius = 40;
  d.ui.push_back(r);
  auto px = frame(d);
  // The quad's centre is (200, 200), so the points 50 to each side of it fall in the middle of its
  // quarters.
  EXPECT_GT(at(px, 250, 150).r, 200) << "clockwise from the top: the top right quarter shows";
  EXPECT_LT(at(px, 150, 150).r, 30) << "top left is not reached by a quarter fill";
  EXPECT_LT(at(px, 250, 250).r, 30) << "nor is the bottom right";
  // The corner circle's centre is (390, 140). This pixel is about 54 away from it, beyond the
  // radius of 40, though it lies well inside the rect.
  EXPECT_LT(at(px, 352, 102).r, 30) << "the corner is rounded off";
  EXPECT_GT(at(px, 450, 102).g, 200) << "the straight edge is not";
  EXPECT_GT(at(px, 352, 200).g, 200);

  // Reversed: anticlockwise from the top, the top left quarter shows.
  d.ui[0].quad.fillReversed = true;
  px = frame(d);
  EXPECT_GT(at(px, 150, 150).r, 200);
  EXPECT_LT(at(px, 250, 150).r, 30);
}

TEST_F(WindowRenderTest, FirstFramesProgramDrawsWhatTheSpecialisedOnesDraw) {
  // Every kind of UI draw over a textured background, blended and opaque.
  DrawList d;
  UiQuad back;
  back.rect = {0, 0, kW, kH};
  // An alpha below 1 makes this a blended draw even though it covers the window.
  back.color = {0.5f, 0.6f, 0.7f, 0.8f};
  back.texture = TextureKind::Asphalt;
  d.ui.push_back(back);
  UiQuad opaque;
  opaque.rect = {20, 20, 100, 60};
  opaque.color = {0.2f, 0.4f, 0.9f, 1};
  d.ui.push_back(opaque);
  UiQuad rounded = opaque;
  rounded.rect = {140, 20, 120, 80};
  rounded.color = {1, 0.8f, 0.1f, 0.7f};
  rounded.cornerRadius = 25;
  d.ui.push_back(rounded);
  UiQuad texturedRounded = rounded;
  texturedRounded.rect = {280, 20, 120, 80};
  texturedRounded.texture = TextureKind::Asphalt;
  d.ui.push_back(texturedRounded);
  UiQuad radial = opaque;
  radial.rect = {420, 20, 100, 100};
  radial.fill = 0.6f;
  radial.fillMethod = FillMethod::Radial360;
  d.ui.push_back(radial);
  UiText t;
  t.text = "Same pixels";
  t.rect = {20, 140, 400, 80};
  t.size = 40;
  t.color = {1, 1, 1, 0.9f};
  t.shadow = {0, 0, 0, 0.5f};
  t.shadowOffset = {3, 3};
  d.ui.push_back(t);

  // The suite's renderer may have drawn many frames already, so only a new one can show what the
  // first frame looks like.
  Renderer fresh;  // a renderer's first frames, as at start-up
  std::string error;
  ASSERT_TRUE(fresh.init(&error)) << error;
  auto draw = [&] {
    fresh.draw(d, kW, kH);
    auto px = fresh.readPixels(kW, kH);
    window_->swapBuffers();
    return px;
  };
  const std::vector<uint8_t> first = draw();
  EXPECT_FALSE(fresh.uiSpecialised()) << "the first frame builds one program";
  EXPECT_GT(at(first, 60, 50).b, 200) << "the opaque quad is drawn";
  fresh.afterFirstFrame();  // as a window does: the text atlas grows, and is laid out again
  int frames = 1;
  std::vector<uint8_t> later;
  // The limit of 20 ends the loop if the programs are never finished, and the check after it then
  // fails instead of the test hanging.
  while (!fresh.uiSpecialised() && frames < 20) {
    later = draw();
    ++frames;
    EXPECT_EQ(differing(later, first), 0u) << "bytes of frame " << frames << " unlike the first";
  }
  EXPECT_TRUE(fresh.uiSpecialised());
  // The first frame is counted too, so at most six more may pass before the specialised programs
  // are ready.
  EXPECT_LE(frames, 7) << "one specialised program a frame";
  // The frame in which the last program became ready may still have used the general one, so one
  // more is drawn and compared.
  EXPECT_EQ(differing(draw(), first), 0u) << "drawn with the specialised programs alone";
}

TEST_F(WindowRenderTest, AQuadOverTheWholeWindowDrawsWhatTwoHalvesOfItDraw) {
  // An opaque quad over the whole window is drawn by clearing to its colour; the same colour
  // as two quads of half the window each is shaded. Every byte must agree, whatever rounding
  // the colour meets, with what is drawn over it and with what was drawn under it.
  UiQuad over;
  over.rect = {100, 80, 200, 120};
  over.color = {0.9f, 0.2f, 0.1f, 0.6f};
  over.cornerRadius = 20;
  UiQuad under = over;
  under.color = {0, 1, 0, 1};
  // The colours include awkward cases: 0.5 * 255 is 127.5, halfway between two bytes, while 1/3 *
  // 255 is 85 but 1/3 has no exact float.
  for (Color c :
       {Color{0.2f, 0.3f, 0.4f, 1}, Color{0.5f, 0.5f, 0.5f, 1}, Color{1 / 3.0f, 2 / 3.0f, 0.1f, 1},
        Color{0.0039f, 0.9961f, 0.5019f, 1}, Color{0.043f, 0.059f, 0.102f, 1}}) {
    SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
    UiQuad whole;
    whole.rect = {0, 0, kW, kH};
    whole.color = c;
    DrawList cleared;
    cleared.cameras.push_back(mainCamera());  // hidden by the quad: not drawn
    cleared.ui = {under, whole, over};
    // The halves meet at x = 320 with no gap or overlap. The shaded list leaves out the camera and
    // the green quad, since an opaque cover must hide both.
    UiQuad left = whole, right = whole;
    left.rect.w = kW / 2.0f;
    right.rect.x = kW / 2.0f;
    right.rect.w = kW / 2.0f;
    DrawList shaded;
    shaded.ui = {left, right, over};
    const std::vector<uint8_t> a = frame(cleared), b = frame(shaded);
    EXPECT_EQ(differing(a, b), 0u);
    const Rgb px = at(a, 5, 5);
    // Pixel (5, 5) is outside the red quad, so it shows the cover alone. lround takes 127.5 up to
    // 128, which fixes the direction the renderer must round.
    EXPECT_EQ(px.r, std::lround(c.r * 255));
    EXPECT_EQ(px.b, std::lround(c.b * 255));
  }
}

TEST_F(WindowRenderTest, TexturesMadeLayerByLayerDrawWhatAllMadeAtOnceDraw) {
  // A fresh renderer makes only the layers a frame samples: the stripes first, then the rest
  // as later frames ask for them, made on the spot or on the thread started after the first
  // frame. Each must draw what the suite's renderer, with every layer made at once for a 3D
  // scene, draws. Big and small quads, so that the small mip levels are sampled too.
  frame(baseScene());
  auto quad = [](TextureKind kind, Rect r) {
    UiQuad q;
    q.rect = r;
    q.color = {1, 1, 1, 1};
    q.texture = kind;
    return q;
  };
  DrawList stripes;
  stripes.ui.push_back(quad(TextureKind::Stripes, {0, 0, 300, 300}));
  // At 20 x 20 pixels the texture is shrunk strongly, which samples its small mip levels.
  stripes.ui.push_back(quad(TextureKind::Stripes, {320, 0, 20, 20}));
  DrawList all = stripes;
  for (TextureKind k : {TextureKind::Checker, TextureKind::Brick, TextureKind::Windows})
    all.ui.push_back(quad(k, {static_cast<float>(320 + 80 * (static_cast<int>(k) % 4)),
                              40.0f + 10 * static_cast<int>(k), 70, 70}));
  all.ui.push_back(quad(TextureKind::Glow, {320, 300, 9, 9}));
  // Drawn before the new renderers exist, so both passes below are compared with the same frames.
  const std::vector<uint8_t> wantStripes = frame(stripes), wantAll = frame(all);

  for (bool preparedAfterFirst : {false, true}) {
    SCOPED_TRACE(preparedAfterFirst ? "the rest made on the thread" : "the rest made on the spot");
    // A new renderer for each pass, as the layers made in the first would hide how the second gets
    // its own.
    Renderer fresh;
    std::string error;
    ASSERT_TRUE(fresh.init(&error)) << error;
    auto draw = [&](const DrawList& d) {
      fresh.draw(d, kW, kH);
      auto px = fresh.readPixels(kW, kH);
      window_->swapBuffers();
      return px;
    };
    EXPECT_EQ(differing(draw(stripes), wantStripes), 0u);
    // The only difference between the passes. The next draw follows at once, so it must also be
    // right if the thread is still at work.
    if (preparedAfterFirst) fresh.afterFirstFrame();
    EXPECT_EQ(differing(draw(all), wantAll), 0u);
  }
}

TEST_F(WindowRenderTest, TextsBeyondTheStartingAtlasGrowItAndAllShow) {
  // Thirty texts of about 800 x 75 texels: more than the starting atlas holds (one a row).
  DrawList d;
  for (int i = 0; i < 30; ++i) {
    UiText t;
    t.text = "Line " + std::to_string(i) + " WWWWWWWW";
    // Eight rows of 45 fill the window's 360, then the texts start again from the top and overlap.
    // That does no harm, as the cache is counted by text and only some lit pixels are asked for.
    t.rect = {0, static_cast<float>(i % 8) * 45, static_cast<float>(kW), 45};
    t.size = 64;
    t.align = HAlign::Left;
    t.color = {1, 1, 1, 1};
    d.ui.push_back(t);
  }
  Renderer fresh;
  std::string error;
  ASSERT_TRUE(fresh.init(&error)) << error;
  fresh.draw(d, kW, kH);
  auto px = fresh.readPixels(kW, kH);
  window_->swapBuffers();
  // The number in each string makes all 30 different, so none can share a cached image. Fewer
  // would mean that some were dropped when the atlas ran out of room.
  EXPECT_EQ(fresh.stats().cachedTexts, 30u) << "every text laid out in the grown atlas";
  int lit = 0;
  // Row 20 runs through the first line of text, and each lit column counts once.
  for (int x = 0; x < kW; ++x) lit += at(px, x, 20).r > 128;
  EXPECT_GT(lit, 50) << "the texts are drawn";
}

TEST_F(WindowRenderTest, SecondCameraDrawsIntoItsViewport) {
  DrawList d = baseScene();
  Camera mini = mainCamera();
  // Fractions of the window, measured from the top left: x from 480 to 640 and y from 0 to 90.
  mini.viewport = {0.75f, 0.0f, 0.25f, 0.25f};  // top right corner
  mini.clear = CameraClear::SolidColor;
  mini.clearColor = {1, 0, 1, 1};
  mini.rotation = lookRotation({0, 1, 0});  // straight up: sees only the clear colour
  d.cameras.push_back(mini);
  auto px = frame(d);
  // The second pixel is ten rows below the viewport's edge, so it shows a clear that was not
  // confined to the viewport.
  Rgb in = at(px, kW - 10, 10), out = at(px, kW - 10, kH / 4 + 10);
  EXPECT_GT(in.r, 250);
  EXPECT_LT(in.g, 5);
  EXPECT_GT(in.b, 250);
  EXPECT_FALSE(out.r > 250 && out.g < 5) << "outside the viewport the main camera shows";
}

TEST_F(WindowRenderTest, RenderScaleStretchesTheSceneAndLeavesTheUiSharp) {
  // The scene: a box seen head-on, a second camera's viewport in the top right corner. The
  // UI: a one-pixel-wide line, which an image of half the size could not hold.
  DrawList d = baseScene();
  d.meshes.push_back(item(MeshKind::Box, {0, 1, 0}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1}));
  Camera mini = mainCamera();
  mini.viewport = {0.75f, 0.0f, 0.25f, 0.25f};
  mini.clear = CameraClear::SolidColor;
  mini.clearColor = {1, 0, 1, 1};
  mini.rotation = lookRotation({0, 1, 0});
  d.cameras.push_back(mini);
  UiQuad line;
  line.rect = {101, 300, 1, 40};
  line.color = {0, 1, 0, 1};
  d.ui.push_back(line);
  auto full = frame(d);
  renderer_->setRenderScale(0.5f);
  auto half = frame(d);
  // Put back at once, as the renderer is shared with the other tests.
  renderer_->setRenderScale(1);

  int x, y;
  // Worked out at full size and still right for the half-scale frame, because the smaller image is
  // stretched over the whole window.
  toPixel(d.cameras[0], {0, 1, 0}, x, y);
  EXPECT_GT(at(half, x, y).r, 150) << "the box is where it is at full scale";
  EXPECT_LT(at(half, x, y).g, 60);
  Rgb corner = at(half, kW - 10, 10), below = at(half, kW - 10, kH / 4 + 10);
  EXPECT_TRUE(corner.r > 240 && corner.g < 15 && corner.b > 240) << "viewports scale along";
  EXPECT_FALSE(below.r > 240 && below.g < 15);
  for (const auto* px : {&full, &half}) {
    EXPECT_GT(at(*px, 101, 320).g, 250) << "the UI line is drawn at the window's pixels";
    // If the UI were drawn at half scale and stretched, the line would spread into its neighbours.
    // Both must stay at least 100 darker in green.
    EXPECT_LT(at(*px, 100, 320).g, at(*px, 101, 320).g - 100);
    EXPECT_LT(at(*px, 102, 320).g, at(*px, 101, 320).g - 100);
  }

  // Out of range asks are kept within bounds; not a number means full scale.
  for (auto [ask, kept] : {std::pair{0.1f, Renderer::kMinRenderScale},
                           {2.0f, 1.0f},
                           {std::nanf(""), 1.0f},
                           {0.75f, 0.75f}}) {
    // 0.1 is raised to the minimum and 2 lowered to 1. NaN needs a case of its own, as it compares
    // false with both limits and would pass through an ordinary clamp.
    renderer_->setRenderScale(ask);
    EXPECT_FLOAT_EQ(renderer_->renderScale(), kept) << ask;
  }
  renderer_->setRenderScale(1);
}

TEST_F(WindowRenderTest, FogTurnsDistantThingsToFogColour) {
  DrawList d = baseScene();
  d.cameras[0].clear = CameraClear::SolidColor;
  d.cameras[0].clearColor = {0, 0, 0, 1};
  // The fog begins at 10 and is complete at 40. At 12 it covers (12 - 10) / 30, about 7 percent,
  // and at 70 it covers everything.
  d.fog = {FogMode::Linear, {0, 1, 0, 1}, 10, 40, 0};
  d.meshes.push_back(item(MeshKind::Box, {-3, 1, 0}, {2, 2, 2}, {1, 0, 0, 1}));   // near: 12 m
  d.meshes.push_back(item(MeshKind::Box, {15, 3, 60}, {6, 6, 6}, {1, 0, 0, 1}));  // far: 70 m
  auto px = frame(d);
  int x, y;
  toPixel(d.cameras[0], {-3, 1, 0}, x, y);
  Rgb nearBox = at(px, x, y);
  toPixel(d.cameras[0], {15, 3, 60}, x, y);
  Rgb farBox = at(px, x, y);
  EXPECT_GT(nearBox.r, nearBox.g) << "near: mostly its own colour";
  EXPECT_LT(farBox.r, 10) << "beyond the fog end: only fog";
  EXPECT_GT(farBox.g, 245);
}

TEST_F(WindowRenderTest, EmissiveIgnoresTheLightAndFlaresBrighten) {
  DrawList d = baseScene();
  d.cameras[0].clear = CameraClear::SolidColor;
  // Direct and ambient light are both black, so any colour on a box has to come from the emissive
  // flag.
  d.light.color = {0, 0, 0, 1};
  d.light.ambient = {0, 0, 0, 1};
  MeshItem lit = item(MeshKind::Box, {-3, 1, 0}, {2, 2, 2}, {0, 0.8f, 1, 1});
  MeshItem glow = item(MeshKind::Box, {3, 1, 0}, {2, 2, 2}, {0, 0.8f, 1, 1});
  glow.emissive = true;
  d.meshes.push_back(lit);
  d.meshes.push_back(glow);
  auto px = frame(d);
  int x, y;
  toPixel(d.cameras[0], {-3, 1, 0}, x, y);
  EXPECT_LT(at(px, x, y).b, 10) << "no light, no colour";
  toPixel(d.cameras[0], {3, 1, 0}, x, y);
  EXPECT_NEAR(at(px, x, y).b, 255, 3) << "emissive shows its colour";
  // 0.8 * 255 = 204, so the colour arrives unshaded in each channel and not merely bright.
  EXPECT_NEAR(at(px, x, y).g, 204, 3);

  int fx, fy;
  // This point is higher than the camera, so it is seen against the clear colour and not the
  // ground.
  toPixel(d.cameras[0], {0, 6, 20}, fx, fy);
  Rgb before = at(px, fx, fy);
  d.flares.push_back({{0, 6, 20}, {1, 0.9f, 0.7f, 1}, 1.0f});
  px = frame(d);
  Rgb after = at(px, fx, fy);
  // The sum over the three channels must rise by more than 200, too much for rounding or a faint
  // tint.
  EXPECT_GT(after.r + after.g + after.b, before.r + before.g + before.b + 200);
}

TEST_F(WindowRenderTest, NightIsDarkerThanNoon) {
  DrawList d = baseScene();
  auto noon = frame(d);
  d.sky.kind = SkyKind::Night;
  auto night = frame(d);
  // Five rows from the top is sky in both frames, and the kind of sky is all that changed.
  Rgb a = at(noon, kW / 2, 5), b = at(night, kW / 2, 5);
  EXPECT_GT(a.r + a.g + a.b, (b.r + b.g + b.b) * 3);
}

TEST_F(WindowRenderTest, TextCacheIgnoresColourButNotSize) {
  DrawList d;
  UiText t;
  t.text = "Cache me";
  t.rect = {10, 10, 300, 60};
  t.color = {1, 0, 0, 1};
  d.ui.push_back(t);
  frame(d);
  // Read after the first frame, because texts from other tests may still be in the shared cache.
  size_t n = renderer_->stats().cachedTexts;
  d.ui[0].text.color = {0, 1, 0, 0.5f};
  frame(d);
  EXPECT_EQ(renderer_->stats().cachedTexts, n) << "a colour change reuses the image";
  d.ui[0].text.size = 30;
  frame(d);
  // The image at the old size is still cached straight after the change, so the count goes up by
  // one instead of staying level.
  EXPECT_EQ(renderer_->stats().cachedTexts, n + 1);
}

TEST_F(WindowRenderTest, EventsReachTheInputState) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 123;
  e.button.y = 45;
  // The event has to carry the ID of the suite's window, as SDL events name the window they belong
  // to.
  e.button.windowID = SDL_GetWindowID(window_->handle());
  SDL_PushEvent(&e);
  const InputState& s = window_->pumpEvents();
  EXPECT_TRUE(s.pointer.pressed);
  EXPECT_FLOAT_EQ(s.pointer.pressX, 123);  // x follows any later motion the server sends
  EXPECT_FLOAT_EQ(s.pointer.pressY, 45);
  EXPECT_EQ(s.windowWidth, kW);
  // No release was sent, so a second pump must clear the one-frame press and keep the button down.
  window_->pumpEvents();
  EXPECT_FALSE(window_->input().pointer.pressed) << "pressed lasts one frame";
  EXPECT_TRUE(window_->input().pointer.down);
}

}  // namespace
}  // namespace ks::render
