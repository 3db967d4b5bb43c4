/*
 * Checks the pixels of the generated textures: size, repeatability, transparency and the look of
 * particular kinds. The tests call generateTexture and read its RGBA bytes, mostly through at(),
 * which turns a column and row into a byte offset. The parameterised test runs for each kind below
 * Count, so a new kind is covered without a change here.
 */
#include <gtest/gtest.h>

#include "render/TextureGenerator.h"

namespace ks::render {
namespace {

struct Px {
  int r, g, b, a;
};

// Rows follow one another at four bytes a pixel: x = 3, y = 2 starts at byte (2 * kTextureSize +
// 3) * 4. The range is not checked, so x and y must lie in 0 to kTextureSize - 1.
Px at(const std::vector<uint8_t>& t, int x, int y) {
  size_t i = (static_cast<size_t>(y) * kTextureSize + x) * 4;
  return {t[i], t[i + 1], t[i + 2], t[i + 3]};
}

class EveryTexture : public ::testing::TestWithParam<int> {};

TEST_P(EveryTexture, HasFullSizeRepeatsAndMatchesItsAlphaFlag) {
  auto kind = static_cast<TextureKind>(GetParam());
  auto a = generateTexture(kind), b = generateTexture(kind);
  ASSERT_EQ(a.size(), static_cast<size_t>(kTextureSize) * kTextureSize * 4);
  EXPECT_EQ(a, b) << "the same kind must give the same pixels";
  bool anyClear = false, anyOpaque = false;
  // Starts at 3 and steps by 4 to visit the alpha bytes alone.
  for (size_t i = 3; i < a.size(); i += 4) {
    anyClear |= a[i] < 128;
    anyOpaque |= a[i] > 240;
  }
  // The flag must hold both ways: clear pixels without the flag fail, and so does the flag without
  // clear pixels.
  EXPECT_EQ(anyClear, textureHasAlpha(kind)) << "kind " << GetParam();
  EXPECT_TRUE(anyOpaque) << "kind " << GetParam() << " shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryTexture,
                         ::testing::Range(0, static_cast<int>(TextureKind::Count)));

TEST(TextureLookTest, KindsDiffer) {
  for (int i = 0; i < static_cast<int>(TextureKind::Count); ++i)
    for (int j = i + 1; j < static_cast<int>(TextureKind::Count); ++j)
      EXPECT_NE(generateTexture(static_cast<TextureKind>(i)),
                generateTexture(static_cast<TextureKind>(j)))
          << i << " and " << j;
}

TEST(TextureLookTest, StripesAreOrangeAndWhiteInEqualShare) {
  auto t = generateTexture(TextureKind::Stripes);
  int orange = 0, white = 0;
  for (int y = 0; y < kTextureSize; ++y)
    for (int x = 0; x < kTextureSize; ++x) {
      Px p = at(t, x, y);
      if (p.r > 200 && p.g > 80 && p.g < 160 && p.b < 60)
        ++orange;
      else if (p.r > 230 && p.g > 230 && p.b > 230)
        ++white;
    }
  const int total = kTextureSize * kTextureSize;
  // Every pixel must fall in one of the two classes, so even a thin band of mixed colour between
  // stripes fails.
  EXPECT_EQ(orange + white, total);
  EXPECT_NEAR(static_cast<double>(orange) / total, 0.5, 0.05);
}

TEST(TextureLookTest, ArrowHeadNarrowsTowardsPlusV) {
  auto t = generateTexture(TextureKind::Arrow);
  auto width = [&](int y) {
    int n = 0;
    for (int x = 0; x < kTextureSize; ++x) n += at(t, x, y).a > 128;
    return n;
  };
  int base = width(kTextureSize * 60 / 100), tip = width(kTextureSize * 85 / 100);
  int shaft = width(kTextureSize * 30 / 100);
  EXPECT_GT(base, tip);
  EXPECT_GT(tip, 0);
  EXPECT_GT(base, shaft);
  EXPECT_EQ(width(kTextureSize * 5 / 100), 0) << "nothing below the shaft";
  Px p = at(t, kTextureSize / 2, kTextureSize * 60 / 100);
  EXPECT_GT(p.r, 200);
  EXPECT_GT(p.g, 180);
  EXPECT_LT(p.b, 80) << "checkpoint arrows are yellow";
}

TEST(TextureLookTest, CheckerAlternatesInFourByFour) {
  auto t = generateTexture(TextureKind::Checker);
  const int cell = kTextureSize / 4;
  for (int cy = 0; cy < 4; ++cy)
    for (int cx = 0; cx < 4; ++cx) {
      // Samples the middle of each cell, away from its edges.
      Px p = at(t, cx * cell + cell / 2, cy * cell + cell / 2);
      bool dark = p.r < 64;
      EXPECT_EQ(dark, (cx + cy) % 2 == 1) << cx << "," << cy;
    }
}

TEST(TextureLookTest, GrainTexturesTileWithoutASeam) {
  // The jump across the wrap-around edge is no bigger than between neighbouring columns.
  for (TextureKind k : {TextureKind::Asphalt, TextureKind::Grass}) {
    auto t = generateTexture(k);
    auto colDiff = [&](int a, int b) {
      long d = 0;
      for (int y = 0; y < kTextureSize; ++y) {
        Px p = at(t, a, y), q = at(t, b, y);
        d += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      }
      return d;
    };
    long wrap = colDiff(kTextureSize - 1, 0),
         inner = colDiff(kTextureSize / 2 - 1, kTextureSize / 2);
    // The allowance of 6 a row, 2 for each colour channel, keeps the limit from being too tight
    // where the inner columns happen to be almost alike.
    EXPECT_LT(wrap, inner * 2 + kTextureSize * 6) << static_cast<int>(k);
  }
}

}  // namespace
}  // namespace ks::render
