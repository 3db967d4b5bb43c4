// The mobile-ads stand-in on its own: loads on real time, show/hide, the full screen.
#include <gtest/gtest.h>

#include "ads/sdk/MobileAds.h"
#include "ads/sdk/VideoAds.h"

namespace ks::adsdk {
namespace {

class MobileAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.setHouseAds({{"One", "first", "https://example.org/1", 0x112233u},
                     {"Two", "second", "https://example.org/2", 0x445566u},
                     {"Three", "third", "https://example.org/3", 0x778899u}});
    ads.initialise("app");
  }
  MobileAds ads;
};

TEST_F(MobileAdsTest, ABannerAdArrivesAfterTheLoadDelayAndNotBefore) {
  BannerId b = ads.createBanner("u", AdSize::standard(), AdPosition::TopLeft);
  ads.loadBanner(b, {});
  // The two steps fall on either side of the delay: 0.9 of it is too early, and 0.9 + 0.2 = 1.1 is
  // past it.
  ads.advance(MobileAds::kLoadDelay * 0.9);
  EXPECT_FALSE(ads.banner(b)->loaded);
  EXPECT_EQ(ads.bannerAd(b), nullptr);
  ads.advance(MobileAds::kLoadDelay * 0.2);
  EXPECT_TRUE(ads.banner(b)->loaded);
  ASSERT_NE(ads.bannerAd(b), nullptr);
  EXPECT_EQ(ads.bannerAd(b)->title, "One");
}

TEST_F(MobileAdsTest, VisibilityFollowsOnlyShowAndHide) {
  BannerId b = ads.createBanner("u", AdSize::custom(280, 250), AdPosition::BottomRight);
  ads.loadBanner(b, {});
  ads.hideBanner(b);
  ads.advance(1);
  EXPECT_TRUE(ads.banner(b)->loaded);
  EXPECT_FALSE(ads.banner(b)->visible) << "a hidden view stays hidden when its ad arrives";
  ads.showBanner(b);
  // Shown twice and then hidden once, the banner is hidden, so visibility is a plain flag and not
  // a count of calls.
  ads.showBanner(b);
  EXPECT_TRUE(ads.banner(b)->visible);
  ads.hideBanner(b);
  EXPECT_FALSE(ads.banner(b)->visible);
  ads.hideBanner(b);
  EXPECT_FALSE(ads.banner(b)->visible);
}

TEST_F(MobileAdsTest, ALaterLoadReplacesAPendingOne) {
  InterstitialId i = ads.createInterstitial("int");
  ads.loadInterstitial(i, {});
  ads.advance(MobileAds::kLoadDelay * 0.8);
  // Restarts the wait at 0.8 of the delay. After the next step the first request is 1.6 delays old
  // but the second only 0.8, so nothing is loaded; the last step brings the second to 1.1 and the
  // ad arrives.
  ads.loadInterstitial(i, {});
  ads.advance(MobileAds::kLoadDelay * 0.8);
  EXPECT_FALSE(ads.isLoaded(i)) << "the second request started the wait again";
  ads.advance(MobileAds::kLoadDelay * 0.3);
  EXPECT_TRUE(ads.isLoaded(i));
  // Counts requests, including the one that was replaced before it delivered.
  EXPECT_EQ(ads.interstitial(i)->loads, 2);
  ads.loadInterstitial(i, {});
  EXPECT_FALSE(ads.isLoaded(i)) << "a new request drops the ad loaded but not shown";
}

TEST_F(MobileAdsTest, ShowingTheInterstitialUsesItsAdUpUntilTheNextLoad) {
  InterstitialId i = ads.createInterstitial("int");
  ads.showInterstitial(i);
  EXPECT_FALSE(ads.fullScreenShowing()) << "nothing loaded yet";
  ads.loadInterstitial(i, {});
  ads.advance(1);
  ASSERT_TRUE(ads.isLoaded(i));
  ads.showInterstitial(i);
  EXPECT_TRUE(ads.fullScreenShowing());
  EXPECT_FALSE(ads.isLoaded(i));
  ASSERT_NE(ads.fullScreenAd(), nullptr);
  // Kept as a copy, so that it can be compared after another ad has loaded for the same handle.
  std::string shownTitle = ads.fullScreenAd()->title;
  ads.loadInterstitial(i, {});
  ads.advance(1);
  EXPECT_TRUE(ads.isLoaded(i)) << "the next ad loads behind the shown one";
  EXPECT_EQ(ads.fullScreenAd()->title, shownTitle);
  // The next ad is ready here, so what stops this call is the full screen still being up; the
  // count of shows stays at 1.
  ads.showInterstitial(i);
  EXPECT_EQ(ads.interstitial(i)->shows, 1) << "one full screen at a time";
  ads.closeFullScreen();
  EXPECT_FALSE(ads.fullScreenShowing());
  EXPECT_EQ(ads.fullScreenAd(), nullptr);
}

TEST_F(MobileAdsTest, ADestroyedInterstitialRefusesEveryLaterCall) {
  InterstitialId i = ads.createInterstitial("int");
  ads.loadInterstitial(i, {});
  // Destroyed while its load is still pending: the time that passes next must not deliver the ad.
  ads.destroyInterstitial(i);
  ads.advance(1);
  EXPECT_FALSE(ads.isLoaded(i));
  ads.loadInterstitial(i, {});
  ads.advance(1);
  ads.showInterstitial(i);
  EXPECT_FALSE(ads.fullScreenShowing());
  // The load made before the destroy was accepted, so just the later one is logged as refused.
  EXPECT_EQ(ads.countCalls("loadInterstitial 0 refused"), 1);
  EXPECT_EQ(ads.countCalls("showInterstitial 0 refused"), 1);
}

TEST_F(MobileAdsTest, UnknownHandlesAreRefusedAndRecorded) {
  // Nothing has been created in this test, so even handle 0 is unknown. kNoAd appears in the log
  // as -1.
  ads.showBanner(3);
  ads.hideBanner(kNoAd);
  ads.loadBanner(0, {});
  ads.showInterstitial(kNoAd);
  ads.destroyInterstitial(7);
  EXPECT_EQ(ads.countCalls("showBanner 3 refused"), 1);
  EXPECT_EQ(ads.countCalls("hideBanner -1 refused"), 1);
  EXPECT_EQ(ads.countCalls("loadBanner 0 refused"), 1);
  EXPECT_EQ(ads.countCalls("showInterstitial -1 refused"), 1);
  EXPECT_EQ(ads.countCalls("destroyInterstitial 7 refused"), 1);
}

TEST(MobileAdsStartTest, NothingLoadsBeforeInitialisationAndWithoutCreativesNothingFills) {
  MobileAds ads;
  BannerId b = ads.createBanner("u", AdSize::standard(), AdPosition::Top);
  // This request is kept until initialise() and tried then; with no house ads set it ends in the
  // "no fill" entry and is dropped, so the ads supplied later do not revive it.
  ads.loadBanner(b, {});
  ads.advance(5);
  EXPECT_FALSE(ads.banner(b)->loaded) << "waiting for initialisation";
  ads.initialise("app");
  ads.advance(1);
  EXPECT_FALSE(ads.banner(b)->loaded) << "no house ads: no fill";
  EXPECT_EQ(ads.countCalls("banner 0 no fill"), 1);
  ads.setHouseAds({{"Only", "", "https://example.org/only", 0}});
  ads.advance(5);
  EXPECT_FALSE(ads.banner(b)->loaded) << "a failed load is not retried";
  // A repeated initialise() is counted but does not replace the id.
  ads.initialise("other");
  EXPECT_EQ(ads.appId(), "app") << "the first initialisation's id stays";
  EXPECT_EQ(ads.initialiseCount(), 2);
}

TEST_F(MobileAdsTest, CreativesTakeTurnsAcrossLoads) {
  std::vector<std::string> titles;
  // A new banner is made on each pass, so the turn is kept by MobileAds and not by the banner;
  // with three house ads the fourth load starts again at the first.
  for (int k = 0; k < 4; ++k) {
    BannerId b = ads.createBanner("u", AdSize::standard(), AdPosition::Top);
    ads.loadBanner(b, {});
    ads.advance(1);
    titles.push_back(ads.bannerAd(b)->title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Three", "One"}));
}

TEST(VideoAdsTest, NeverReadyUntilInitialisedThenReadyAfterItsDelay) {
  VideoAds v;
  // Time before initialise() does not count towards the delay, however much of it passes.
  v.advance(100);
  EXPECT_FALSE(v.isReady());
  v.show();
  EXPECT_FALSE(v.showing());
  v.initialise("game");
  v.advance(VideoAds::kReadyDelay * 0.5);
  EXPECT_FALSE(v.isReady());
  // Half a delay and then a whole one add up to 1.5 since initialise().
  v.advance(VideoAds::kReadyDelay);
  EXPECT_TRUE(v.isReady());
  v.show();
  EXPECT_TRUE(v.showing());
  EXPECT_FALSE(v.isReady()) << "the shown video is used up";
  v.close();
  EXPECT_FALSE(v.isReady());
  // The next video becomes ready by waiting alone, with no second initialise().
  v.advance(VideoAds::kReadyDelay + 0.1);
  EXPECT_TRUE(v.isReady());
}

}  // namespace
}  // namespace ks::adsdk
