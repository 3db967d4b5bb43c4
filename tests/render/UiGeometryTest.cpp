/*
 * Checks the geometry of UI quads and text, and the packer that places rectangles in an area,
 * without opening a window. The quad tests pass a UiQuad to appendUiQuad, which adds a triangle
 * list to a vector, and compare bounds, area or coordinates with values worked out by hand. Window
 * y grows downwards, so the top of a rect is its smallest y. The packer test inserts random sizes
 * until some are refused and looks for overlaps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "render/ShelfPacker.h"
#include "render/UiGeometry.h"

namespace ks::render {
namespace {

// Starts inside out, so the first vertex sets all four sides. An empty list leaves x0 greater than
// x1, which no expected box matches.
struct Bounds {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Bounds bounds(const std::vector<UiVertex>& v) {
  Bounds b;
  for (const UiVertex& p : v) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

UiQuad quad(float fill, FillMethod method, bool reversed = false) {
  UiQuad q;
  // The rect is x, y, width, height, so the whole quad spans x 100 to 300 and y 50 to 130.
  q.rect = {100, 50, 200, 80};
  q.fill = fill;
  q.fillMethod = method;
  q.fillReversed = reversed;
  return q;
}

TEST(UiQuadTest, FillsTrimTheRightSide) {
  struct Case {
    UiQuad q;
    Bounds want;
  };
  // A quarter of the width is 50, which puts the right edge at 150, or the left edge at 250 when
  // reversed. Half the height is 40, so a fill from the bottom begins at y = 130 - 40 = 90.
  const Case cases[] = {
      {quad(1, FillMethod::Horizontal), {100, 50, 300, 130}},
      {quad(0.25f, FillMethod::Horizontal), {100, 50, 150, 130}},        // from the left
      {quad(0.25f, FillMethod::Horizontal, true), {250, 50, 300, 130}},  // from the right
      {quad(0.5f, FillMethod::Vertical), {100, 90, 300, 130}},           // from the bottom
      {quad(0.5f, FillMethod::Vertical, true), {100, 50, 300, 90}},      // from the top
      {quad(1, FillMethod::Radial360), {100, 50, 300, 130}},             // full circle
      {quad(3, FillMethod::Horizontal), {100, 50, 300, 130}},            // clamped
  };
  for (const Case& c : cases) {
    std::vector<UiVertex> v;
    appendUiQuad(v, c.q);
    // Two triangles, also for the full circle, which needs no fan.
    ASSERT_EQ(v.size(), 6u);
    Bounds b = bounds(v);
    EXPECT_FLOAT_EQ(b.x0, c.want.x0);
    EXPECT_FLOAT_EQ(b.y0, c.want.y0);
    EXPECT_FLOAT_EQ(b.x1, c.want.x1);
    EXPECT_FLOAT_EQ(b.y1, c.want.y1);
  }
}

TEST(UiQuadTest, TrimmedFillKeepsTextureAndShapeOfTheWholeQuad) {
  std::vector<UiVertex> v;
  UiQuad q = quad(0.5f, FillMethod::Horizontal);
  q.cornerRadius = 10;
  appendUiQuad(v, q);
  for (const UiVertex& p : v) {
    EXPECT_LE(p.u, 0.5f + 1e-6f) << "texture is cut, not squeezed";
    EXPECT_LE(p.lx, 0.5f + 1e-6f);
    // The width stays that of the whole quad although only 100 pixels are drawn. With the trimmed
    // width, the rounding would follow the cut edge.
    EXPECT_FLOAT_EQ(p.width, 200);
    EXPECT_FLOAT_EQ(p.cornerRadius, 10);
  }
}

// Area of a triangle list in window pixels.
float area(const std::vector<UiVertex>& v) {
  float a = 0;
  // Half the cross product of two edges, made positive so that the winding does not matter.
  // Overlapping triangles would count twice, so a fan that folds over itself shows up as too much
  // area.
  for (size_t i = 0; i + 2 < v.size(); i += 3)
    a += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                   (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
         0.5f;
  return a;
}

TEST(UiQuadTest, RadialFillShowsTheSectorClockwiseFromTheTop) {
  struct Case {
    float fill;
    bool reversed;
    float area;    ///< share of the whole quad
    Bounds local;  ///< bounds in the quad's own 0..1 coordinates
  };
  // Angles are taken in the quad's 0..1 coordinates, so an eighth of a turn ends exactly on the
  // corner even though the quad is 200 x 80. Its bounds equal those of the quarter; only the area,
  // 0.125 against 0.25, tells the two apart.
  const Case cases[] = {
      {0.25f, false, 0.25f, {0.5f, 0, 1, 0.5f}},    // the top right quarter
      {0.25f, true, 0.25f, {0, 0, 0.5f, 0.5f}},     // anticlockwise: top left
      {0.5f, false, 0.5f, {0.5f, 0, 1, 1}},         // the right half
      {0.125f, false, 0.125f, {0.5f, 0, 1, 0.5f}},  // up to the top right corner
      {0.75f, true, 0.75f, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fill) + (c.reversed ? " reversed" : ""));
    std::vector<UiVertex> v;
    appendUiQuad(v, quad(c.fill, FillMethod::Radial360, c.reversed));
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    EXPECT_NEAR(area(v), c.area * 200 * 80, 1);
    Bounds b;
    for (const UiVertex& p : v) {
      b.x0 = std::min(b.x0, p.lx);
      b.y0 = std::min(b.y0, p.ly);
      b.x1 = std::max(b.x1, p.lx);
      b.y1 = std::max(b.y1, p.ly);
    }
    EXPECT_NEAR(b.x0, c.local.x0, 1e-5f);
    EXPECT_NEAR(b.y0, c.local.y0, 1e-5f);
    EXPECT_NEAR(b.x1, c.local.x1, 1e-5f);
    EXPECT_NEAR(b.y1, c.local.y1, 1e-5f);
  }
}

TEST(UiQuadTest, RadialFillEndsAtItsAngle) {
  // 0.3 of a turn is 108 degrees clockwise from the top: on the right edge, below the middle.
  std::vector<Vec2> fan = radialFillFan(0.3f, false);
  ASSERT_GE(fan.size(), 3u);
  Vec2 end = fan.back();
  EXPECT_NEAR(end.x, 1, 1e-5f);
  // Swapping the usual atan2 arguments and negating y puts zero at the top and makes clockwise
  // positive. The end point is about (1, 0.66), so this is atan2(0.5, -0.16), or 108 degrees.
  float angle = std::atan2(end.x - 0.5f, -(end.y - 0.5f)) * kRadToDeg;
  EXPECT_NEAR(angle, 108, 1e-3f);
  EXPECT_TRUE(radialFillFan(0, false).empty());
}

TEST(UiQuadTest, NothingToDrawAddsNothing) {
  std::vector<UiVertex> v;
  // All four cases share one vector, so a vertex from any of them fails the check at the end.
  appendUiQuad(v, quad(0, FillMethod::Horizontal));
  appendUiQuad(v, quad(0, FillMethod::Radial360));
  UiQuad clear = quad(1, FillMethod::Horizontal);
  clear.color.a = 0;
  appendUiQuad(v, clear);
  UiQuad flat = quad(1, FillMethod::Horizontal);
  flat.rect.h = 0;
  appendUiQuad(v, flat);
  EXPECT_TRUE(v.empty());
}

TEST(UiQuadTest, RotationTurnsClockwiseAboutTheCentre) {
  UiQuad q;
  q.rect = {0, 0, 100, 20};
  q.rotation = 90;
  std::vector<UiVertex> v;
  appendUiQuad(v, q);
  Bounds b = bounds(v);
  // The centre (50, 10) stays put while 100 x 20 becomes 20 x 100, giving x from 40 to 60 and y
  // from -40 to 60.
  EXPECT_NEAR(b.x0, 40, 1e-3f);
  EXPECT_NEAR(b.x1, 60, 1e-3f);
  EXPECT_NEAR(b.y0, -40, 1e-3f);
  EXPECT_NEAR(b.y1, 60, 1e-3f);
  // The top-left corner (local 0,0) turns clockwise to the top right on screen.
  const UiVertex& tl = v[0];
  // The corner's offset from the centre, (-50, -10), turns into (10, -50). An anticlockwise turn
  // would give the same bounds but put this corner at (40, 60).
  EXPECT_NEAR(tl.x, 60, 1e-3f);
  EXPECT_NEAR(tl.y, -40, 1e-3f);
}

TEST(TextPlacementTest, AlignsInsideTheRectOnWholePixels) {
  struct Case {
    HAlign h;
    VAlign v;
    float x, y;
  };
  const Rect r{10, 20, 200, 50};
  // The spare room is 100 across and 30 down: centring adds half of it, 10 + 50 = 60 and 20 + 15 =
  // 35, and right or bottom adds all of it.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 10, 20},
      {HAlign::Centre, VAlign::Centre, 60, 35},
      {HAlign::Right, VAlign::Bottom, 110, 50},
      {HAlign::Centre, VAlign::Top, 60, 20},
  };
  for (const Case& c : cases) {
    Rect p = placeText(r, 100, 20, c.h, c.v);
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_FLOAT_EQ(p.w, 100);
  }
  // Odd sizes leave half pixels, 59.5 and 34.5 before rounding, so this fails if the rounding is
  // dropped.
  Rect odd = placeText(r, 101, 21, HAlign::Centre, VAlign::Centre);
  EXPECT_FLOAT_EQ(odd.x, std::round(odd.x));
  EXPECT_FLOAT_EQ(odd.y, std::round(odd.y));
}

TEST(TextQuadTest, MapsTheAtlasRegion) {
  std::vector<UiVertex> v;
  appendTextQuad(v, {5, 6, 40, 10}, 100, 200, 40, 10, 1000, {1, 1, 1, 1});
  ASSERT_EQ(v.size(), 6u);
  for (const UiVertex& p : v) {
    EXPECT_FLOAT_EQ(p.cornerRadius, 0) << "text is never rounded";
    // Texel positions are divided by the atlas size: 100 / 1000 = 0.1 and (100 + 40) / 1000 =
    // 0.14.
    EXPECT_TRUE(std::fabs(p.u - 0.1f) < 1e-6f || std::fabs(p.u - 0.14f) < 1e-6f) << p.u;
    EXPECT_TRUE(std::fabs(p.v - 0.2f) < 1e-6f || std::fabs(p.v - 0.21f) < 1e-6f) << p.v;
  }
}

TEST(ShelfPackerTest, PlacesWithoutOverlapUntilFull) {
  ShelfPacker p(256, 256, 1);
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> size(4, 60);
  int failures = 0;
  for (int i = 0; i < 400; ++i) {
    // Widths run from 4 to 60 and heights from 6 to 34.
    int w = size(rng), h = size(rng) / 2 + 4, x = 0, y = 0;
    if (!p.insert(w, h, x, y)) {
      ++failures;
      continue;
    }
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + w, 256);
    EXPECT_LE(y + h, 256);
    for (const Placed& o : placed) {
      // Sharing an edge is allowed, since x + w is the first column past the rectangle.
      bool apart = x + w <= o.x || o.x + o.w <= x || y + h <= o.y || o.y + o.h <= y;
      ASSERT_TRUE(apart) << "overlap at " << x << "," << y;
    }
    placed.push_back({x, y, w, h});
  }
  // The sizes average about 32 x 20, so 400 of them need nearly four times the area there is.
  EXPECT_GT(failures, 0) << "400 rects cannot all fit in 256 x 256";
  EXPECT_GT(placed.size(), 40u);
  int x = 0, y = 0;
  EXPECT_FALSE(p.insert(300, 4, x, y)) << "wider than the area";
  EXPECT_FALSE(p.insert(0, 4, x, y));
  p.reset();
  // Fits only if reset forgot all that was placed, and must start again at the origin.
  EXPECT_TRUE(p.insert(200, 200, x, y));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace ks::render
