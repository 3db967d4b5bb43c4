/*
 * Checks the maths that turns scene values into what is drawn: viewport pixels, camera matrices,
 * sky colours and lens flare sprites. The tests create no window; they call the functions with
 * small inputs and compare the returned numbers. Camera tests push world points through the
 * combined matrix and look at the sign of w before reading a screen position. The flare tests
 * share one default camera and its matrices, held by their fixture.
 */
#include <gtest/gtest.h>

#include "render/CameraMatrices.h"
#include "render/FlareLayout.h"
#include "render/SkyPalette.h"
#include "render/SkyRenderer.h"

namespace ks::render {
namespace {

TEST(ViewportTest, FractionsFromTheTopBecomeGlPixels) {
  struct Case {
    Rect f;
    PixelViewport want;
  };
  // The input y runs down from the top, while GL counts pixels up from the bottom, so the top
  // right quarter starts at 720 - 0.5 * 720 = 360. The empty rectangle has its top edge at 720 -
  // 540 = 180; grown to one pixel downwards, it starts at 179.
  const Case cases[] = {
      {{0, 0, 1, 1}, {0, 0, 1280, 720}},
      {{0.5f, 0, 0.5f, 0.5f}, {640, 360, 640, 360}},  // top right quarter
      {{0, 0.5f, 0.5f, 0.5f}, {0, 0, 640, 360}},      // bottom left quarter
      {{0.75f, 0.75f, 0, 0}, {960, 179, 1, 1}},       // never empty
  };
  for (const Case& c : cases) {
    PixelViewport v = viewportPixels(c.f, 1280, 720);
    EXPECT_EQ(v.x, c.want.x);
    EXPECT_EQ(v.y, c.want.y);
    EXPECT_EQ(v.w, c.want.w);
    EXPECT_EQ(v.h, c.want.h);
  }
}

// The eye is at (1, 2, 3) facing +X, so (11, 2, 3) lies 10 units straight ahead and (-9, 2, 3)
// lies 10 units behind.
TEST(CameraMatricesTest, PointAheadProjectsToTheCentreAndBehindIsCulled) {
  Camera c;
  c.eye = {1, 2, 3};
  c.rotation = Quat::euler(0, 90, 0);  // looking along +X
  CameraMatrices m = cameraMatrices(c, 800, 600);
  ClipPoint ahead = project(m.viewProjection, {11, 2, 3});
  // The divisions below give a screen position only for a positive w. Behind the camera w turns
  // negative, and dividing by it would mirror the point into view.
  ASSERT_GT(ahead.w, 0);
  EXPECT_NEAR(ahead.x / ahead.w, 0, 1e-4f);
  EXPECT_NEAR(ahead.y / ahead.w, 0, 1e-4f);
  ClipPoint up = project(m.viewProjection, {11, 3, 3});
  EXPECT_GT(up.y / up.w, 0) << "world up is screen up";
  // The camera's own +X is screen right: facing +X (yaw 90), that is world -Z.
  ClipPoint right = project(m.viewProjection, {11, 2, 2});
  EXPECT_GT(right.x / right.w, 0);
  EXPECT_LT(project(m.viewProjection, {-9, 2, 3}).w, 0);
}

TEST(CameraMatricesTest, OrthographicKeepsSizeWithDistance) {
  Camera c;
  c.orthographic = true;
  c.orthoHalfHeight = 5;
  // The aspect is 1000 / 500 = 2, so a half height of 5 gives a half width of 10. The points at y
  // = 5 and x = 10 therefore land on the edge, at 1.
  CameraMatrices m = cameraMatrices(c, 1000, 500);
  ClipPoint near = project(m.viewProjection, {0, 5, 10}),
            far = project(m.viewProjection, {0, 5, 100});
  EXPECT_NEAR(near.y / near.w, 1, 1e-4f);
  EXPECT_NEAR(far.y / far.w, 1, 1e-4f);
  ClipPoint side = project(m.viewProjection, {10, 0, 10});
  EXPECT_NEAR(side.x / side.w, 1, 1e-4f) << "half width is half height times aspect";
}

TEST(SkyTest, CornerRaysSpanTheFieldOfView) {
  Camera c;
  c.rotation = Quat::euler(0, 30, 0);
  c.fovY = 90;
  CornerRays r = cornerRays(c, 2.0f);
  Vec3 mid = (r.ray[0] + r.ray[1] + r.ray[2] + r.ray[3]) / 4.0f;
  EXPECT_NEAR(dot(normalize(mid), c.rotation.forward()), 1, 1e-5f);
  // Averaging the two top corners cancels their sideways spread and leaves the elevation, which is
  // half the vertical field of view: 90 / 2 = 45 degrees.
  Vec3 topMid = (r.ray[2] + r.ray[3]) / 2.0f;
  EXPECT_NEAR(
      std::atan2(dot(topMid, c.rotation.up()), dot(topMid, c.rotation.forward())) * kRadToDeg, 45,
      1e-3f);
  Vec3 screenRight = c.rotation.right();
  EXPECT_GT(dot(r.ray[1] - r.ray[0], screenRight), 0);
}

TEST(SkyTest, GradientRunsFromHorizonToZenith) {
  SkyColors s = skyLook(SkyKind::Noon).colors;
  auto expectNear = [](Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
  };
  expectNear(skyColorAlong(s, {0, 1, 0}), s.zenith);
  expectNear(skyColorAlong(s, {1, 0, 0}), s.horizon);
  expectNear(skyColorAlong(s, {0, -1, 0}), s.ground);
  // This direction is 45 degrees up and not of unit length.
  Color mid = skyColorAlong(s, {1, 1, 0});
  EXPECT_GT(mid.b, std::min(s.zenith.b, s.horizon.b) - 1e-5f);
  EXPECT_LT(mid.r, s.horizon.r) << "half way up is bluer than the horizon";
}

TEST(SkyTest, LooksAreDistinctAndNightIsDark) {
  const SkyKind kinds[] = {SkyKind::Noon, SkyKind::Dawn, SkyKind::Dusk, SkyKind::Night,
                           SkyKind::Overcast};
  for (SkyKind a : kinds) {
    for (SkyKind b : kinds) {
      if (a != b) {
        EXPECT_NE(skyLook(a).colors.zenith, skyLook(b).colors.zenith);
      }
    }
  }
  // A rough brightness with green weighted most. Five times the night value must still stay below
  // noon.
  auto lum = [](Color c) { return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b; };
  EXPECT_LT(lum(skyLook(SkyKind::Night).colors.zenith) * 5,
            lum(skyLook(SkyKind::Noon).colors.zenith));
  EXPECT_GT(skyLook(SkyKind::Night).colors.stars, 0);
  EXPECT_EQ(skyLook(SkyKind::Overcast).colors.sunSize, 0) << "no sun through cloud";
  for (SkyKind k : kinds) EXPECT_LT(skyLook(k).light.direction.y, 0) << "light comes from above";
}

TEST(SkyTest, CustomSkyUsesItsOwnColours) {
  Sky sky;
  sky.kind = SkyKind::Custom;
  sky.custom.zenith = {0.1f, 0.2f, 0.3f, 1};
  EXPECT_EQ(skyColors(sky).zenith, sky.custom.zenith);
}

TEST(SkyTest, FogPullsTheHorizonTowardsItsColour) {
  SkyColors s = skyLook(SkyKind::Noon).colors;
  Fog fog;
  fog.mode = FogMode::Linear;
  // Pure red haze can't lower the horizon's red but must lower its green. The small slack on red
  // covers a horizon that hardly changes there.
  fog.color = {1, 0, 0, 1};
  SkyColors h = hazedSky(s, fog);
  EXPECT_GT(h.horizon.r, s.horizon.r - 1e-6f);
  EXPECT_LT(h.horizon.g, s.horizon.g);
  EXPECT_EQ(h.zenith, s.zenith);
  fog.mode = FogMode::Off;
  EXPECT_EQ(hazedSky(s, fog).horizon, s.horizon);
}

class FlareTest : public ::testing::Test {
 protected:
  Camera cam;
  // Built from cam, so cam has to be declared first. The screen centre is at (500, 250).
  CameraMatrices m = cameraMatrices(cam, 1000, 500);
};

TEST_F(FlareTest, GlowSitsOnTheLightAndGrowsWithBrightness) {
  LensFlare f;
  f.position = {0, 0, 50};
  f.brightness = 1;
  auto a = flareSprites({f}, m, 500);
  ASSERT_FALSE(a.empty());
  EXPECT_NEAR(a[0].rect.x + a[0].rect.w / 2, 500, 0.5f);
  EXPECT_NEAR(a[0].rect.y + a[0].rect.h / 2, 250, 0.5f);
  f.brightness = 2;
  auto b = flareSprites({f}, m, 500);
  // Brightness changes the size or opacity of the sprites, not their number. Above 1 the glow
  // widens; below 1 its alpha drops.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_GT(b[0].rect.w, a[0].rect.w * 1.9f);
  f.brightness = 0.5f;
  auto c = flareSprites({f}, m, 500);
  EXPECT_LT(c[0].color.a, a[0].color.a);
}

// The three lights fail for different reasons, so one empty result shows that all of them were
// dropped.
TEST_F(FlareTest, NothingBehindOffScreenOrDark) {
  LensFlare behind;
  behind.position = {0, 0, -50};
  LensFlare aside;
  aside.position = {500, 0, 10};
  LensFlare dark;
  dark.position = {0, 0, 50};
  dark.brightness = 0;
  EXPECT_TRUE(flareSprites({behind, aside, dark}, m, 500).empty());
}

TEST_F(FlareTest, GhostsLieAcrossTheCentre) {
  LensFlare f;
  f.position = {10, 5, 50};  // up and to the left (looking along +Z, +X is on the left)
  auto s = flareSprites({f}, m, 500);
  ASSERT_GE(s.size(), 3u);
  float gx = s.back().rect.x + s.back().rect.w / 2, gy = s.back().rect.y + s.back().rect.h / 2;
  float fx = s[0].rect.x + s[0].rect.w / 2, fy = s[0].rect.y + s[0].rect.h / 2;
  // Offsets from the centre with opposite signs have a negative product: a glow at 600 and a ghost
  // at 400 give 100 * -100.
  EXPECT_LT((fx - 500) * (gx - 500), 0) << "last ghost on the other side horizontally";
  EXPECT_LT((fy - 250) * (gy - 250), 0) << "and vertically";
}

}  // namespace
}  // namespace ks::render
