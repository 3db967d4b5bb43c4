#pragma once
// The one ad manager. Menus and levels only send it requests; it decides what the ad SDKs show.
// It lives on an object kept across scene loads, so its banners stay shown or hidden through
// scene changes until the next request for the same view.
#include <string>
#include <vector>

#include "ads/sdk/AdFormat.h"
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AdOverlay;
namespace adsdk {
class MobileAds;
class VideoAds;
}  // namespace adsdk

class ADManager : public Script {
 public:
  static inline Ref<ADManager> _instance;  ///< the one ad manager; survives scene loads
  ADManager() = default;
  ADManager(const ADManager&) = delete;
  ADManager& operator=(const ADManager&) = delete;

  /// The registered manager; when none is registered, one found live in the scene (which is then
  /// registered and kept across loads); nullptr when there is none: the caller skips its request.
  static ADManager* Instance(Runtime& rt);

  // Handles into the SDK, set by the start-up (none is wired in the scene).
  adsdk::InterstitialId interstitial = adsdk::kNoAd;
  adsdk::BannerId bannerViewSmart = adsdk::kNoAd;
  adsdk::BannerId bannerViewTopLeft = adsdk::kNoAd;
  adsdk::BannerId bannerViewTopRight = adsdk::kNoAd;
  adsdk::BannerId bannerViewBottomLeft = adsdk::kNoAd;
  adsdk::BannerId bannerViewBottomRight = adsdk::kNoAd;
  adsdk::BannerId bannerViewTopLeftLarge = adsdk::kNoAd;
  adsdk::BannerId bannerViewTopRightLarge = adsdk::kNoAd;
  adsdk::BannerId bannerViewBottomLeftLarge = adsdk::kNoAd;
  adsdk::BannerId bannerViewBottomRightLarge = adsdk::kNoAd;
  // Ad unit ids, from the build settings at start.
  std::string bannerTL, bannerTR, bannerBL, bannerBR;
  std::string interstitialID;
  // Size of the large banners, density-independent pixels.
  const int largeBannerWidth = 280;
  const int largeBannerHeight = 250;

  /// Registers this manager (or removes a duplicate) and initialises the ad SDK.
  void onCreate() override;
  /// Takes the ad unit ids and builds the views.
  void onStart() override;
  /// Creates, loads and hides the nine banner views, then creates and loads the interstitial.
  /// Run once, from the start-up.
  void SetUpAdViews();

  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowBannerBottomLeft();
  void ShowBannerBottomRight();
  void ShowBannerTopLeftLarge();
  void ShowBannerTopRightLarge();
  void ShowBannerBottomLeftLarge();
  void ShowBannerBottomRightLarge();
  void ShowBannerSmart();
  void HideBannerTopLeft();
  void HideBannerTopRight();
  void HideBannerBottomLeft();
  void HideBannerBottomRight();
  void HideBannerTopLeftLarge();
  void HideBannerTopRightLarge();
  void HideBannerBottomLeftLarge();
  void HideBannerBottomRightLarge();
  void HideBannerSmart();
  /// Shows the interstitial if one has loaded; always asks for a new one.
  void ShowInterstitial();
  /// A video when one is ready, else ShowInterstitial.
  void GamePlay();
  /// As GamePlay; sent when the player asks to quit.
  void Exit();
  /// A video when one is ready, else nothing.
  void BackPress();
  void DestroyInterstitial();

  /// Whether the start-up has built the views (requests before that do nothing).
  bool viewsBuilt() const { return viewsBuilt_; }
  /// The SDK stand-ins this manager talks to (the registered manager's), or nullptr.
  AdOverlay* overlay() const;
  adsdk::MobileAds* ads() const;
  adsdk::VideoAds* video() const;

  static void describe(ClassBuilder<ADManager>& c);

 private:
  void RequestInterstitial();
  /// Becomes the registered manager: builds the SDK stand-ins and keeps the object across loads.
  void becomeRegistered();
  void showView(adsdk::BannerId id);
  void hideView(adsdk::BannerId id);

  /// Takes this manager's object out of the scene at the next frame. Releasing it from inside
  /// its own creation call would pull it out from under the scene entry that is making that call.
  void leaveScene();
  Sequence Leave();

  Ref<AdOverlay> overlay_;  // set on the registered manager
  bool viewsBuilt_ = false;
  bool leaving_ = false;  // a duplicate, or ads are off: on its way out
};

}  // namespace ks
