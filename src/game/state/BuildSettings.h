#pragma once
// The build's outbound links and ad ids, read once at start-up from assets/settings.json.
#include <array>
#include <string>

namespace ks {

class Runtime;

struct BuildSettings {
  std::string storeAppPrefix;  ///< the store's app-details link; the application id follows it
  std::string applicationId;
  std::string publisherPage1, publisherPage2;
  std::string privacyPage1, privacyPage2;
  std::array<std::string, 6> siblingGame;  ///< store pages of sibling games A..F
  std::string adAppId;
  std::string adUnitTopLeft, adUnitTopRight, adUnitBottomLeft, adUnitBottomRight;
  std::string adUnitInterstitial;
  /// Off with --no-ads or the player's "NoAds" = 1: the ad manager then removes itself.
  bool adsEnabled = true;
  /// --no-ads: the ads stay off for the whole run, whatever the options screen switches.
  bool adsRefusedForRun = false;

  /// This game's own store page: prefix + application id.
  std::string ownStorePage() const { return storeAppPrefix + applicationId; }
};

/// The settings of this runtime's run (loadBuildSettings or useBuildSettings); all empty before.
const BuildSettings& buildSettings(const Runtime& rt);
/// Reads <assetDir>/settings.json for `rt`, keeping its ads switch. A missing file, a missing or
/// empty value, or a link that is not a plain http/https link throws std::runtime_error naming
/// the file and the setting, and leaves the settings in use as they were.
void loadBuildSettings(Runtime& rt);
/// Parses settings from JSON text; `source` names the file in error messages.
BuildSettings parseBuildSettings(const std::string& text, const std::string& source);
/// Replaces the settings `rt` uses (tests).
void useBuildSettings(Runtime& rt, BuildSettings s);
/// Switches the ad manager on or off for the rest of the run (the player's switch); never on
/// in a run started with --no-ads.
void setAdsEnabled(Runtime& rt, bool on);
/// The --no-ads switch: ads off, and kept off for the rest of the run.
void refuseAdsForRun(Runtime& rt);

}  // namespace ks
