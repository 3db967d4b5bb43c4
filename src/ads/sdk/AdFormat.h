#pragma once
// Plain data shared by the ad SDK stand-in and its callers: sizes, positions, requests, handles.
#include <string>
#include <vector>

namespace ks::adsdk {

/// Where a banner view sits on the screen.
enum class AdPosition { Top, TopLeft, TopRight, BottomLeft, BottomRight };

/// A banner's size in density-independent pixels (dp).
struct AdSize {
  enum class Kind { Standard, FullWidth, Custom };
  Kind kind = Kind::Standard;
  int width = 320;
  int height = 50;

  /// The standard banner, 320 x 50.
  static AdSize standard() { return {Kind::Standard, 320, 50}; }
  /// The full-width banner: as wide as the screen, its height follows the screen height.
  static AdSize fullWidth() { return {Kind::FullWidth, 0, 0}; }
  static AdSize custom(int w, int h) { return {Kind::Custom, w, h}; }
};

/// What a load asks for. The game always sends an empty one: no keywords, no targeting, no extras.
struct AdRequest {
  std::vector<std::string> keywords;
  bool empty() const { return keywords.empty(); }
};

/// Handles returned by the SDK; kNoAd stands for none.
using BannerId = int;
using InterstitialId = int;
inline constexpr int kNoAd = -1;

/// One house creative: another game of the publisher and its store page.
struct HouseAd {
  std::string title;
  std::string tagline;
  std::string link;
  unsigned colour = 0x2a6fdbu;  ///< background, 0xRRGGBB
};

const char* positionName(AdPosition p);

}  // namespace ks::adsdk
