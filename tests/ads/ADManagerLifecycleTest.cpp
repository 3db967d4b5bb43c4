// The ad manager's registration, survival across loads and start-up order.
#include <algorithm>

#include "AdsFixture.h"

namespace ks::test {
namespace {

using adsdk::AdPosition;
using adsdk::AdSize;

// Both managers are created as the scene is entered, and the first must be the registered one even
// before a frame has run. After one frame the second's object must be gone, while the first is
// still registered.
TEST_F(AdsTest, SecondManagerInOneSceneRemovesItsOwnObjectAndInstanceIsTheFirst) {
  enterFile("TwoManagers");
  Entity* first = rt->findPath("/First");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager(), first->get<ADManager>());
  frames(1);
  EXPECT_EQ(rt->findPath("/Second"), nullptr) << "the duplicate's object is released";
  ASSERT_NE(rt->findPath("/First"), nullptr);
  EXPECT_EQ(manager(), rt->findPath("/First")->get<ADManager>());
  // Both initialised the SDK; only the survivor built views.
  EXPECT_EQ(sdk().initialiseCount(), 2);
  // Nine banners and one interstitial are a single manager's set. Had the duplicate built its
  // views too, there would be eighteen banners and two createInterstitial calls.
  EXPECT_EQ(sdk().banners().size(), 9u);
  EXPECT_EQ(sdk().countCalls("createInterstitial"), 1);
}

TEST_F(AdsTest, ManagerObjectIsKeptAcrossLoadsAndAReturnToItsSceneMakesNoSecondManager) {
  enter("AdMenu");
  frames(1);
  ADManager* m = manager();
  ASSERT_NE(m, nullptr);
  // The manager and its object are held as raw pointers so that the later checks compare identity:
  // a manager destroyed and made afresh under the same name would not count as kept.
  Entity* obj = &m->entity();
  EXPECT_TRUE(rt->isSceneRoot(*obj));
  ASSERT_TRUE(rt->loadScene("AdLevel"));
  // A requested load takes effect at the end of a frame, so the second frame is the one in which
  // the new scene's scripts start.
  frames(2);
  EXPECT_EQ(rt->sceneName(), "AdLevel");
  EXPECT_EQ(manager(), m);
  EXPECT_EQ(rt->findPath("/ADManager"), obj);
  ASSERT_TRUE(rt->loadScene(0));
  frames(2);
  EXPECT_EQ(rt->sceneName(), "AdMenu");
  EXPECT_EQ(manager(), m);
  // Counting over all entities is needed because manager() gives a single answer and would not
  // reveal a second manager brought in by the return to AdMenu.
  int managers = 0;
  rt->forEachEntity([&](Entity& e) { managers += e.get<ADManager>() != nullptr; });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(sdk().banners().size(), 9u);
}

TEST_F(AdsTest, ManagerAmongOtherRootsSurvivesBeingKeptDuringTheScenesCreationCalls) {
  // "Sky" comes before and "Menu", "Ground" after the manager: moving it out of the scene's
  // root list while the scene is being entered must not upset the entry of the others.
  enter("AdMenu");
  // No frame has run yet, so this looks at the state straight after the creation calls. A root
  // skipped during entry would be missing or inactive here, and one that missed its start shows up
  // after the frame below.
  EXPECT_TRUE(rt->findPath("/Menu")->activeInScene());
  EXPECT_TRUE(rt->findPath("/Ground")->activeInScene());
  EXPECT_TRUE(rt->findPath("/Sky")->activeInScene());
  frames(1);
  EXPECT_TRUE(caller("/Menu")->started);
  // The three are Sky, Menu and Ground. The kept manager no longer counts among the scene's own
  // roots.
  EXPECT_EQ(rt->scene()->roots.size(), 3u);
}

TEST_F(AdsTest, InstanceRegistersALiveManagerWhenNoneIsRegistered) {
  enter("AdMenu");
  frames(1);
  ADManager* m = rt->findPath("/ADManager")->get<ADManager>();
  ADManager::_instance.reset();
  // The field is read directly because Instance() would itself look for a live manager and
  // register it, which is the very step tested next.
  EXPECT_EQ(ADManager::_instance.get(), nullptr);
  EXPECT_EQ(ADManager::Instance(*rt), m);
  EXPECT_EQ(ADManager::_instance.get(), m);
  ASSERT_TRUE(rt->loadScene("AdLevel"));
  frames(1);
  EXPECT_EQ(rt->findPath("/ADManager"), &m->entity()) << "kept across the load";
}

// Each request notes whether Instance() gave a manager and returns early when it did not, so the
// two false entries stand for two requests that were dropped without stopping the script.
TEST_F(AdsTest, InstanceIsNoneWithoutAManagerAndTheCallerCarriesOn) {
  enterFile("NoManager");
  frames(2);
  AdCaller* c = caller("/Menu");
  EXPECT_EQ(ADManager::Instance(*rt), nullptr);
  EXPECT_EQ(c->sawManager, (std::vector<bool>{false, false}));
  // onFrame adds an entry in every frame, an empty one when no key is held, so a size above zero
  // shows that frames still reach the caller.
  EXPECT_GT(c->keysSeen.size(), 0u) << "the caller kept running";
}

TEST_F(AdsTest, AdsSwitchedOffLeaveTheManagerOutAndSkipEveryRequest) {
  BuildSettings s = adTestSettings();
  s.adsEnabled = false;
  // The settings have to be in place before the scene is entered, because start() hands them to
  // the runtime and the manager is already refused during the creation calls.
  useSettings(s);
  enter("AdMenu");
  EXPECT_EQ(ADManager::Instance(*rt), nullptr);
  frames(1);
  EXPECT_EQ(rt->findPath("/ADManager"), nullptr);
  EXPECT_EQ(ADManager::Instance(*rt), nullptr);
  // With no manager the request ends before any operation is looked up, leaving only a false at
  // the back of sawManager.
  caller("/Menu")->Request("ShowBannerTopLeft");
  EXPECT_EQ(caller("/Menu")->sawManager.back(), false);
  EXPECT_TRUE(rt->log().contains("ads off: ad manager removed"));
}

TEST_F(AdsTest, NothingIsServedBeforeTheViewsAreBuilt) {
  enterFile("EarlyRequests");
  ADManager* m = manager();
  ASSERT_NE(m, nullptr);
  // The eager script's creation calls reached a registered manager that had not started yet.
  EXPECT_EQ(caller("/Eager")->sawManager, std::vector<bool>(6, true));
  EXPECT_FALSE(m->viewsBuilt());
  EXPECT_EQ(sdk().banners().size(), 0u);
  EXPECT_EQ(sdk().countCalls("loadInterstitial"), 0);
  EXPECT_EQ(sdk().countCalls("showBanner"), 0);
  EXPECT_EQ(sdk().countCalls("destroyInterstitial"), 0);
  // Direct requests before the first frame do nothing either.
  m->ShowBannerTopLeftLarge();
  m->ShowInterstitial();
  // The SDK's call log holds one entry, so neither the eager script's six requests nor the two
  // direct ones got through to it.
  EXPECT_EQ(sdk().calls().size(), 1u) << "only the initialisation";
  frames(1);
  EXPECT_TRUE(m->viewsBuilt());
  letAdsLoad();
  // Early requests are dropped, not queued. Waiting for the ads to load first gives a wrongly
  // remembered show the chance to appear.
  for (auto& b : sdk().banners()) EXPECT_FALSE(b.visible);
  EXPECT_FALSE(sdk().fullScreenShowing());
  EXPECT_FALSE(sdk().interstitial(m->interstitial)->destroyed);
  EXPECT_EQ(sdk().countCalls("loadInterstitial"), 1);
}

TEST_F(AdsTest, StartUpInitialisesThenBuildsNineHiddenViewsInOrderThenTheInterstitial) {
  enter("AdMenu");
  ADManager* m = manager();
  // This is checked before any frame: initialisation belongs to the creation calls, while the
  // views wait for the first frame.
  EXPECT_EQ(sdk().appId(), adTestSettings().adAppId);
  frames(1);
  EXPECT_EQ(m->bannerTL, "unit/TL");
  EXPECT_EQ(m->bannerTR, "unit/TR");
  EXPECT_EQ(m->bannerBL, "unit/BL");
  EXPECT_EQ(m->bannerBR, "unit/BR");
  EXPECT_EQ(m->interstitialID, "unit/INT");

  struct Want {
    adsdk::BannerId id;
    const char* unit;
    AdSize::Kind kind;
    int w, h;
    AdPosition pos;
  };
  // Row order matters, since index i is used as the expected banner id here and as the view's
  // place in the call log further down.
  const Want want[] = {
      {m->bannerViewSmart, "unit/TL", AdSize::Kind::FullWidth, 0, 0, AdPosition::Top},
      {m->bannerViewTopLeft, "unit/TL", AdSize::Kind::Standard, 320, 50, AdPosition::TopLeft},
      {m->bannerViewTopRight, "unit/TR", AdSize::Kind::Standard, 320, 50, AdPosition::TopRight},
      {m->bannerViewBottomLeft, "unit/BL", AdSize::Kind::Standard, 320, 50, AdPosition::BottomLeft},
      {m->bannerViewBottomRight, "unit/BR", AdSize::Kind::Standard, 320, 50,
       AdPosition::BottomRight},
      {m->bannerViewTopLeftLarge, "unit/TL", AdSize::Kind::Custom, 280, 250, AdPosition::TopLeft},
      {m->bannerViewTopRightLarge, "unit/TR", AdSize::Kind::Custom, 280, 250, AdPosition::TopRight},
      {m->bannerViewBottomLeftLarge, "unit/BL", AdSize::Kind::Custom, 280, 250,
       AdPosition::BottomLeft},
      {m->bannerViewBottomRightLarge, "unit/BR", AdSize::Kind::Custom, 280, 250,
       AdPosition::BottomRight},
  };
  ASSERT_EQ(sdk().banners().size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(want[i].id, adsdk::BannerId(i)) << "built in the table's order";
    const auto& b = view(want[i].id);
    EXPECT_EQ(b.unitId, want[i].unit);
    EXPECT_EQ(b.size.kind, want[i].kind);
    // The full-width view has no fixed size, so the zeros in its row are placeholders and are not
    // compared.
    if (want[i].kind != AdSize::Kind::FullWidth) {
      EXPECT_EQ(b.size.width, want[i].w);
      EXPECT_EQ(b.size.height, want[i].h);
    }
    EXPECT_EQ(b.position, want[i].pos);
    EXPECT_EQ(b.loads, 1);
    EXPECT_FALSE(b.visible);
  }
  // Each view: create, load, hide; then the interstitial: create, load.
  const auto& calls = sdk().calls();
  // One initialisation, three calls for each of nine views and two for the interstitial make 1 +
  // 27 + 2 = 30.
  ASSERT_EQ(calls.size(), 1u + 9 * 3 + 2);
  EXPECT_EQ(calls[0].rfind("initialise ", 0), 0u);
  // View i's calls start at 1 + 3i: view 0 has entries 1 to 3 and view 8 has 25 to 27, which
  // leaves 28 and 29 to the interstitial. The create entry is matched by its beginning only, the
  // load and hide entries in full.
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(calls[1 + 3 * i].rfind("createBanner " + std::to_string(i), 0), 0u)
        << calls[1 + 3 * i];
    EXPECT_EQ(calls[2 + 3 * i], "loadBanner " + std::to_string(i)) << "an empty request";
    EXPECT_EQ(calls[3 + 3 * i], "hideBanner " + std::to_string(i));
  }
  EXPECT_EQ(calls[28], "createInterstitial 0 unit/INT");
  EXPECT_EQ(calls[29], "loadInterstitial 0");
}

}  // namespace
}  // namespace ks::test
