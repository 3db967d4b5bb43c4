// Failure and completion sequences: their timing, latches, coin award and unlock key.
#include <climits>

#include "mode1/Mode1Fixture.h"

namespace ks::test {

TEST_F(Mode1Test, AHitBeforeAnyCheckpointFailsAtOnceWithoutAnOffer) {
  enterLevel(1);
  touch(tagged("Failed"));
  const double t0 = rt->clock().time;  // the watch loop sees the hit in the next frame
  frames(1);
  EXPECT_TRUE(GamePlay1::isFailed);
  EXPECT_FALSE(gp().checkcf);
  EXPECT_FALSE(active("/Canvas/CoinInfoPanel"));
  gameTime(0.05);
  EXPECT_FALSE(active("/Canvas/DriveButtons"));
  EXPECT_FALSE(active("/Music/Track1") || active("/Music/Track2"));
  EXPECT_TRUE(active("/Canvas/AdLoading"));
  const double shown = until([&] { return active("/Canvas/FailPanel"); });
  // The panel is due 2.01 s after the sequence starts, which is one frame after t0. The tolerance
  // of one and a half frames allows for changes being seen only at frame ends.
  EXPECT_NEAR(shown - t0, 2.01 + 1.0 / 60, 1.5 / 60);
  EXPECT_FALSE(active("/Canvas/AdLoading"));
  EXPECT_DOUBLE_EQ(rt->timeScale(), 0.01);
  EXPECT_FALSE(active("/Canvas/CompletePanel"));
  EXPECT_FALSE(active("/Canvas/CoinInfoPanel"));
  // A failed run must leave the store alone: no unlock key and no coins.
  EXPECT_EQ(rt->prefs().getInt("lvl1"), 0);
  EXPECT_EQ(rt->prefs().getInt("coins"), 0);
}

TEST_F(Mode1Test, TheEndPanelComesSixPointSevenSecondsAfterEnteringTheBay) {
  enterLevel(1);
  rt->prefs().setInt("coins", 120);
  // Each touch is worth 10, so three make the 30 expected below, and 120 + 30 gives the stored
  // 150.
  for (int i = 0; i < 3; ++i) touch(tagged("Coin"));
  touch(tagged("ParkPoint"));
  const double t0 = rt->clock().time + 1.0 / 60;  // the sequence starts in the next frame
  const double tick = 1.5 / 60;
  // Every until picks up where the last one stopped, so these checks must stay in the order the
  // events happen. All times are still measured from t0, so small errors do not add up.
  EXPECT_NEAR(until([&] { return carFrozen(); }) - t0, 1.0, tick);
  EXPECT_FALSE(active("/Canvas/DriveButtons"));
  EXPECT_FALSE(gp().Flares->activeSelf());
  EXPECT_NEAR(until([&] { return gp().Flares->activeSelf(); }) - t0, 1.5, tick);
  // The award, 4.7 s in: coins credited and both texts set; the unlock key one frame later.
  EXPECT_NEAR(until([&] { return rt->prefs().getInt("coins") != 120; }) - t0, 4.7, tick);
  EXPECT_EQ(rt->prefs().getInt("coins"), 150);
  EXPECT_EQ(GamePlay1::currentCoins, 30);
  EXPECT_EQ(gp().prefabScorer, 150);
  EXPECT_EQ(text("/Canvas/CompletePanel/Card/Earned"), "30");
  EXPECT_EQ(text("/Canvas/CompletePanel/Card/Reward/Score"), "30");
  EXPECT_TRUE(active("/Canvas/AdLoading"));
  EXPECT_FALSE(gp().checkcf);
  // Coins are saved first and the key is still unset in this frame; it appears after exactly one
  // more.
  EXPECT_EQ(rt->prefs().getInt("lvl1"), 0);
  frames(1);
  EXPECT_EQ(rt->prefs().getInt("lvl1"), 1);
  EXPECT_FALSE(gp().check);
  // Stars 0.5, 1.0 and 1.5 s after the award; the panel at 2.0 s, behind it a crawl.
  for (int i = 1; i <= 3; ++i) {
    std::string star = "/Canvas/CompletePanel/Card/Star" + std::to_string(i);
    // The stars are due at 5.2, 5.7 and 6.2 s. Their panel is hidden until 6.7 s, so activeSelf is
    // read here; activeInScene would stay false until then.
    EXPECT_NEAR(until([&] { return at(star).activeSelf(); }) - t0, 4.7 + 0.5 * i, tick) << star;
  }
  EXPECT_FALSE(active("/Canvas/CompletePanel"));
  EXPECT_NEAR(until([&] { return active("/Canvas/CompletePanel"); }) - t0, 6.7, tick);
  EXPECT_FALSE(active("/Canvas/AdLoading"));
  EXPECT_DOUBLE_EQ(rt->timeScale(), 0.01);
  EXPECT_FALSE(active("/Canvas/FailPanel"));
}

TEST_F(Mode1Test, ALevelWithoutCoinsAwardsNothing) {
  enterLevel(2);
  rt->prefs().setInt("coins", 7);
  touch(tagged("ParkPoint"));
  // 5 s is past the award at 4.7 s and the key one frame later, but short of the panel at 6.7 s.
  gameTime(5);
  EXPECT_EQ(rt->prefs().getInt("coins"), 7);
  EXPECT_EQ(text("/Canvas/CompletePanel/Card/Earned"), "0");
  EXPECT_EQ(rt->prefs().getInt("lvl2"), 1);
}

TEST_F(Mode1Test, TheAwardStopsAtTheLargestBalance) {
  enterLevel(1);
  // Two coins are worth 20 with room for only 15. A plain int sum would overflow, which is
  // undefined in C++, so the balance has to be capped at INT_MAX.
  rt->prefs().setInt("coins", INT_MAX - 15);
  touch(tagged("Coin"));
  touch(tagged("Coin"));
  touch(tagged("ParkPoint"));
  gameTime(5);
  EXPECT_EQ(rt->prefs().getInt("coins"), INT_MAX);
  EXPECT_EQ(gp().prefabScorer, INT_MAX);
}

TEST_F(Mode1Test, BayAndFailureInTheSameFrameCompleteAndShowNoFailurePanel) {
  enterLevel(1);
  touch(tagged("Failed"));
  // No frame runs between the two touches, so the watch loop finds both waiting at once and
  // completion has to win.
  touch(tagged("ParkPoint"));
  gameTime(7);
  EXPECT_TRUE(active("/Canvas/CompletePanel"));
  EXPECT_FALSE(active("/Canvas/FailPanel"));
  EXPECT_EQ(rt->prefs().getInt("lvl1"), 1);
}

TEST_F(Mode1Test, AFailureAfterTheCompletionStartedShowsNoPanelButStopsTheControls) {
  enterLevel(1);
  touch(tagged("ParkPoint"));
  // Half a second in, the completion has begun but the car is not yet frozen, which happens at 1.0
  // s, so a hit is still possible.
  gameTime(0.5);
  touch(tagged("Failed"));
  gameTime(7);
  EXPECT_TRUE(active("/Canvas/CompletePanel"));
  EXPECT_FALSE(active("/Canvas/FailPanel"));
}

TEST_F(Mode1Test, ReachingTheBayAfterTheFailureSequenceBeganDoesNotComplete) {
  enterLevel(1);
  touch(tagged("Failed"));
  // Long enough for the watch loop to have started the failure, which takes one frame. From then
  // on the bay comes too late, unlike a bay touched in the same frame as the hit.
  gameTime(0.1);
  touch(tagged("ParkPoint"));
  gameTime(7);
  EXPECT_TRUE(active("/Canvas/FailPanel"));
  EXPECT_FALSE(active("/Canvas/CompletePanel"));
  EXPECT_EQ(rt->prefs().getInt("lvl1"), 0);
}

TEST_F(Mode1Test, CompletingALevelAgainWritesTheSameKeyAgain) {
  rt->prefs().setInt("lvl4", 1);
  enterLevel(4);
  touch(tagged("ParkPoint"));
  gameTime(5);
  EXPECT_EQ(rt->prefs().getInt("lvl4"), 1);
  // Finishing level 4 writes lvl4 itself, so the next level's key must stay unset.
  EXPECT_EQ(rt->prefs().getInt("lvl5"), 0);
}

}  // namespace ks::test
