// After a checkpoint: the continue offer, paying for it, declining it, and the third hit.
#include "mode1/Mode1Fixture.h"

namespace ks::test {

class ContinueTest : public Mode1Test {
 protected:
  /// Level 3 with `coins` in the balance and a checkpoint passed.
  void startWithCheckpoint(int coins, const char* check = "Check2") {
    rt->prefs().setInt("coins", coins);
    enterLevel(3);
    touch(tagged(check));
  }
  void hit() {
    touch(tagged("Failed"));
    frames(2);
  }
  bool offerShown() { return active("/Canvas/CoinInfoPanel"); }
};

TEST_F(ContinueTest, TheFirstTwoHitsOfferTheContinueAndTheThirdFails) {
  startWithCheckpoint(500);
  hit();
  EXPECT_TRUE(offerShown());
  EXPECT_TRUE(carFrozen());
  EXPECT_FALSE(active("/Canvas/DriveButtons"));
  EXPECT_FALSE(Parkingg::mybool);
  EXPECT_FALSE(GamePlay1::isFailed);
  gameTime(3);  // the offer waits for the player
  EXPECT_TRUE(offerShown());
  EXPECT_FALSE(active("/Canvas/FailPanel"));
  press("/Canvas/CoinInfoPanel/Card/Accept");
  EXPECT_FALSE(offerShown());
  frames(2);

  hit();
  EXPECT_TRUE(offerShown());
  press("/Canvas/CoinInfoPanel/Card/Accept");
  frames(2);
  EXPECT_EQ(rt->prefs().getInt("coins"), 400);  // two continues cost 100

  hit();
  EXPECT_EQ(Parkingg::counterr, 3);
  EXPECT_FALSE(offerShown());
  until([&] { return active("/Canvas/FailPanel"); }, 3);
  EXPECT_EQ(rt->prefs().getInt("coins"), 400);
}

TEST_F(ContinueTest, FiftyCoinsPayForAContinueAtTheCheckpointEnteredLast) {
  startWithCheckpoint(50, "Check2");
  touch(tagged("Check1"));  // entered after Check2: the continue goes back here
  Entity& check1 = *gp().Check1.get();
  gameTime(0.5);
  hit();
  ASSERT_TRUE(offerShown());
  press("/Canvas/CoinInfoPanel/Card/Accept");
  EXPECT_EQ(rt->prefs().getInt("coins"), 0);
  EXPECT_FALSE(offerShown());
  EXPECT_FALSE(carFrozen());
  EXPECT_TRUE(active("/Canvas/DriveButtons"));
  EXPECT_TRUE(active("/Canvas/HUD/Hint"));
  EXPECT_FALSE(GamePlay1::isFailed);
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  const Vec3 p = car().position(), want = check1.position();
  EXPECT_NEAR(p.x, want.x, 1e-3);
  EXPECT_NEAR(p.z, want.z, 1e-3);
  const Quat q = car().rotation(), wq = check1.rotation();
  EXPECT_NEAR(std::abs(q.x * wq.x + q.y * wq.y + q.z * wq.z + q.w * wq.w), 1.0, 1e-4);
  // The car rests there and can be driven on; the counters carry on.
  gameTime(1.0);
  EXPECT_NEAR(car().position().x, want.x, 0.15);
  EXPECT_NEAR(car().position().z, want.z, 0.15);
  EXPECT_EQ(Parkingg::counterr, 1);
  EXPECT_EQ(Parkingg::counterCheckPoint, 1);
  EXPECT_TRUE(GamePlay1::ischeck);
  EXPECT_FALSE(active("/Canvas/FailPanel"));
}

TEST_F(ContinueTest, FortyNineCoinsShowTheMessageAndFail) {
  startWithCheckpoint(49);
  hit();
  ASSERT_TRUE(offerShown());
  press("/Canvas/CoinInfoPanel/Card/Accept");
  EXPECT_EQ(rt->prefs().getInt("coins"), 49);
  EXPECT_FALSE(offerShown());
  EXPECT_TRUE(active("/Canvas/NotEnoughCoins"));
  EXPECT_TRUE(GamePlay1::isFailed);
  until([&] { return active("/Canvas/FailPanel"); }, 3);
  EXPECT_TRUE(active("/Canvas/NotEnoughCoins"));
  // Dismissing the message leaves the failure as it is.
  press("/Canvas/NotEnoughCoins/Card/Ok");
  EXPECT_FALSE(active("/Canvas/NotEnoughCoins"));
  EXPECT_TRUE(active("/Canvas/FailPanel"));
  EXPECT_EQ(rt->prefs().getInt("coins"), 49);
}

TEST_F(ContinueTest, DecliningTheOfferFails) {
  startWithCheckpoint(300);
  hit();
  press("/Canvas/CoinInfoPanel/Card/Decline");
  EXPECT_FALSE(offerShown());
  EXPECT_FALSE(active("/Canvas/DriveButtons"));
  EXPECT_TRUE(GamePlay1::isFailed);
  until([&] { return active("/Canvas/FailPanel"); }, 3);
  EXPECT_EQ(rt->prefs().getInt("coins"), 300);
}

TEST_F(ContinueTest, ThePriceIsCheckedAgainstTheBalanceReadWhenTheOfferFirstCame) {
  startWithCheckpoint(60);
  hit();
  ASSERT_TRUE(offerShown());
  rt->prefs().setInt("coins", 10);  // the panel keeps the balance it read on its start
  press("/Canvas/CoinInfoPanel/Card/Accept");
  EXPECT_EQ(rt->prefs().getInt("coins"), 10);
  EXPECT_FALSE(GamePlay1::isFailed);
  frames(2);
  hit();
  press("/Canvas/CoinInfoPanel/Card/Accept");  // 10 kept: not enough for a second one
  EXPECT_TRUE(active("/Canvas/NotEnoughCoins"));
}

TEST_F(ContinueTest, APaidContinueStaysPaidWhenTheLevelCompletes) {
  startWithCheckpoint(80);
  touch(tagged("Coin"));
  hit();
  press("/Canvas/CoinInfoPanel/Card/Accept");
  EXPECT_EQ(rt->prefs().getInt("coins"), 30);
  touch(tagged("ParkPoint"));
  gameTime(5);
  EXPECT_EQ(rt->prefs().getInt("coins"), 40);
}

TEST_F(Mode1Test, AContinueWithoutACheckpointReplaysTheLevel) {
  enterLevel(2);
  touch(tagged("Coin"));
  gp().Reset_Position();
  frames(2);  // the reload at the end of the first frame, the new level's start in the second
  EXPECT_EQ(rt->sceneName(), "ParkingMode1");
  EXPECT_EQ(Parkingg::Coinss, 0);
  EXPECT_TRUE(active("/Levels/lv2"));
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
}

}  // namespace ks::test
