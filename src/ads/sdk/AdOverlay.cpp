/*
 * Mirrors the state of the ad SDK objects into a UI tree and turns presses on that tree back into
 * SDK calls and opened links. attachTo must run first: it builds the tree and registers the
 * overlay with the runtime. From then on each frame starts by advancing the loads and holding back
 * input, and ends in sync, which builds missing banner views, fills them and switches them on or
 * off. The UI objects hold no ad state of their own, so the SDK objects decide what is up.
 */
#include "ads/sdk/AdOverlay.h"

#include <string>

#include "ads/sdk/AdLayout.h"
#include "ads/sdk/UiNodes.h"
#include "engine/components/Ui.h"

namespace ks {

using namespace adsdk;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kBadge{1.0f, 0.78f, 0.2f, 1};

std::string initialOf(const std::string& title) { return title.empty() ? "?" : title.substr(0, 1); }

/// The small "Ad" mark every ad carries in its top-left corner.
void addBadge(Entity& parent, Runtime& rt) {
  auto badge = makeNode(rt, "Badge");
  pin(*badge, {0, 0}, {0, 0}, {22, 13});
  paint(*badge, kBadge, 2);
  auto text = makeNode(rt, "Label");
  fill(*text);
  label(*text, "Ad", 10, kInk, true);
  badge->addChild(std::move(text));
  attachNode(parent, std::move(badge));
}

/// A rounded square with the game's initial.
std::unique_ptr<Entity> makeIcon(Runtime& rt, Vec2 anchor, Vec2 offset, float side) {
  auto icon = makeNode(rt, "Icon");
  pin(*icon, anchor, offset, {side, side});
  paint(*icon, kWhite, side * 0.18f);
  auto letter = makeNode(rt, "Letter");
  fill(*letter);
  label(*letter, "?", side * 0.6f, kInk, true);
  icon->addChild(std::move(letter));
  return icon;
}

std::unique_ptr<Entity> makeLine(Runtime& rt, const std::string& name, Vec2 anchor, Vec2 offset,
                                 Vec2 size, float textSize, const Color& c, bool bold,
                                 const std::string& align) {
  auto line = makeNode(rt, name);
  pin(*line, anchor, offset, size);
  label(*line, "", textSize, c, bold, align);
  return line;
}

std::unique_ptr<Entity> makeAction(Runtime& rt, Vec2 anchor, Vec2 offset, Vec2 size,
                                   const std::string& text, float textSize) {
  auto action = makeNode(rt, "Action");
  pin(*action, anchor, offset, size);
  paint(*action, kWhite, size.y * 0.2f);
  auto t = makeNode(rt, "Label");
  fill(*t);
  label(*t, text, textSize, kInk, true);
  action->addChild(std::move(t));
  return action;
}

void setText(Entity& root, const std::string& path, const std::string& text) {
  if (Entity* e = root.findChild(path))
    if (auto* t = e->get<Text>()) t->text = text;
}

// An empty path means the root itself. A path that finds nothing, or a node without the wanted
// component, is skipped silently, so the node names used when building and when filling must
// agree.
void setColour(Entity& root, const std::string& path, const Color& c, bool onText) {
  Entity* e = path.empty() ? &root : root.findChild(path);
  if (!e) return;
  if (onText) {
    if (auto* t = e->get<Text>()) t->color = c;
  } else if (auto* im = e->get<Image>()) {
    im->color = c;
  }
}

}  // namespace

// The runtime holds a plain pointer to this system, so it has to be taken off the list before the
// object goes. system_ stays null when the overlay was never registered.
AdOverlay::~AdOverlay() {
  if (system_) system_->removeSystem(this);
}

AdOverlay* AdOverlay::attachTo(Entity& owner) {
  Runtime& rt = owner.runtime();
  // Checked before anything is built, so a missing type leaves the owner untouched.
  for (const char* t : {"AdOverlay", "Canvas", "UiRect", "Image", "Text", "Button"}) {
    if (!rt.types().find(t)) {
      rt.log().error(std::string("ads: the type ") + t + " is not registered; no ads are shown");
      return nullptr;
    }
  }
  auto layer = makeNode(rt, "AdLayer");
  auto* canvas = addPart<Canvas>(*layer, "Canvas");
  canvas->referenceSize = {kScreenWidth, kScreenHeight};
  canvas->order = kCanvasOrder;
  auto* self = addPart<AdOverlay>(*layer, "AdOverlay");
  // Moving the unique_ptr hands over ownership but does not move the entity, so self stays valid
  // after this line.
  Entity& placed = attachNode(owner, std::move(layer));
  self->layer_ = placed.ref();
  auto banners = makeNode(rt, "Banners");
  fill(*banners);
  self->bannerRoot_ = attachNode(placed, std::move(banners)).ref();
  self->buildInterstitial(placed);
  rt.addSystem(self);
  self->system_ = &rt;
  return self;
}

void AdOverlay::keepAcrossLoadsSoon(Entity& e) { pendingKeep_ = e.ref(); }

// The request is cleared before it is acted on, so it is carried out at most once. An object that
// has gone, or is about to be destroyed, drops it. There is one slot: a second request before the
// flush replaces the first.
void AdOverlay::flushPendingKeep() {
  Entity* e = pendingKeep_.get();
  pendingKeep_.reset();
  if (e && !e->pendingDestroy()) e->runtime().keepAcrossLoads(*e);
}

// Banners sharing a place need distinct names to be found by path: the first is "TopLeft", the
// next "TopLeft-2", then "TopLeft-3".
std::string AdOverlay::freeName(const std::string& base) const {
  Entity* layer = bannerRoot_.get();
  if (!layer || !layer->findChild(base)) return base;
  for (int n = 2;; ++n) {
    std::string name = base + "-" + std::to_string(n);
    if (!layer->findChild(name)) return name;
  }
}

void AdOverlay::buildInterstitial(Entity& layer) {
  Runtime& rt = layer.runtime();
  auto screen = makeNode(rt, "Interstitial");
  fill(*screen);
  paint(*screen, {0.04f, 0.05f, 0.08f, 1});
  // Presses anywhere on the full screen land here and go no further.
  addPart<Button>(*screen, "Button");

  auto card = makeNode(rt, "Card");
  pin(*card, {0.5f, 0.5f}, {0, 0}, {600, 400});
  paint(*card, colourOf(0x2a6fdb), 18);
  card->addChild(makeIcon(rt, {0.5f, 0}, {0, 34}, 128));
  card->addChild(makeLine(rt, "Title", {0.5f, 0}, {0, 176}, {560, 56}, 44, kWhite, true, "center"));
  card->addChild(
      makeLine(rt, "Tagline", {0.5f, 0}, {0, 236}, {560, 32}, 22, kWhite, false, "center"));
  auto install = makeAction(rt, {0.5f, 1}, {0, -30}, {260, 62}, "INSTALL", 28);
  // The target is the layer because the AdOverlay component sits on it. The operation is looked up
  // by name, so this string must match one registered in describe.
  pressTo(*install, layer, "AdOverlay", "OpenInterstitial");
  card->addChild(std::move(install));
  screen->addChild(std::move(card));

  auto close = makeNode(rt, "Close");
  pin(*close, {1, 0}, {-14, 14}, {52, 52});
  paint(*close, {1, 1, 1, 0.9f}, 26);
  pressTo(*close, layer, "AdOverlay", "CloseInterstitial");
  auto x = makeNode(rt, "Label");
  fill(*x);
  label(*x, "X", 30, kInk, true);
  close->addChild(std::move(x));
  screen->addChild(std::move(close));

  // Stays hidden until sync sees a full-screen ad up.
  screen->setActive(false);
  Entity& placed = attachNode(layer, std::move(screen));
  addBadge(placed, rt);
  interstitial_ = placed.ref();
}

Entity* AdOverlay::buildBanner(BannerId id) {
  Entity* layer = layer_.get();
  Entity* root = bannerRoot_.get();
  const MobileAds::Banner* b = ads_.banner(id);
  if (!layer || !root || !b) return nullptr;
  Runtime& rt = layer->runtime();
  // A full-width banner is called "Smart" whatever its position; the others take the position's
  // name.
  std::string base = b->size.kind == AdSize::Kind::FullWidth
                         ? "Smart"
                         : std::string(positionName(b->position)) +
                               (b->size.kind == AdSize::Kind::Custom ? "Large" : "");
  // On the fixed 960 x 540 layout screen a full-width banner comes out as 960 x 50, since 540 lies
  // between the 400 and 720 limits.
  DpRect r = bannerRect(b->size, b->position, kScreenWidth, kScreenHeight);
  float ax = 0, ay = 0;
  bannerAnchor(b->position, ax, ay);

  auto view = makeNode(rt, freeName(base));
  // Only the size of r is used here; the anchor with a zero offset does the placing.
  pin(*view, {ax, ay}, {0, 0}, {r.w, r.h});
  paint(*view, colourOf(0x2a6fdb));
  // The id travels with the press as text and reaches OpenBanner as its argument.
  pressTo(*view, *layer, "AdOverlay", "OpenBanner", std::to_string(id));
  const float w = r.w, h = r.h;
  if (h <= 100) {
    // A strip: icon, two lines, a button on the right.
    float side = h - 12;
    // For the 320 x 50 banner the icon side is 38 and the text starts at x = 50 with a width of
    // 320 - 50 - 96 = 174, so it ends at 224. The 78-wide button, 8 from the right edge, starts at
    // 234, which leaves a gap of 10.
    float textW = w - h - 96;
    view->addChild(makeIcon(rt, {0, 0.5f}, {6, 0}, side));
    view->addChild(makeLine(rt, "Title", {0, 0}, {h, h * 0.1f}, {textW, h * 0.48f}, h * 0.34f,
                            kWhite, true, "left"));
    view->addChild(makeLine(rt, "Tagline", {0, 0}, {h, h * 0.56f}, {textW, h * 0.34f}, h * 0.24f,
                            kWhite, false, "left"));
    view->addChild(makeAction(rt, {1, 0.5f}, {-8, 0}, {78, h * 0.6f}, "PLAY", h * 0.26f));
  } else {
    // A box: icon on top, the name, a line, a wide button at the foot.
    view->addChild(makeIcon(rt, {0.5f, 0}, {0, 22}, 96));
    view->addChild(
        makeLine(rt, "Title", {0.5f, 0}, {0, 128}, {w - 20, 34}, 26, kWhite, true, "center"));
    view->addChild(
        makeLine(rt, "Tagline", {0.5f, 0}, {0, 164}, {w - 20, 24}, 16, kWhite, false, "center"));
    view->addChild(makeAction(rt, {0.5f, 1}, {0, -14}, {160, 40}, "INSTALL", 18));
  }
  view->setActive(false);
  Entity& placed = attachNode(*root, std::move(view));
  // Added after the other children, so the mark lies over the icon where the two overlap.
  addBadge(placed, rt);
  return &placed;
}

// The letter and the action text take a shade of the ad's own colour because they stand on white,
// while the title and tagline stay white on the coloured ground.
void AdOverlay::fillBanner(Entity& banner, const HouseAd& ad) {
  setColour(banner, "", colourOf(ad.colour), false);
  setColour(banner, "Action/Label", colourOf(ad.colour, -0.2f), true);
  setColour(banner, "Icon/Letter", colourOf(ad.colour, -0.2f), true);
  setText(banner, "Icon/Letter", initialOf(ad.title));
  setText(banner, "Title", ad.title);
  setText(banner, "Tagline", ad.tagline);
}

void AdOverlay::fillInterstitial(const HouseAd& ad) {
  Entity* screen = interstitial_.get();
  if (!screen) return;
  setColour(*screen, "Card", colourOf(ad.colour), false);
  setColour(*screen, "Card/Icon/Letter", colourOf(ad.colour, -0.2f), true);
  setColour(*screen, "Card/Action/Label", colourOf(ad.colour, -0.2f), true);
  setText(*screen, "Card/Icon/Letter", initialOf(ad.title));
  setText(*screen, "Card/Title", ad.title);
  setText(*screen, "Card/Tagline", ad.tagline);
}

// The id is the index into banners_, which sync grows in the same order as the SDK's list. An id
// sync has not reached yet is past the end and gives nullptr.
Entity* AdOverlay::bannerObject(BannerId id) const {
  if (id < 0 || size_t(id) >= banners_.size()) return nullptr;
  return banners_[size_t(id)].object.get();
}

void AdOverlay::sync() {
  const auto& views = ads_.banners();
  for (size_t i = banners_.size(); i < views.size(); ++i) {
    BannerUi ui;
    if (Entity* e = buildBanner(BannerId(i))) ui.object = e->ref();
    // Pushed even when no view could be built: skipping a slot would shift every later banner away
    // from its id.
    banners_.push_back(ui);
  }
  for (size_t i = 0; i < views.size(); ++i) {
    Entity* e = banners_[i].object.get();
    if (!e) continue;
    const HouseAd* ad = ads_.bannerAd(BannerId(i));
    // The starting -2 differs from the index of a real ad, so the first ad is drawn: with creative
    // 0, -2 != 0 fills the view and stores 0, and later frames skip the work until a reload brings
    // another index.
    if (ad && banners_[i].creative != views[i].creative) {
      fillBanner(*e, *ad);
      banners_[i].creative = views[i].creative;
    }
    // A shown view is empty until its ad arrives.
    e->setActive(views[i].visible && ad != nullptr);
  }
  if (Entity* screen = interstitial_.get()) {
    // Filled when a new creative comes up, as the banners are, not every frame.
    const HouseAd* ad = ads_.fullScreenAd();
    // fullScreenAd points into the houseAds array, so subtracting the array's start gives the
    // creative's index.
    const int creative = ad ? int(ad - ads_.houseAds().data()) : -1;
    if (ad && creative != interstitialCreative_) {
      fillInterstitial(*ad);
      interstitialCreative_ = creative;
    }
    screen->setActive(ads_.fullScreenShowing());
  }
}

// Runs before the game sees the frame's input. While an ad is up, and until its keys are let go,
// the key state is read here and then wiped.
void AdOverlay::holdInput(Runtime& rt) {
  InputFrame& in = rt.input();
  if (ads_.fullScreenShowing()) {
    // The back key dismisses a full-screen ad, as on a phone.
    if (rt.platform().backKeyHeld() || in.pressed("escape")) CloseInterstitial();
    // Set in the closing frame too, so the key press that dismissed the ad does not reach the
    // game.
    holdUntilReleased_ = true;
  }
  if (!holdUntilReleased_) return;
  // Has to be read before the clearing below, which would make it false at once and end the hold
  // while the key is still down.
  bool anyDown = !in.keysHeld.empty() || rt.platform().backKeyHeld();
  in.keysHeld.clear();
  in.keysPressed.clear();
  rt.platform().setBackKeyHeld(false);
  // The keys that were down under the ad stay with it until they are let go.
  if (!ads_.fullScreenShowing() && !anyDown) holdUntilReleased_ = false;
}

void AdOverlay::frameBegins(Runtime& rt) {
  flushPendingKeep();
  // Unscaled time lets the loads go on while the game slows or pauses its own clock.
  double dt = rt.clock().unscaledFrameTime;
  ads_.advance(dt);
  video_.advance(dt);
  holdInput(rt);
}

void AdOverlay::frameEnds(Runtime&) { sync(); }

void AdOverlay::sceneReleasing(Runtime&) { flushPendingKeep(); }

void AdOverlay::sceneEntered(Runtime&) { flushPendingKeep(); }

// Hides the screen at once instead of waiting for sync at the end of the frame. Harmless when no
// ad is up, since closeFullScreen then returns early.
void AdOverlay::CloseInterstitial() {
  ads_.closeFullScreen();
  if (Entity* screen = interstitial_.get()) screen->setActive(false);
}

void AdOverlay::OpenBanner(int id) {
  const HouseAd* ad = ads_.bannerAd(id);
  const MobileAds::Banner* b = ads_.banner(id);
  // The SDK is asked again at the press because the view can lag behind it until the next sync.
  if (!ad || !b || !b->visible) return;
  runtime().platform().openLink(ad->link);
}

void AdOverlay::OpenInterstitial() {
  // The link must be read before closing: closeFullScreen resets the creative, after which
  // fullScreenAd returns nullptr.
  if (const HouseAd* ad = ads_.fullScreenAd()) runtime().platform().openLink(ad->link);
  CloseInterstitial();
}

// These names are the ones the pressTo calls above use; renaming one side alone breaks the button.
void AdOverlay::describe(ClassBuilder<AdOverlay>& c) {
  c.operation("CloseInterstitial", &AdOverlay::CloseInterstitial)
      .operation("OpenBanner", &AdOverlay::OpenBanner)
      .operation("OpenInterstitial", &AdOverlay::OpenInterstitial);
}

}  // namespace ks
