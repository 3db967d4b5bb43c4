/*
 * Turns a banner's kind and its named place into a rectangle on a dp screen: the size is worked
 * out first, then one point of the banner is pinned to the same point of the screen.
 */
#include "ads/sdk/AdLayout.h"

namespace ks::adsdk {

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
  }
  return "?";
}

int fullWidthBannerHeight(float screenHeight) {
  if (screenHeight <= 400) return 32;
  if (screenHeight <= 720) return 50;
  return 90;
}

DpRect bannerSize(const AdSize& size, float screenWidth, float screenHeight) {
  if (size.kind == AdSize::Kind::FullWidth)
    return {0, 0, screenWidth, float(fullWidthBannerHeight(screenHeight))};
  return {0, 0, float(size.width), float(size.height)};
}

void bannerAnchor(AdPosition p, float& ax, float& ay) {
  switch (p) {
    case AdPosition::Top:
      ax = 0.5f;
      ay = 0;
      return;
    case AdPosition::TopLeft:
      ax = 0;
      ay = 0;
      return;
    case AdPosition::TopRight:
      ax = 1;
      ay = 0;
      return;
    case AdPosition::BottomLeft:
      ax = 0;
      ay = 1;
      return;
    case AdPosition::BottomRight:
      ax = 1;
      ay = 1;
      return;
  }
  ax = ay = 0;
}

DpRect bannerRect(const AdSize& size, AdPosition p, float screenWidth, float screenHeight) {
  DpRect r = bannerSize(size, screenWidth, screenHeight);
  float ax = 0, ay = 0;
  bannerAnchor(p, ax, ay);
  // The anchor is a fraction of both the screen and the banner. On 960 x 540, the 320 x 50 banner
  // at BottomRight gets x = 960 - 320 = 640 and y = 540 - 50 = 490; at Top, x = 480 - 160 = 320.
  r.x = ax * screenWidth - ax * r.w;
  r.y = ay * screenHeight - ay * r.h;
  return r;
}

}  // namespace ks::adsdk
