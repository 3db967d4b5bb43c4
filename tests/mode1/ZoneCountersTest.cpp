// The car's zone script and the bay: counters, flags and the camera switch.
#include "game/levels/parking/GamePlay2.h"
#include "game/levels/parking/GamePlay3.h"
#include "mode1/Mode1Fixture.h"

namespace ks::test {

// The counter holds the number of the last checkpoint entered, not the highest: after Check2 gives
// 2, Check1 takes it back to 1. One entry sets the check flag of all three controllers.
TEST_F(Mode1Test, CheckpointsRecordTheOneEnteredLast) {
  enterLevel(1);
  touch(tagged("Check2"));
  EXPECT_EQ(Parkingg::counterCheckPoint, 2);
  EXPECT_TRUE(GamePlay1::ischeck);
  EXPECT_TRUE(GamePlay2::ischeck);
  EXPECT_TRUE(GamePlay3::ischeck);
  touch(tagged("Check1"));
  EXPECT_EQ(Parkingg::counterCheckPoint, 1);
  touch(tagged("Check3"));
  touch(tagged("Check3"), false);
  touch(tagged("Check3"));  // entering again counts again
  EXPECT_EQ(Parkingg::counterCheckPoint, 3);
}

// Hits are counted per entry, not per cone: the same cone entered, left and entered again makes 2.
TEST_F(Mode1Test, EveryEntryOfAFailureZoneCountsAndHidesTheHint) {
  enterLevel(1);
  Entity& cone = tagged("Failed");
  touch(cone);
  EXPECT_EQ(Parkingg::counterr, 1);
  EXPECT_TRUE(Parkingg::mybool);
  EXPECT_FALSE(active("/Canvas/HUD/Hint"));
  touch(cone, false);
  touch(cone);
  EXPECT_EQ(Parkingg::counterr, 2);
}

TEST_F(Mode1Test, ThirdHitSetsEveryControllersFailureFlagEachFrame) {
  enterLevel(1);
  // The count is set by hand, with no zone entered, so the flags can only come from the frame that
  // follows.
  Parkingg::counterr = 3;
  GamePlay2::isFailed = false;
  GamePlay3::isFailed = false;
  frames(1);
  EXPECT_TRUE(GamePlay2::isFailed);
  EXPECT_TRUE(GamePlay3::isFailed);
  // Clearing the flag does not last: while the count stands at 3, the next frame sets it again.
  GamePlay2::isFailed = false;
  frames(1);
  EXPECT_TRUE(GamePlay2::isFailed);
}

TEST_F(Mode1Test, CoinsAreWorthTenGoAwayAndShowInTheHud) {
  enterLevel(3);
  auto* sound = at("/Sounds/Coin").get<AudioSource>();
  // The sound's count is taken first, so only the five shots fired here are compared.
  int shots = sound->oneShotCount;
  for (int i = 0; i < 5; ++i) {
    // Looked up afresh each round, because the coin of the round before has been destroyed.
    Entity& coin = tagged("Coin");
    // A Ref reads as false once its object is gone, so it can be asked after the frame, when the
    // plain reference above must no longer be used.
    Ref<Entity> gone = coin.ref();
    touch(coin);
    frames(1);
    EXPECT_FALSE(gone) << "coin " << i << " is still there";
  }
  EXPECT_EQ(Parkingg::Coinss, 50);
  EXPECT_EQ(sound->oneShotCount, shots + 5);
  EXPECT_EQ(text("/Canvas/HUD/CoinBox/Coins"), "50");
}

TEST_F(Mode1Test, ALevelCountsCoinsWithoutWrappingRound) {
  enterLevel(1);
  // This is 7 below the largest int, so a coin's 10 would overflow by 3. The count has to stop at
  // 2147483647.
  Parkingg::Coinss = 2147483640;
  touch(tagged("Coin"));
  EXPECT_EQ(Parkingg::Coinss, 2147483647);
}

TEST_F(Mode1Test, EnteringTheBaySwitchesToTheBayCameraAndLogsParked) {
  enterLevel(1);
  Entity& bay = tagged("ParkPoint");
  ASSERT_TRUE(active("/DriveCam"));
  touch(bay);
  EXPECT_FALSE(active("/DriveCam"));
  EXPECT_TRUE(active("/Cars/Car1/BayCam"));
  EXPECT_TRUE(rt->log().contains("parked"));
  // Leaving the bay changes nothing in mode 1; the controller takes the flag at once.
  touch(bay, false);
  EXPECT_FALSE(active("/DriveCam"));
}

TEST_F(Mode1Test, OnlyTheCarSetsTheBayFlag) {
  enterLevel(1);
  Entity& bay = tagged("ParkPoint");
  Entity& cone = tagged("Failed");
  ParkPointG1::isCollided = false;
  // zoneCall lets the test choose who enters. With a cone as the visitor, neither the flag nor the
  // camera may change; the same call with the car then does both.
  rt->zoneCall(bay, cone, true);
  EXPECT_FALSE(ParkPointG1::isCollided);
  EXPECT_TRUE(active("/DriveCam"));
  rt->zoneCall(bay, car(), true);
  EXPECT_TRUE(ParkPointG1::isCollided);
  frames(1);
  EXPECT_FALSE(ParkPointG1::isCollided);  // the watch loop took it
}

}  // namespace ks::test

namespace ks::test {

// Here the hit comes from driving, not from touch(). The checkpoint count must still be 0, so the
// cones are reached before any checkpoint.
TEST_F(Mode1Test, DrivingIntoTheConesCountsAHitAndFailsTheLevel) {
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(1);
  systems.vehicle->holdInput(DriveInput{0.6f, 0, 1, 0});  // full lock: off the lane into the cones
  until([&] { return Parkingg::counterr > 0; }, 8);
  EXPECT_EQ(Parkingg::counterCheckPoint, 0);
  systems.vehicle->holdInput(DriveInput{0, 1, 0, 1});
  until([&] { return active("/Canvas/FailPanel"); }, 3);
  EXPECT_FALSE(active("/Canvas/CoinInfoPanel"));
}

TEST_F(Mode1Test, DrivingStraightThroughTheCheckpointsCountsEachOnce) {
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(1);  // three checkpoints straight ahead on the lane
  systems.vehicle->holdInput(DriveInput{0.5f, 0, 0, 0});
  // The three counts are awaited in order. Since the counter keeps only the last checkpoint
  // entered, waiting for 3 alone would not notice a missed first or second one.
  until([&] { return Parkingg::counterCheckPoint == 1; }, 8);
  until([&] { return Parkingg::counterCheckPoint == 2; }, 8);
  until([&] { return Parkingg::counterCheckPoint == 3; }, 8);
  EXPECT_TRUE(GamePlay1::ischeck);
  EXPECT_EQ(Parkingg::counterr, 0);
}

}  // namespace ks::test
