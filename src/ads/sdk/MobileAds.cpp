/*
 * Plays the part of a mobile-ads SDK with house ads in place of a network. Banners and
 * interstitials live in two lists whose indices are the ids; the code here only appends, so an id
 * keeps its meaning. A load just starts a timer; advance runs it down and hands out the next house
 * ad, and nothing arrives before initialise. Showing, hiding and closing change state that callers
 * read back, and calls and outcomes are noted as text.
 */
#include "ads/sdk/MobileAds.h"

namespace ks::adsdk {

namespace {

std::string sizeText(const AdSize& s) {
  if (s.kind == AdSize::Kind::FullWidth) return "full-width";
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

}  // namespace

void MobileAds::initialise(const std::string& appId) {
  ++initialiseCount_;
  note("initialise " + appId);
  if (initialised_) return;  // the first id stays, as on the device
  initialised_ = true;
  appId_ = appId;
}

// rfind from position 0 matches only at the start of an entry. The match is plain text, so the
// prefix "showBanner 1" also counts "showBanner 10".
int MobileAds::countCalls(const std::string& prefix) const {
  int n = 0;
  for (auto& c : calls_) n += c.rfind(prefix, 0) == 0;
  return n;
}

// The pointer goes straight into the list, so it must not be kept past the next createBanner,
// which may move the elements.
MobileAds::Banner* MobileAds::bannerAt(BannerId id, const char* call) {
  if (id < 0 || size_t(id) >= banners_.size()) {
    note(std::string(call) + " " + std::to_string(id) + " refused: no such banner");
    return nullptr;
  }
  return &banners_[size_t(id)];
}

// A destroyed interstitial is refused here like an unknown id, though its entry stays so that
// later ids do not shift. The const interstitial() still returns it, which is why isLoaded tests
// destroyed itself.
MobileAds::Interstitial* MobileAds::interstitialAt(InterstitialId id, const char* call) {
  if (id < 0 || size_t(id) >= interstitials_.size() || interstitials_[size_t(id)].destroyed) {
    note(std::string(call) + " " + std::to_string(id) + " refused: no such interstitial");
    return nullptr;
  }
  return &interstitials_[size_t(id)];
}

const MobileAds::Banner* MobileAds::banner(BannerId id) const {
  return id >= 0 && size_t(id) < banners_.size() ? &banners_[size_t(id)] : nullptr;
}

const MobileAds::Interstitial* MobileAds::interstitial(InterstitialId id) const {
  return id >= 0 && size_t(id) < interstitials_.size() ? &interstitials_[size_t(id)] : nullptr;
}

// Gives nullptr until a first load has filled the banner, which callers use to keep an empty view
// hidden.
const HouseAd* MobileAds::bannerAd(BannerId id) const {
  const Banner* b = banner(id);
  if (!b || b->creative < 0 || size_t(b->creative) >= houseAds_.size()) return nullptr;
  return &houseAds_[size_t(b->creative)];
}

const HouseAd* MobileAds::fullScreenAd() const {
  if (fullScreen_ == kNoAd || fullScreenCreative_ < 0 ||
      size_t(fullScreenCreative_) >= houseAds_.size())
    return nullptr;
  return &houseAds_[size_t(fullScreenCreative_)];
}

BannerId MobileAds::createBanner(const std::string& unitId, const AdSize& size,
                                 AdPosition position) {
  Banner b;
  b.unitId = unitId;
  b.size = size;
  b.position = position;
  banners_.push_back(b);
  BannerId id = BannerId(banners_.size() - 1);
  note("createBanner " + std::to_string(id) + " " + unitId + " " + sizeText(size) + " " +
       positionName(position));
  return id;
}

void MobileAds::loadBanner(BannerId id, const AdRequest& request) {
  Banner* b = bannerAt(id, "loadBanner");
  if (!b) return;
  note("loadBanner " + std::to_string(id) + (request.empty() ? "" : " with keywords"));
  ++b->loads;
  // A load asked for while another is pending restarts the wait. The earlier creative is left in
  // place, so a visible banner keeps its ad until the new one arrives.
  b->loading = true;
  b->wait = kLoadDelay;
}

void MobileAds::showBanner(BannerId id) {
  Banner* b = bannerAt(id, "showBanner");
  if (!b) return;
  note("showBanner " + std::to_string(id));
  b->visible = true;
}

void MobileAds::hideBanner(BannerId id) {
  Banner* b = bannerAt(id, "hideBanner");
  if (!b) return;
  note("hideBanner " + std::to_string(id));
  b->visible = false;
}

InterstitialId MobileAds::createInterstitial(const std::string& unitId) {
  Interstitial i;
  i.unitId = unitId;
  interstitials_.push_back(i);
  InterstitialId id = InterstitialId(interstitials_.size() - 1);
  note("createInterstitial " + std::to_string(id) + " " + unitId);
  return id;
}

void MobileAds::loadInterstitial(InterstitialId id, const AdRequest& request) {
  Interstitial* i = interstitialAt(id, "loadInterstitial");
  if (!i) return;
  note("loadInterstitial " + std::to_string(id) + (request.empty() ? "" : " with keywords"));
  ++i->loads;
  // Unlike a banner, the interstitial drops its earlier ad at once and cannot be shown until the
  // new load ends.
  i->loaded = false;
  i->creative = -1;
  i->loading = true;
  i->wait = kLoadDelay;
}

bool MobileAds::isLoaded(InterstitialId id) const {
  const Interstitial* i = interstitial(id);
  return i && !i->destroyed && i->loaded;
}

void MobileAds::showInterstitial(InterstitialId id) {
  Interstitial* i = interstitialAt(id, "showInterstitial");
  if (!i) return;
  if (!i->loaded) {
    note("showInterstitial " + std::to_string(id) + " nothing loaded");
    return;
  }
  if (fullScreen_ != kNoAd) {
    note("showInterstitial " + std::to_string(id) + " refused: a full-screen ad is up");
    return;
  }
  note("showInterstitial " + std::to_string(id));
  ++i->shows;
  // Showing uses the ad up: its creative moves to the full-screen state, so another show needs
  // another load, and reloading or destroying this interstitial leaves the ad on screen alone.
  i->loaded = false;
  fullScreen_ = id;
  fullScreenCreative_ = i->creative;
  i->creative = -1;
}

void MobileAds::destroyInterstitial(InterstitialId id) {
  Interstitial* i = interstitialAt(id, "destroyInterstitial");
  if (!i) return;
  note("destroyInterstitial " + std::to_string(id));
  i->destroyed = true;
  // Clearing both flags also drops a load still under way.
  i->loaded = i->loading = false;
  // A shown ad belongs to the screen now; it stays until the player closes it.
}

void MobileAds::closeFullScreen() {
  if (fullScreen_ == kNoAd) return;
  note("closeFullScreen " + std::to_string(fullScreen_));
  fullScreen_ = kNoAd;
  fullScreenCreative_ = -1;
}

// One turn counter serves banners and interstitials alike: three house ads give 0, 1, 2, 0 and so
// on. An empty list gives -1 and uses up no turn.
int MobileAds::nextCreative() {
  if (houseAds_.empty()) return -1;
  return int(creativeTurn_++ % houseAds_.size());
}

void MobileAds::advance(double seconds) {
  // Loads requested before initialise stay pending with their full wait and start counting down
  // afterwards.
  if (!initialised_ || seconds < 0) return;
  for (size_t k = 0; k < banners_.size(); ++k) {
    Banner& b = banners_[k];
    if (!b.loading) continue;
    b.wait -= seconds;
    // The margin absorbs rounding from repeated subtraction: in doubles, 1.0 less ten steps of 0.1
    // leaves about 1.4e-16, which would otherwise cost one more frame.
    if (b.wait > 1e-9) continue;
    b.loading = false;
    int c = nextCreative();
    // Without a house ad the load ends here, and a creative from an earlier load stays as it was.
    if (c < 0) {
      note("banner " + std::to_string(k) + " no fill");
      continue;  // a failed load is not retried
    }
    b.creative = c;
    b.loaded = true;
    note("banner " + std::to_string(k) + " loaded " + houseAds_[size_t(c)].title);
  }
  // Banners are served first, so when both finish in the same step the banner takes the earlier
  // turn.
  for (size_t k = 0; k < interstitials_.size(); ++k) {
    Interstitial& i = interstitials_[k];
    if (!i.loading || i.destroyed) continue;
    i.wait -= seconds;
    if (i.wait > 1e-9) continue;
    i.loading = false;
    int c = nextCreative();
    if (c < 0) {
      note("interstitial " + std::to_string(k) + " no fill");
      continue;
    }
    i.creative = c;
    i.loaded = true;
    note("interstitial " + std::to_string(k) + " loaded " + houseAds_[size_t(c)].title);
  }
}

}  // namespace ks::adsdk
