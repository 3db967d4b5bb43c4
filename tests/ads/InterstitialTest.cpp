// The in-game full-screen ad: which request shows what, how many loads follow, and the overlay
// that covers the game until the player closes it.
#include "AdsFixture.h"

namespace ks::test {
namespace {

// Sends requests to the ad manager in the AdMenu scene and compares three views of the result: the
// SDK's call log and full-screen state, the overlay entity, and the keys a script in the scene
// receives. SetUp leaves no interstitial loaded, so a test that needs one calls letAdsLoad()
// first. The SDK's state changes within the request itself, while the overlay is checked after a
// further frame. Load counts are differences from a number taken just before the request, so
// earlier loads do not disturb them.
class InterstitialTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    enter("AdMenu");
    frames(1);
    m = manager();
    ASSERT_NE(m, nullptr);
  }
  // Log entries carry the handle, as in "loadInterstitial 0", so this matches on the call's name
  // and not on a whole entry.
  int loads() { return sdk().countCalls("loadInterstitial"); }
  ADManager* m = nullptr;
};

TEST_F(InterstitialTest, GamePlayWithNoVideoAndALoadedInterstitialShowsItAndIssuesTwoLoads) {
  letAdsLoad();
  ASSERT_TRUE(sdk().isLoaded(m->interstitial));
  ASSERT_FALSE(m->video()->isReady());
  int before = loads();
  m->GamePlay();
  EXPECT_TRUE(sdk().fullScreenShowing());
  EXPECT_EQ(sdk().fullScreen(), m->interstitial);
  EXPECT_EQ(loads() - before, 2);
  EXPECT_EQ(sdk().interstitial(m->interstitial)->shows, 1);
  // Shown, then the two requests, in that order.
  const auto& calls = sdk().calls();
  // size() is unsigned: with fewer than three entries, size() - 3 would wrap to a huge index, so
  // the test has to stop here.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3], "showInterstitial 0");
  EXPECT_EQ(calls[calls.size() - 2], "loadInterstitial 0");
  EXPECT_EQ(calls[calls.size() - 1], "loadInterstitial 0");
  frames(1);
  EXPECT_TRUE(shown("Interstitial"));
}

TEST_F(InterstitialTest, RequestsWithNothingLoadedShowNothingAndAskForOneAd) {
  struct Case {
    const char* request;
    int loads;
  };
  // No frames run inside the loop, so the load one request asks for does not arrive before the
  // next case checks that nothing is loaded.
  const Case cases[] = {{"ShowInterstitial", 1}, {"GamePlay", 1}, {"Exit", 1}, {"BackPress", 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.request);
    ASSERT_FALSE(sdk().isLoaded(m->interstitial));
    int before = loads();
    caller("/Menu")->Request(k.request);
    EXPECT_FALSE(sdk().fullScreenShowing());
    EXPECT_EQ(loads() - before, k.loads);
  }
  frames(1);
  EXPECT_FALSE(shown("Interstitial"));
}

TEST_F(InterstitialTest, ExitAndShowInterstitialShowALoadedAdAndBackPressNeverDoes) {
  struct Case {
    const char* request;
    bool shows;
    int loads;
  };
  const Case cases[] = {{"Exit", true, 2}, {"ShowInterstitial", true, 2}, {"BackPress", false, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.request);
    // Showing uses up the ad, so the next case needs a new one; the loads issued by the case
    // before get their time to arrive here.
    letAdsLoad();
    ASSERT_TRUE(sdk().isLoaded(m->interstitial));
    int before = loads();
    caller("/Menu")->Request(k.request);
    EXPECT_EQ(sdk().fullScreenShowing(), k.shows);
    EXPECT_EQ(loads() - before, k.loads);
    // The SDK shows one full screen at a time, so an ad left open would block the next case's
    // show.
    rt->findPath("/ADManager/AdLayer")->get<AdOverlay>()->CloseInterstitial();
  }
}

TEST_F(InterstitialTest, AVideoIsNeverReadyBecauseTheGameNeverInitialisesTheVideoSdk) {
  frames(600);
  EXPECT_FALSE(m->video()->initialised());
  EXPECT_FALSE(m->video()->isReady());
  m->BackPress();
  EXPECT_TRUE(m->video()->calls().empty()) << "not even asked to show";
}

TEST_F(InterstitialTest, AReadyVideoTakesPrecedenceOverTheInterstitial) {
  // Not what the game does; shows the manager would use a video if the SDK had one.
  letAdsLoad();
  m->video()->initialise("video-test");
  // Turns seconds into frames at 60 a second. The cast drops the fraction and the 2 makes up for
  // it with a frame to spare: a delay of 1.51 s would give int(90.6) + 2 = 92 frames.
  frames(int(adsdk::VideoAds::kReadyDelay * 60) + 2);
  ASSERT_TRUE(m->video()->isReady());
  int before = loads();
  m->GamePlay();
  EXPECT_TRUE(m->video()->showing());
  EXPECT_FALSE(sdk().fullScreenShowing());
  // A shown video leaves the interstitial alone: it is neither shown nor requested again.
  EXPECT_EQ(loads(), before);
}

TEST_F(InterstitialTest, DestroyReleasesTheInterstitialAndLaterRequestsShowNothing) {
  letAdsLoad();
  m->DestroyInterstitial();
  EXPECT_TRUE(sdk().interstitial(m->interstitial)->destroyed);
  EXPECT_FALSE(sdk().isLoaded(m->interstitial));
  m->ShowInterstitial();
  // Gives a load issued by the request above time to arrive, so the second request also proves
  // that a destroyed interstitial cannot be filled again.
  letAdsLoad();
  m->GamePlay();
  EXPECT_FALSE(sdk().fullScreenShowing());
}

TEST_F(InterstitialTest, TheOverlayHoldsThePlayersKeysUntilItsCloseButtonIsPressed) {
  letAdsLoad();
  m->GamePlay();
  frames(1);
  AdCaller* probe = caller("/Menu");
  // The probe adds one entry per frame, and the frame above has already added some; cleared, the
  // list holds exactly the three frames of the loop.
  probe->keysSeen.clear();
  for (int i = 0; i < 3; ++i) {
    rt->input().keysHeld = {"up", "left"};
    rt->input().keysPressed = {"up"};
    frames(1);
  }
  EXPECT_EQ(probe->keysSeen, std::vector<std::string>(3, "")) << "the game saw no keys";
  Entity* screen = ui("Interstitial");
  ASSERT_TRUE(screen->activeInScene());
  EXPECT_TRUE(screen->get<Button>()->pressable) << "presses on the ad go no further";
  EXPECT_EQ(screen->findChild("Card/Title")->get<Text>()->text, sdk().fullScreenAd()->title);
  ASSERT_TRUE(screen->findChild("Close")->get<Button>()->press());
  EXPECT_FALSE(sdk().fullScreenShowing());
  // Keys still down from before stay with the ad until let go.
  rt->input().keysHeld = {"up"};
  frames(1);
  rt->input().keysHeld = {};
  frames(1);
  rt->input().keysHeld = {"up"};
  frames(1);
  ASSERT_GE(probe->keysSeen.size(), 3u);
  // The last three entries are the frames after closing: "up" still held gives "", the frame with
  // no keys ends the hold and gives "", and "up" pressed anew gives "up ".
  EXPECT_EQ(probe->keysSeen[probe->keysSeen.size() - 3], "");
  EXPECT_EQ(probe->keysSeen.back(), "up ");
  EXPECT_FALSE(shown("Interstitial"));
  EXPECT_TRUE(rt->platform().openedLinks().empty());
}

TEST_F(InterstitialTest, TheBackKeyClosesTheOverlayWithoutReachingTheGame) {
  letAdsLoad();
  m->Exit();
  frames(1);
  AdCaller* probe = caller("/Menu");
  probe->keysSeen.clear();
  rt->platform().setBackKeyHeld(true);
  frames(1);
  EXPECT_FALSE(sdk().fullScreenShowing());
  rt->platform().setBackKeyHeld(true);  // still held
  frames(1);
  rt->platform().setBackKeyHeld(false);
  frames(1);
  rt->platform().setBackKeyHeld(true);  // a new press reaches the game
  frames(1);
  // One entry per frame: the press that closes the ad, the same press still held, the release, and
  // the new press.
  EXPECT_EQ(probe->keysSeen, (std::vector<std::string>{"", "", "", "back"}));
}

TEST_F(InterstitialTest, InstallOpensTheAdvertisedGameAndClosesTheOverlay) {
  letAdsLoad();
  m->ShowInterstitial();
  frames(1);
  // Copied before the press, because closing the full screen leaves fullScreenAd() null.
  std::string link = sdk().fullScreenAd()->link;
  ASSERT_TRUE(ui("Interstitial/Card/Action")->get<Button>()->press());
  EXPECT_FALSE(sdk().fullScreenShowing());
  ASSERT_EQ(rt->platform().openedLinks().size(), 1u);
  EXPECT_EQ(rt->platform().openedLinks()[0], link);
  frames(1);
  EXPECT_FALSE(shown("Interstitial"));
}

TEST_F(InterstitialTest, TheOverlayStaysUpAcrossASceneChange) {
  letAdsLoad();
  m->GamePlay();
  ASSERT_TRUE(rt->loadScene("AdLevel"));
  frames(2);
  EXPECT_EQ(rt->sceneName(), "AdLevel");
  // Both sides are checked: an SDK full screen without its overlay would leave the player no
  // button to close it.
  EXPECT_TRUE(shown("Interstitial"));
  EXPECT_TRUE(sdk().fullScreenShowing());
}

}  // namespace
}  // namespace ks::test
