#pragma once
// Where a banner goes on a screen measured in density-independent pixels.
#include "ads/sdk/AdFormat.h"

namespace ks::adsdk {

struct DpRect {
  float x = 0, y = 0, w = 0, h = 0;  ///< from the screen's top-left corner, dp
};

/// Height of the full-width banner on a screen `screenHeight` dp tall: 32 up to 400 dp, 50 up
/// to 720 dp, 90 above.
int fullWidthBannerHeight(float screenHeight);

/// The banner's size on this screen (the full-width one takes the screen's width).
DpRect bannerSize(const AdSize& size, float screenWidth, float screenHeight);

/// The point of the screen a banner at `p` is pinned to, and the same point of the banner:
/// (0,0) top left .. (1,1) bottom right.
void bannerAnchor(AdPosition p, float& ax, float& ay);

/// The banner's rectangle on the screen. A banner larger than the screen keeps its corner pinned
/// and runs off the far edges, as the platform's does.
DpRect bannerRect(const AdSize& size, AdPosition p, float screenWidth, float screenHeight);

}  // namespace ks::adsdk
