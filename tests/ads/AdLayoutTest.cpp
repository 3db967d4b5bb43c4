// Banner rectangles on screens of a few sizes.
#include <gtest/gtest.h>

#include "ads/sdk/AdLayout.h"

namespace ks::adsdk {
namespace {

// Rectangles are measured from the screen's top left with y growing downwards. A 280x250 banner at
// the bottom right of 960x540 therefore starts at 960 - 280 = 680 and 540 - 250 = 290, and a 320
// wide one centred at the top starts at (960 - 320) / 2 = 320.
TEST(AdLayoutTest, BannersSitInTheirCornersOrCentredAtTheTop) {
  struct Case {
    AdSize size;
    AdPosition pos;
    float sw, sh;
    DpRect want;
  };
  const Case cases[] = {
      {AdSize::standard(), AdPosition::TopLeft, 960, 540, {0, 0, 320, 50}},
      {AdSize::standard(), AdPosition::TopRight, 960, 540, {640, 0, 320, 50}},
      {AdSize::standard(), AdPosition::BottomLeft, 960, 540, {0, 490, 320, 50}},
      {AdSize::standard(), AdPosition::BottomRight, 960, 540, {640, 490, 320, 50}},
      {AdSize::standard(), AdPosition::Top, 960, 540, {320, 0, 320, 50}},
      {AdSize::custom(280, 250), AdPosition::BottomRight, 960, 540, {680, 290, 280, 250}},
      {AdSize::custom(280, 250), AdPosition::TopRight, 640, 360, {360, 0, 280, 250}},
      {AdSize::fullWidth(), AdPosition::Top, 960, 540, {0, 0, 960, 50}},
      {AdSize::fullWidth(), AdPosition::Top, 640, 360, {0, 0, 640, 32}},
      {AdSize::fullWidth(), AdPosition::Top, 1280, 800, {0, 0, 1280, 90}},
      // Larger than the screen: the pinned corner stays on it.
      {AdSize::custom(280, 250), AdPosition::BottomLeft, 240, 200, {0, -50, 280, 250}},
  };
  for (const Case& k : cases) {
    DpRect r = bannerRect(k.size, k.pos, k.sw, k.sh);
    // The trace names the position and screen, so a failure points to its row.
    SCOPED_TRACE(std::string(positionName(k.pos)) + " on " + std::to_string(int(k.sw)) + "x" +
                 std::to_string(int(k.sh)));
    EXPECT_FLOAT_EQ(r.x, k.want.x);
    EXPECT_FLOAT_EQ(r.y, k.want.y);
    EXPECT_FLOAT_EQ(r.w, k.want.w);
    EXPECT_FLOAT_EQ(r.h, k.want.h);
  }
}

// The argument is the screen's height, not its width. Both limits belong to the lower step: 400
// still gives 32 and 720 still gives 50, while one more moves up.
TEST(AdLayoutTest, FullWidthHeightSteps) {
  EXPECT_EQ(fullWidthBannerHeight(320), 32);
  EXPECT_EQ(fullWidthBannerHeight(400), 32);
  EXPECT_EQ(fullWidthBannerHeight(401), 50);
  EXPECT_EQ(fullWidthBannerHeight(720), 50);
  EXPECT_EQ(fullWidthBannerHeight(721), 90);
}

}  // namespace
}  // namespace ks::adsdk
