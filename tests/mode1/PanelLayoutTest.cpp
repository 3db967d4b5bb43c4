// The level's screen as the player sees it, laid out at the window sizes we support: the HUD and
// every card clear of the top corner banners, and the not-enough-coins message the one card in
// front while the ad wait and the failure panel come up behind it.
#include <string>
#include <vector>

#include "Mode1Fixture.h"
#include "ads/sdk/AdLayout.h"
#include "ads/sdk/AdOverlay.h"
#include "render/UiLayout.h"

namespace ks::test {
namespace {

using render::Rect;

// Strict comparisons mean that rectangles which only share an edge do not overlap: one from 0 to
// 10 and one starting at 10 are clear of each other.
bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
// Shared edges count as inside, so a rectangle lies inside itself and a box may sit flush with the
// window's border.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}
// For failure messages only. The casts cut off fractions, so an edge at 720.4 prints as 720 and a
// miss of less than a pixel may not show in the text.
std::string show(const Rect& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
         std::to_string(int(r.w)) + "x" + std::to_string(int(r.h)) + ")";
}

struct WindowSize {
  int w, h;
};
// Two 16:9 sizes and two 4:3 sizes, because the shape of the window moves the layout as well as
// its scale.
const WindowSize kSizes[] = {{1280, 720}, {800, 600}, {1920, 1080}, {1024, 768}};

/// The standard banner of a top corner in window pixels, as the ad layer places it.
Rect topBanner(adsdk::AdPosition p, int w, int h) {
  // The ad layer places banners in its own units, so the window is divided by s going in and the
  // result multiplied by s coming out. With s at 1.5 a 1920-pixel window is 1280 units wide, and a
  // banner at x = 100 lands on pixel 150.
  const float s = render::canvasScale({AdOverlay::kScreenWidth, AdOverlay::kScreenHeight}, w, h);
  adsdk::DpRect r = adsdk::bannerRect(adsdk::AdSize::standard(), p, w / s, h / s);
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

class PanelLayoutTest : public Mode1Test {
 protected:
  // Lays out the scene as it stands at the time of the call, for a size that needs no real window.
  // Panels must be switched on first, and a frame built before a change does not show it.
  render::UiFrame layout(int w, int h) {
    render::UiFrame f;
    render::UiLayout().build(*rt, w, h, f);
    return f;
  }
  Rect rectOf(const render::UiFrame& f, const std::string& path) {
    auto it = f.rects.find(&at(path));
    // A missing object is recorded as a failure and an empty rectangle returned, so the other
    // paths still get checked. The empty one may pass the checks that follow, but the test has
    // failed by then.
    if (it == f.rects.end()) {
      ADD_FAILURE() << path << " is not laid out";
      return {};
    }
    return it->second;
  }
  int drawIndex(const std::string& child) {
    Entity& canvas = at("/Canvas");
    // The canvas draws its children in order, so a higher index lies in front.
    for (size_t i = 0; i < canvas.childCount(); ++i)
      if (canvas.child(i).name() == child) return int(i);
    ADD_FAILURE() << "no /Canvas/" << child;
    // -1 would pass the "is behind" comparison, so the failure recorded above is what stops a
    // misspelt name from going unnoticed.
    return -1;
  }
};

TEST_F(PanelLayoutTest, HudAndCardsStayClearOfTheTopBanners) {
  enterLevel(3);
  const std::vector<std::string> hud = {"/Canvas/HUD/CoinBox",
                                        "/Canvas/HUD/LevelBox",
                                        "/Canvas/HUD/Hint",
                                        "/Canvas/HUD/Timer",
                                        "/Canvas/HUD/Pause",
                                        "/Canvas/HUD/Controls/Camera",
                                        "/Canvas/HUD/Controls/Control",
                                        "/Canvas/HUD/Controls/Sky",
                                        "/Canvas/HUD/Promo/Bike",
                                        "/Canvas/HUD/Promo/Bus",
                                        "/Canvas/HUD/Promo/Rate",
                                        "/Canvas/HUD/CheckpointCue"};
  const std::vector<std::string> cards = {
      "/Canvas/PausePanel/Card", "/Canvas/FailPanel/Card", "/Canvas/CompletePanel/Card",
      "/Canvas/CoinInfoPanel/Card", "/Canvas/NotEnoughCoins/Card"};
  // It is the panel around each card that gets switched on and off, so the parent is activated.
  // All five are open together, which is fine here because cards are compared with the banners and
  // not with each other.
  for (const std::string& c : cards) at(c).parent()->setActive(true);
  at("/Canvas/HUD/CheckpointCue").setActive(true);
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    render::UiFrame f = layout(size.w, size.h);
    const Rect window{0, 0, float(size.w), float(size.h)};
    const Rect banners[] = {topBanner(adsdk::AdPosition::TopLeft, size.w, size.h),
                            topBanner(adsdk::AdPosition::TopRight, size.w, size.h)};
    // HUD items and cards share the same two rules: wholly within the window and off both banners.
    for (const auto* list : {&hud, &cards}) {
      for (const std::string& path : *list) {
        Rect r = rectOf(f, path);
        EXPECT_TRUE(inside(r, window)) << path << " " << show(r) << " leaves the window";
        for (const Rect& b : banners)
          EXPECT_FALSE(overlaps(r, b)) << path << " " << show(r) << " under banner " << show(b);
      }
    }
  }
}

TEST_F(PanelLayoutTest, NotEnoughCoinsIsTheOneCardInFront) {
  enterLevel(3);
  // Everything that can be up while the message is: the offer it replaced, the ad wait and the
  // failure panel the failure sequence brings up behind it.
  for (const char* p : {"/Canvas/CoinInfoPanel", "/Canvas/AdLoading", "/Canvas/FailPanel",
                        "/Canvas/NotEnoughCoins"})
    at(p).setActive(true);
  // Draw order is the first of three conditions for hiding what lies behind; the card must also be
  // opaque and large enough, which the checks below cover.
  const int front = drawIndex("NotEnoughCoins");
  for (const char* behind :
       {"AdLoading", "FailPanel", "CoinInfoPanel", "PausePanel", "CompletePanel", "Tutorial"})
    EXPECT_LT(drawIndex(behind), front) << behind << " is drawn over the message";
  for (const char* card :
       {"PausePanel", "FailPanel", "CompletePanel", "CoinInfoPanel", "NotEnoughCoins"}) {
    Image* im = at(std::string("/Canvas/") + card + "/Card").get<Image>();
    ASSERT_NE(im, nullptr) << card;
    // Full alpha on the card's image. Anything less would let the failure text show through the
    // message even with the right order and size.
    EXPECT_EQ(im->color.a, 1.0f) << card << "'s card lets what is behind it show through";
  }
  for (WindowSize size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    render::UiFrame f = layout(size.w, size.h);
    Rect message = rectOf(f, "/Canvas/NotEnoughCoins/Card");
    // Both rectangles come from the same frame, so they can be compared directly. Anything
    // reaching past the message card's edge would be visible next to it.
    for (const char* hidden : {"/Canvas/FailPanel/Card", "/Canvas/CoinInfoPanel/Card",
                               "/Canvas/AdLoading/Text", "/Canvas/AdLoading/Spinner"})
      EXPECT_TRUE(inside(rectOf(f, hidden), message))
          << hidden << " " << show(rectOf(f, hidden)) << " shows beside the message "
          << show(message);
    // Its OK is the topmost thing under the pointer: the ad wait's backdrop does not take it.
    Rect ok = rectOf(f, "/Canvas/NotEnoughCoins/Card/Ok");
    Button* top = nullptr;
    // There is no break: hit areas are listed from back to front, so the last one containing the
    // centre of the OK button is the one that gets the press.
    for (const auto& hit : f.hits)
      if (hit.rect.contains(ok.x + ok.w / 2, ok.y + ok.h / 2)) top = hit.button.get();
    EXPECT_EQ(top, at("/Canvas/NotEnoughCoins/Card/Ok").get<Button>());
  }
}

TEST_F(PanelLayoutTest, CardTextIsReadableAtTheSmallestWindow) {
  enterLevel(3);
  // Pixels per canvas unit at 800x600. A text's size times this is its height on screen, so at a
  // scale of 0.5 a text would need size 24 to reach the 12-pixel minimum.
  const float scale = render::canvasScale(at("/Canvas").get<Canvas>()->referenceSize, 800, 600);
  std::vector<Entity*> open = {&at("/Canvas/PausePanel"),     &at("/Canvas/FailPanel"),
                               &at("/Canvas/CompletePanel"),  &at("/Canvas/CoinInfoPanel"),
                               &at("/Canvas/NotEnoughCoins"), &at("/Canvas/AdLoading")};
  int texts = 0;
  // Walks the panels with its own stack and reads the Text components directly, so nothing has to
  // be switched on or laid out. The order of visits does not matter.
  while (!open.empty()) {
    Entity* e = open.back();
    open.pop_back();
    for (size_t i = 0; i < e->childCount(); ++i) open.push_back(&e->child(i));
    // Texts that are empty at this point are skipped, since they draw nothing and would only
    // inflate the count.
    if (const Text* t = e->get<Text>(); t && !t->text.empty()) {
      ++texts;
      EXPECT_GE(t->size * scale, 12.0f) << e->path() << " \"" << t->text << "\" at 800x600";
    }
  }
  // Guards against an empty pass: if the panels lost their texts, the loop would check nothing and
  // still succeed.
  EXPECT_GT(texts, 20);
}

}  // namespace
}  // namespace ks::test
