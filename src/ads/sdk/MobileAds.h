#pragma once
// Our stand-in for the mobile advertising SDK. It serves house ads only: banner views at fixed
// screen positions and a full-screen interstitial, each filled with one of the publisher's own
// games. Loads arrive after a short delay of real time (advance()); nothing here draws — the
// overlay reads this state and shows it, and tests read it directly.
#include <string>
#include <vector>

#include "ads/sdk/AdFormat.h"

namespace ks::adsdk {

class MobileAds {
 public:
  /// Real seconds from a load request to its ad arriving.
  static constexpr double kLoadDelay = 0.5;

  struct Banner {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool visible = false;  ///< between a show and the next hide
    bool loading = false;
    bool loaded = false;  ///< an ad has arrived (it stays until the view is gone)
    double wait = 0;      ///< real seconds until the pending load arrives
    int loads = 0;        ///< load requests received
    int creative = -1;    ///< index into houseAds(), -1 before the first ad
  };

  struct Interstitial {
    std::string unitId;
    bool loading = false;
    bool loaded = false;  ///< an ad is ready to be shown
    double wait = 0;
    int loads = 0;
    int shows = 0;
    bool destroyed = false;
    int creative = -1;
  };

  /// Starts the SDK. Loads requested earlier wait until this happens.
  void initialise(const std::string& appId);
  bool initialised() const { return initialised_; }
  const std::string& appId() const { return appId_; }
  int initialiseCount() const { return initialiseCount_; }

  /// The creatives ads are filled from; with none, every load ends without an ad.
  void setHouseAds(std::vector<HouseAd> ads) { houseAds_ = std::move(ads); }
  const std::vector<HouseAd>& houseAds() const { return houseAds_; }

  BannerId createBanner(const std::string& unitId, const AdSize& size, AdPosition position);
  /// Asks for an ad; a later request replaces a pending one. A hidden view stays hidden when its
  /// ad arrives.
  void loadBanner(BannerId id, const AdRequest& request);
  void showBanner(BannerId id);
  void hideBanner(BannerId id);

  InterstitialId createInterstitial(const std::string& unitId);
  /// Asks for an ad; a later request replaces a pending one and drops one loaded but not shown.
  void loadInterstitial(InterstitialId id, const AdRequest& request);
  bool isLoaded(InterstitialId id) const;
  /// Covers the screen with the loaded ad (which is used up); nothing when none has loaded.
  void showInterstitial(InterstitialId id);
  void destroyInterstitial(InterstitialId id);

  /// `seconds` of real time pass: pending loads whose delay is over get their ads.
  void advance(double seconds);

  /// The full-screen ad on screen, or kNoAd.
  InterstitialId fullScreen() const { return fullScreen_; }
  bool fullScreenShowing() const { return fullScreen_ != kNoAd; }
  /// The creative on the full screen, or nullptr.
  const HouseAd* fullScreenAd() const;
  /// The player closed the full-screen ad.
  void closeFullScreen();

  const std::vector<Banner>& banners() const { return banners_; }
  const Banner* banner(BannerId id) const;
  const Interstitial* interstitial(InterstitialId id) const;
  /// The creative of a banner, or nullptr before its first ad.
  const HouseAd* bannerAd(BannerId id) const;
  /// Every call received, in order ("createBanner ca-app-pub-.../1 320x50 TopLeft",
  /// "loadInterstitial 0", "showInterstitial 0 nothing loaded", ...).
  const std::vector<std::string>& calls() const { return calls_; }
  /// How many recorded calls start with `prefix`.
  int countCalls(const std::string& prefix) const;

 private:
  Banner* bannerAt(BannerId id, const char* call);
  Interstitial* interstitialAt(InterstitialId id, const char* call);
  int nextCreative();
  void note(std::string line) { calls_.push_back(std::move(line)); }

  bool initialised_ = false;
  int initialiseCount_ = 0;
  std::string appId_;
  std::vector<HouseAd> houseAds_;
  std::vector<Banner> banners_;
  std::vector<Interstitial> interstitials_;
  InterstitialId fullScreen_ = kNoAd;
  int fullScreenCreative_ = -1;
  unsigned creativeTurn_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace ks::adsdk
