#pragma once
// The ad SDK stand-ins as the game's runtime sees them: it owns the mobile-ads and video SDKs,
// lets their loads run on real time, and mirrors what they show into a UI tree of its own
// (a canvas drawn above everything else) so that the generic UI drawing shows the house ads and
// the generic pointer handling presses them. Headless runs keep the same objects; nothing draws.
//
// The overlay sits on the child "AdLayer" of the object that owns it (the ad manager), so it is
// kept across scene loads together with that object and released with it. Under it, "Banners"
// holds one object per banner view (named after its place: "TopLeft", "TopLeftLarge", "Smart")
// and "Interstitial" the full-screen ad, last so that it covers the banners.
#include <string>
#include <vector>

#include "ads/sdk/MobileAds.h"
#include "ads/sdk/VideoAds.h"
#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"

namespace ks {

class AdOverlay : public Component, public RuntimeSystem {
 public:
  /// The screen the ads are laid out on, in density-independent pixels (a landscape phone);
  /// the canvas scales it to the window.
  static constexpr float kScreenWidth = 960;
  static constexpr float kScreenHeight = 540;
  /// Above every canvas of the game's scenes.
  static constexpr int kCanvasOrder = 1000;

  AdOverlay() = default;
  ~AdOverlay() override;
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  /// Builds the child "AdLayer" of `owner` with its canvas, the interstitial screen and this
  /// overlay, and adds the overlay to the runtime's systems. nullptr (logged) when the UI types
  /// or "AdOverlay" are not registered.
  static AdOverlay* attachTo(Entity& owner);

  adsdk::MobileAds& ads() { return ads_; }
  const adsdk::MobileAds& ads() const { return ads_; }
  adsdk::VideoAds& video() { return video_; }

  /// Keeps the root of `e` across scene loads at the next safe point: the start of a frame, or
  /// right after a scene's creation calls, or before the scene is left.
  void keepAcrossLoadsSoon(Entity& e);
  /// Does a pending keep now (call only outside a scene's creation calls).
  void flushPendingKeep();

  /// Brings the UI objects in line with what the SDKs show (done at the end of every frame).
  void sync();
  /// The UI object of banner `id`, or nullptr before the first sync after it was created.
  Entity* bannerObject(adsdk::BannerId id) const;
  Entity* interstitialObject() const { return interstitial_.get(); }
  /// The player's keys and back key are held back from the game (a full-screen ad is up, or
  /// the keys that closed it are still down).
  bool holdingInput() const { return ads_.fullScreenShowing() || holdUntilReleased_; }

  void frameBegins(Runtime& rt) override;
  void frameEnds(Runtime& rt) override;
  void sceneReleasing(Runtime& rt) override;
  void sceneEntered(Runtime& rt) override;

  // Bound to the overlay's own buttons.
  void CloseInterstitial();
  /// Opens the store page of the game banner `id` advertises.
  void OpenBanner(int id);
  /// Opens the store page of the game on the full screen and closes it.
  void OpenInterstitial();

  static void describe(ClassBuilder<AdOverlay>& c);

 private:
  struct BannerUi {
    Ref<Entity> object;
    int creative = -2;  // creative last drawn; -2 forces the first update
  };

  void buildInterstitial(Entity& layer);
  Entity* buildBanner(adsdk::BannerId id);
  void fillBanner(Entity& banner, const adsdk::HouseAd& ad);
  void fillInterstitial(const adsdk::HouseAd& ad);
  std::string freeName(const std::string& base) const;
  void holdInput(Runtime& rt);

  adsdk::MobileAds ads_;
  adsdk::VideoAds video_;
  Ref<Entity> layer_;
  Ref<Entity> bannerRoot_;  // "Banners": drawn first, so the full screen covers them
  Ref<Entity> interstitial_;
  std::vector<BannerUi> banners_;
  int interstitialCreative_ = -2;  // creative last drawn on the full screen
  Ref<Entity> pendingKeep_;
  Runtime* system_ = nullptr;  // runtime this overlay was added to as a system
  bool holdUntilReleased_ = false;
};

}  // namespace ks
