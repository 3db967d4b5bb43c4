/*
 * Turns requests from menus and levels into calls on the ad SDK, through one registered manager
 * whose overlay holds the banner and video SDKs. Creation either registers a manager or sends its
 * object away; start then copies the unit ids and builds the views. Show and hide requests do
 * nothing until the views exist, and a missing overlay makes SDK requests no-ops. A manager that
 * is not the registered one borrows the registered one's overlay, so they all reach the same SDK.
 */
#include "game/ads/ADManager.h"

#include <algorithm>

#include "ads/sdk/AdOverlay.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/ads/HouseAdCatalogue.h"
#include "game/state/BuildSettings.h"
#include "game/state/StoreKeys.h"

namespace ks {

using adsdk::AdPosition;
using adsdk::AdRequest;
using adsdk::AdSize;

// A manager that found ads off at its creation has leaving_ set, so the scan passes over it and
// callers get nullptr, just as with ads off in the build settings. A registered manager whose
// object is about to be destroyed does not count either; the scan then looks for a successor.
ADManager* ADManager::Instance(Runtime& rt) {
  if (!buildSettings(rt).adsEnabled) return nullptr;
  if (ADManager* m = _instance.get(); m && !m->entity().pendingDestroy()) return m;
  // None registered: take a live one of this runtime, if any, the first made first.
  for (Component* c : rt.componentsOf<ADManager>()) {
    auto* m = static_cast<ADManager*>(c);
    if (!m || !m->live() || m->leaving_ || m->entity().pendingDestroy()) continue;
    // Registered before the calls below, because overlay() prefers the registered manager's
    // overlay; with the old entry still in place, this one could build its views on the overlay of
    // an object that is going away.
    _instance = refTo(m);
    m->becomeRegistered();
    // It may have started while it had nothing to build its views with.
    if (m->started && !m->viewsBuilt_) m->SetUpAdViews();
    return m;
  }
  return nullptr;
}

// An unregistered manager uses the registered one's overlay when there is one. The registered
// manager, or one with nobody registered, falls back to its own, which may be null, so callers of
// ads() and video() check the result.
AdOverlay* ADManager::overlay() const {
  if (ADManager* reg = _instance.get(); reg && reg != this)
    if (AdOverlay* o = reg->overlay_.get()) return o;
  return overlay_.get();
}

adsdk::MobileAds* ADManager::ads() const {
  AdOverlay* o = overlay();
  return o ? &o->ads() : nullptr;
}

adsdk::VideoAds* ADManager::video() const {
  AdOverlay* o = overlay();
  return o ? &o->video() : nullptr;
}

void ADManager::becomeRegistered() {
  // An overlay from an earlier registration is kept, and its house ads are not set again. If
  // attaching fails, overlay_ stays empty and viewsBuilt_ stays false.
  if (!overlay_) {
    if (AdOverlay* o = AdOverlay::attachTo(entity())) {
      overlay_ = refTo(o);
      o->ads().setHouseAds(houseAdsFrom(buildSettings(runtime())));
    }
  }
  // Moving the object out of the scene is left to a safe point: this may run in the middle of
  // the scene's own creation calls.
  if (AdOverlay* o = overlay_.get()) o->keepAcrossLoadsSoon(entity());
}

void ADManager::onCreate() {
  // --no-ads, or the player's setting "NoAds" = 1 (read here too, so a change made before the
  // manager's scene counts).
  if (!buildSettings(runtime()).adsEnabled || keys::kNoAds.read(runtime().prefs()) == 1) {
    // Ads are off for this run: the manager leaves the scene and every request is skipped.
    runtime().log().info("ads off: ad manager removed");
    leaveScene();
    return;
  }
  ADManager* reg = _instance.get();
  if (!reg) {
    // Set first, so that ads() at the end of this method finds the overlay attached by
    // becomeRegistered.
    _instance = refTo(this);
    becomeRegistered();
  } else if (&reg->entity() != &entity()) {
    // Objects are compared, not components: Leave destroys the whole object, so a second manager
    // on the registered one's object must not bring it down.
    leaveScene();
  }
  // A duplicate gets here too, and ads() then gives it the registered manager's SDK.
  if (adsdk::MobileAds* sdk = ads()) sdk->initialise(buildSettings(runtime()).adAppId);
}

// The flag takes effect at once, while the object lives on until the next frame: in between,
// onStart builds nothing and Instance does not pick this manager.
void ADManager::leaveScene() {
  leaving_ = true;
  startSequence("Leave", Leave());
}

Sequence ADManager::Leave() {
  co_await nextFrame();
  runtime().destroy(entity());
}

void ADManager::onStart() {
  if (leaving_ || entity().pendingDestroy()) return;  // a duplicate on its way out
  // becomeRegistered only asked for the object to be kept across loads; the creation calls are
  // over now, so the pending move can be made.
  if (AdOverlay* o = overlay_.get()) o->flushPendingKeep();
  const BuildSettings& s = buildSettings(runtime());
  // SetUpAdViews reads the unit ids from these fields, so they are filled before it runs.
  bannerTL = s.adUnitTopLeft;
  bannerTR = s.adUnitTopRight;
  bannerBL = s.adUnitBottomLeft;
  bannerBR = s.adUnitBottomRight;
  interstitialID = s.adUnitInterstitial;
  SetUpAdViews();
}

void ADManager::SetUpAdViews() {
  adsdk::MobileAds* sdk = ads();
  // Without an SDK viewsBuilt_ stays false, so Instance can build the views later, once this
  // manager is registered.
  if (viewsBuilt_ || !sdk) return;
  const AdSize standard = AdSize::standard();
  const AdSize large = AdSize::custom(largeBannerWidth, largeBannerHeight);
  // Points at this manager's own fields: the loop writes each new banner id straight into the
  // field that the show and hide methods read.
  struct View {
    adsdk::BannerId* handle;
    const std::string* unit;
    AdSize size;
    AdPosition position;
  };
  // Nine views share four ad units: the top-left unit serves three (full width, standard and
  // large), each other corner two.
  const View views[] = {
      {&bannerViewSmart, &bannerTL, AdSize::fullWidth(), AdPosition::Top},
      {&bannerViewTopLeft, &bannerTL, standard, AdPosition::TopLeft},
      {&bannerViewTopRight, &bannerTR, standard, AdPosition::TopRight},
      {&bannerViewBottomLeft, &bannerBL, standard, AdPosition::BottomLeft},
      {&bannerViewBottomRight, &bannerBR, standard, AdPosition::BottomRight},
      {&bannerViewTopLeftLarge, &bannerTL, large, AdPosition::TopLeft},
      {&bannerViewTopRightLarge, &bannerTR, large, AdPosition::TopRight},
      {&bannerViewBottomLeftLarge, &bannerBL, large, AdPosition::BottomLeft},
      {&bannerViewBottomRightLarge, &bannerBR, large, AdPosition::BottomRight},
  };
  for (const View& v : views) {
    *v.handle = sdk->createBanner(*v.unit, v.size, v.position);
    sdk->loadBanner(*v.handle, AdRequest{});
    // Loaded but hidden, so each banner waits for its own show request.
    sdk->hideBanner(*v.handle);
  }
  interstitial = sdk->createInterstitial(interstitialID);
  sdk->loadInterstitial(interstitial, AdRequest{});
  // Set last, since it opens the way for requests that use the handles filled above.
  viewsBuilt_ = true;
}

// Before the views are built the handles are still kNoAd, so the request is dropped, not
// remembered for later.
void ADManager::showView(adsdk::BannerId id) {
  if (!viewsBuilt_) return;
  if (adsdk::MobileAds* sdk = ads()) sdk->showBanner(id);
}

void ADManager::hideView(adsdk::BannerId id) {
  if (!viewsBuilt_) return;
  if (adsdk::MobileAds* sdk = ads()) sdk->hideBanner(id);
}

// Each request names one view and leaves the other eight as they are, so a caller that swaps
// banners has to send the hide as well as the show.
void ADManager::ShowBannerTopLeft() { showView(bannerViewTopLeft); }
void ADManager::ShowBannerTopRight() { showView(bannerViewTopRight); }
void ADManager::ShowBannerBottomLeft() { showView(bannerViewBottomLeft); }
void ADManager::ShowBannerBottomRight() { showView(bannerViewBottomRight); }
void ADManager::ShowBannerTopLeftLarge() { showView(bannerViewTopLeftLarge); }
void ADManager::ShowBannerTopRightLarge() { showView(bannerViewTopRightLarge); }
void ADManager::ShowBannerBottomLeftLarge() { showView(bannerViewBottomLeftLarge); }
void ADManager::ShowBannerBottomRightLarge() { showView(bannerViewBottomRightLarge); }
void ADManager::ShowBannerSmart() { showView(bannerViewSmart); }
void ADManager::HideBannerTopLeft() { hideView(bannerViewTopLeft); }
void ADManager::HideBannerTopRight() { hideView(bannerViewTopRight); }
void ADManager::HideBannerBottomLeft() { hideView(bannerViewBottomLeft); }
void ADManager::HideBannerBottomRight() { hideView(bannerViewBottomRight); }
void ADManager::HideBannerTopLeftLarge() { hideView(bannerViewTopLeftLarge); }
void ADManager::HideBannerTopRightLarge() { hideView(bannerViewTopRightLarge); }
void ADManager::HideBannerBottomLeftLarge() { hideView(bannerViewBottomLeftLarge); }
void ADManager::HideBannerBottomRightLarge() { hideView(bannerViewBottomRightLarge); }
void ADManager::HideBannerSmart() { hideView(bannerViewSmart); }

// Does not check viewsBuilt_ itself; ShowInterstitial does so before calling it, so the
// interstitial handle has been created by then.
void ADManager::RequestInterstitial() {
  if (adsdk::MobileAds* sdk = ads()) sdk->loadInterstitial(interstitial, AdRequest{});
}

// If no ad has loaded yet, nothing appears now; the request made here is for a later call.
void ADManager::ShowInterstitial() {
  if (!viewsBuilt_) return;
  adsdk::MobileAds* sdk = ads();
  if (!sdk) return;
  if (sdk->isLoaded(interstitial)) {
    sdk->showInterstitial(interstitial);
    RequestInterstitial();
  }
  RequestInterstitial();
}

void ADManager::GamePlay() {
  if (!viewsBuilt_) return;
  // A ready video ends the call here, so one request does not bring up both a video and an
  // interstitial.
  if (adsdk::VideoAds* v = video(); v && v->isReady()) {
    v->show();
    return;
  }
  ShowInterstitial();
}

void ADManager::Exit() { GamePlay(); }

void ADManager::BackPress() {
  if (!viewsBuilt_) return;
  if (adsdk::VideoAds* v = video(); v && v->isReady()) v->show();
}

void ADManager::DestroyInterstitial() {
  if (!viewsBuilt_) return;
  if (adsdk::MobileAds* sdk = ads()) sdk->destroyInterstitial(interstitial);
}

// SetUpAdViews and RequestInterstitial are not listed as operations, since they run as steps of
// the other methods.
void ADManager::describe(ClassBuilder<ADManager>& c) {
  c.global("_instance", &_instance);
  c.operation("ShowBannerTopLeft", &ADManager::ShowBannerTopLeft)
      .operation("ShowBannerTopRight", &ADManager::ShowBannerTopRight)
      .operation("ShowBannerBottomLeft", &ADManager::ShowBannerBottomLeft)
      .operation("ShowBannerBottomRight", &ADManager::ShowBannerBottomRight)
      .operation("ShowBannerTopLeftLarge", &ADManager::ShowBannerTopLeftLarge)
      .operation("ShowBannerTopRightLarge", &ADManager::ShowBannerTopRightLarge)
      .operation("ShowBannerBottomLeftLarge", &ADManager::ShowBannerBottomLeftLarge)
      .operation("ShowBannerBottomRightLarge", &ADManager::ShowBannerBottomRightLarge)
      .operation("ShowBannerSmart", &ADManager::ShowBannerSmart)
      .operation("HideBannerTopLeft", &ADManager::HideBannerTopLeft)
      .operation("HideBannerTopRight", &ADManager::HideBannerTopRight)
      .operation("HideBannerBottomLeft", &ADManager::HideBannerBottomLeft)
      .operation("HideBannerBottomRight", &ADManager::HideBannerBottomRight)
      .operation("HideBannerTopLeftLarge", &ADManager::HideBannerTopLeftLarge)
      .operation("HideBannerTopRightLarge", &ADManager::HideBannerTopRightLarge)
      .operation("HideBannerBottomLeftLarge", &ADManager::HideBannerBottomLeftLarge)
      .operation("HideBannerBottomRightLarge", &ADManager::HideBannerBottomRightLarge)
      .operation("HideBannerSmart", &ADManager::HideBannerSmart)
      .operation("ShowInterstitial", &ADManager::ShowInterstitial)
      .operation("GamePlay", &ADManager::GamePlay)
      .operation("Exit", &ADManager::Exit)
      .operation("BackPress", &ADManager::BackPress)
      .operation("DestroyInterstitial", &ADManager::DestroyInterstitial);
}

}  // namespace ks
