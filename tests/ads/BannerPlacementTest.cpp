// Banners shown and hidden by request, kept through scene changes, and what the overlay shows.
#include <algorithm>
#include <set>

#include "AdsFixture.h"

namespace ks::test {
namespace {

// Follows banners across a scene change frame by frame. The manager and its views outlive the
// menu, so nothing but the level's own start takes the banners down, and that comes one frame
// after the switch.
TEST_F(AdsTest, LargeTopLeftBannerFromTheMenuStaysUpThroughTheLoadUntilTheLevelStartHidesIt) {
  enter("AdMenu");
  frames(1);
  letAdsLoad();
  ADManager* m = manager();
  // The loading panel's requests.
  caller("/Menu")->Request("ShowInterstitial");
  caller("/Menu")->Request("ShowBannerTopLeftLarge");
  caller("/Menu")->Request("ShowBannerTopRight");
  frames(1);
  // The SDK's visible flag and the overlay's object are separate things: view() reads the first,
  // shown() the second, and both have to agree.
  EXPECT_TRUE(view(m->bannerViewTopLeftLarge).visible);
  EXPECT_TRUE(shown("TopLeftLarge"));
  ASSERT_TRUE(rt->loadScene("AdLevel"));
  frames(1);  // the switch happens at the end of this frame; the level has not started
  EXPECT_EQ(rt->sceneName(), "AdLevel");
  EXPECT_FALSE(caller("/Level")->started);
  EXPECT_TRUE(view(m->bannerViewTopLeftLarge).visible);
  EXPECT_TRUE(shown("TopLeftLarge")) << "still on screen after the scene change";
  frames(1);  // the level's start hides it
  EXPECT_TRUE(caller("/Level")->started);
  EXPECT_FALSE(view(m->bannerViewTopLeftLarge).visible);
  EXPECT_FALSE(view(m->bannerViewTopRight).visible);
  EXPECT_FALSE(shown("TopLeftLarge"));
  EXPECT_FALSE(shown("TopRight"));
  // Views are never rebuilt or reloaded.
  EXPECT_EQ(view(m->bannerViewTopLeftLarge).loads, 1);
  EXPECT_EQ(sdk().banners().size(), 9u);
}

TEST_F(AdsTest, AShownBannerIsEmptyUntilItsAdArrivesAndAHiddenOneStaysHiddenWhenItsAdArrives) {
  enter("AdMenu");
  frames(1);
  ADManager* m = manager();
  m->ShowBannerBottomLeft();
  // One frame is shorter than the SDK's load delay, which gives the state between request and
  // arrival: visible is set, loaded is not, and the overlay keeps the object inactive.
  frames(1);
  EXPECT_TRUE(view(m->bannerViewBottomLeft).visible);
  EXPECT_FALSE(view(m->bannerViewBottomLeft).loaded);
  EXPECT_FALSE(shown("BottomLeft")) << "nothing to show yet";
  letAdsLoad();
  EXPECT_TRUE(view(m->bannerViewBottomLeft).loaded);
  EXPECT_TRUE(shown("BottomLeft"));
  // This view was loaded at start-up like the others but never asked for, so its ad arriving must
  // not bring it up.
  EXPECT_TRUE(view(m->bannerViewBottomRight).loaded);
  EXPECT_FALSE(shown("BottomRight"));
}

TEST_F(AdsTest, ShowingAShownBannerOrHidingAHiddenOneChangesNothing) {
  enter("AdMenu");
  frames(1);
  letAdsLoad();
  ADManager* m = manager();
  m->ShowBannerTopLeft();
  m->ShowBannerTopLeft();
  frames(1);
  EXPECT_TRUE(view(m->bannerViewTopLeft).visible);
  // The prefix also matches TopLeftLarge, so the count covers both top left views, and exactly one
  // of them may be active after the double show.
  int visibleTopLeft = 0;
  Entity* layer = rt->findPath("/ADManager/AdLayer/Banners");
  for (size_t i = 0; i < layer->childCount(); ++i)
    visibleTopLeft +=
        layer->child(i).name().rfind("TopLeft", 0) == 0 && layer->child(i).activeInScene();
  EXPECT_EQ(visibleTopLeft, 1) << "one visible banner";
  m->HideBannerTopRight();  // already hidden
  frames(1);
  // Only the top left view may be visible, which also shows that hiding the hidden top right one
  // touched no other view.
  for (size_t i = 0; i < sdk().banners().size(); ++i)
    EXPECT_EQ(sdk().banners()[i].visible, adsdk::BannerId(i) == m->bannerViewTopLeft) << i;
  m->HideBannerTopLeft();
  m->HideBannerTopLeft();
  frames(1);
  EXPECT_FALSE(shown("TopLeft"));
}

TEST_F(AdsTest, EveryShowAndHideRequestReachesItsOwnView) {
  enter("AdMenu");
  frames(1);
  letAdsLoad();
  ADManager* m = manager();
  // The view is a pointer to member because the banner ids exist only once the manager has built
  // its views; m->*k.view reads the id at run time.
  struct Case {
    const char* show;
    const char* hide;
    adsdk::BannerId ADManager::*view;
    const char* object;
  };
  const Case cases[] = {
      {"ShowBannerSmart", "HideBannerSmart", &ADManager::bannerViewSmart, "Smart"},
      {"ShowBannerTopLeft", "HideBannerTopLeft", &ADManager::bannerViewTopLeft, "TopLeft"},
      {"ShowBannerTopRight", "HideBannerTopRight", &ADManager::bannerViewTopRight, "TopRight"},
      {"ShowBannerBottomLeft", "HideBannerBottomLeft", &ADManager::bannerViewBottomLeft,
       "BottomLeft"},
      {"ShowBannerBottomRight", "HideBannerBottomRight", &ADManager::bannerViewBottomRight,
       "BottomRight"},
      {"ShowBannerTopLeftLarge", "HideBannerTopLeftLarge", &ADManager::bannerViewTopLeftLarge,
       "TopLeftLarge"},
      {"ShowBannerTopRightLarge", "HideBannerTopRightLarge", &ADManager::bannerViewTopRightLarge,
       "TopRightLarge"},
      {"ShowBannerBottomLeftLarge", "HideBannerBottomLeftLarge",
       &ADManager::bannerViewBottomLeftLarge, "BottomLeftLarge"},
      {"ShowBannerBottomRightLarge", "HideBannerBottomRightLarge",
       &ADManager::bannerViewBottomRightLarge, "BottomRightLarge"},
  };
  AdCaller* c = caller("/Menu");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.show);
    // The request goes by name through the type's operations, as a menu's would, and AdCaller
    // reports a failure if the manager has no operation of that name.
    c->Request(k.show);
    frames(1);
    // All nine are checked against the one requested. A show wired to the wrong view fails here,
    // and so does a hide in the previous row that left its view up.
    for (size_t i = 0; i < 9; ++i)
      EXPECT_EQ(sdk().banners()[i].visible, adsdk::BannerId(i) == m->*k.view) << i;
    EXPECT_TRUE(shown(k.object));
    c->Request(k.hide);
    frames(1);
    EXPECT_FALSE(view(m->*k.view).visible);
    EXPECT_FALSE(shown(k.object));
  }
}

TEST_F(AdsTest, BannerObjectsSitAtTheirCornersAtTheirSizesOnAnOverlayAboveTheGame) {
  enter("AdMenu");
  frames(1);
  Entity* layer = rt->findPath("/ADManager/AdLayer");
  ASSERT_NE(layer, nullptr);
  auto* canvas = layer->get<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GE(canvas->order, 1000);
  EXPECT_FLOAT_EQ(canvas->referenceSize.x, AdOverlay::kScreenWidth);
  // The full-screen ad comes after the banners, so it covers them (close button included).
  ASSERT_EQ(layer->childCount(), 2u);
  EXPECT_EQ(layer->child(0).name(), "Banners");
  EXPECT_EQ(layer->child(1).name(), "Interstitial");
  struct Case {
    const char* name;
    Vec2 anchor;
    Vec2 size;
  };
  const Case cases[] = {
      {"Smart", {0.5f, 0}, {AdOverlay::kScreenWidth, 50}},
      {"TopLeft", {0, 0}, {320, 50}},
      {"TopRight", {1, 0}, {320, 50}},
      {"BottomLeft", {0, 1}, {320, 50}},
      {"BottomRight", {1, 1}, {320, 50}},
      {"TopLeftLarge", {0, 0}, {280, 250}},
      {"TopRightLarge", {1, 0}, {280, 250}},
      {"BottomLeftLarge", {0, 1}, {280, 250}},
      {"BottomRightLarge", {1, 1}, {280, 250}},
  };
  // Anchor and pivot are the same point, so a banner's own corner lies on that corner of the
  // canvas: {1, 0} puts the right top corner of TopRight on the screen's right top corner. Smart
  // uses {0.5, 0}, centred along the top edge.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Entity* e = ui(k.name);
    ASSERT_NE(e, nullptr);
    auto* r = e->get<UiRect>();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->anchor.x, k.anchor.x);
    EXPECT_FLOAT_EQ(r->anchor.y, k.anchor.y);
    EXPECT_FLOAT_EQ(r->pivot.x, k.anchor.x);
    EXPECT_FLOAT_EQ(r->pivot.y, k.anchor.y);
    EXPECT_FLOAT_EQ(r->size.x, k.size.x);
    EXPECT_FLOAT_EQ(r->size.y, k.size.y);
    // The size is the banner's real size; even Smart gets its full width from size.x and not by
    // stretching.
    EXPECT_FALSE(r->stretch);
  }
}

TEST_F(AdsTest, ABannerShowsASiblingGameAndAPressOpensItsStorePage) {
  enter("AdMenu");
  frames(1);
  letAdsLoad();
  ADManager* m = manager();
  m->ShowBannerBottomRightLarge();
  frames(1);
  const adsdk::HouseAd* ad = sdk().bannerAd(m->bannerViewBottomRightLarge);
  ASSERT_NE(ad, nullptr);
  // Binding the reference to a member of the returned temporary keeps that whole settings object
  // alive to the end of the test. The runtime was started with the same settings, so the ad's link
  // must be among these.
  const auto& siblings = adTestSettings().siblingGame;
  EXPECT_NE(std::find(siblings.begin(), siblings.end(), ad->link), siblings.end());
  Entity* banner = ui("BottomRightLarge");
  EXPECT_EQ(banner->findChild("Title")->get<Text>()->text, ad->title);
  EXPECT_FALSE(ad->title.empty());
  ASSERT_TRUE(banner->get<Button>()->press());
  // This has to be an ASSERT, since the next line reads the first link. Exactly one also rules out
  // a press that opens the page twice.
  ASSERT_EQ(rt->platform().openedLinks().size(), 1u);
  EXPECT_EQ(rt->platform().openedLinks()[0], ad->link);
  // The nine views do not all advertise the same game.
  std::set<int> creatives;
  // The set keeps each creative once, so a size above one is enough to show that the views differ;
  // nine different ones are not required.
  for (auto& b : sdk().banners()) creatives.insert(b.creative);
  EXPECT_GT(creatives.size(), 1u);
}

}  // namespace
}  // namespace ks::test
