// Level start-up: tutorial, the chosen car, the level group, layout, music and sky.
#include <algorithm>

#include "mode1/Mode1Fixture.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/FollowCamera.h"

namespace ks::test {

// The two waits straddle the four-second mark: after 3.9 s the panel must still show, and after
// 0.2 s more, 4.1 s in all, it must be gone.
TEST_F(Mode1Test, TutorialShowsFourSecondsOnTheFirstLevelEverThenNeverAgain) {
  enterLevel(1);
  EXPECT_TRUE(active("/Canvas/Tutorial"));
  gameTime(3.9);
  EXPECT_TRUE(active("/Canvas/Tutorial"));
  // The key still reads 0 while the panel shows: it is written when the panel goes, not when the
  // level starts.
  EXPECT_EQ(rt->prefs().getInt("Tutorial1"), 0);
  gameTime(0.2);
  EXPECT_FALSE(active("/Canvas/Tutorial"));
  EXPECT_EQ(rt->prefs().getInt("Tutorial1"), 1);

  enterLevel(2);  // any later mode-1 level hides it from the start
  EXPECT_FALSE(active("/Canvas/Tutorial"));
}

// One row of the car test: what the store holds before the level starts, and the car that must
// come out of it.
struct CarChoice {
  int stored;  // "CarNum", -1 for never written
  int driven;  // car object that must be shown
};

class CarChoiceTest : public Mode1Test, public ::testing::WithParamInterface<CarChoice> {};

TEST_P(CarChoiceTest, DrivesTheStoredCarOrCarOneWhenTheNumberIsNoCar) {
  const CarChoice c = GetParam();
  // A negative number writes nothing, so the level starts with the key missing; the last check
  // then expects getInt's 0.
  if (c.stored >= 0) rt->prefs().setInt("CarNum", c.stored);
  enterLevel(1);
  // All four cars are compared with the driven one, so a second car left showing fails as surely
  // as a missing one.
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(active("/Cars/Car" + std::to_string(n)), n == c.driven) << "car " << n;
  EXPECT_EQ(MainMenu::carNumber, c.driven);
  // Addresses are compared, not names: the fixture's car, the controller's reference and the
  // camera's target must all lead to the same object.
  EXPECT_EQ(&car(), &at("/Cars/Car" + std::to_string(c.driven)));
  EXPECT_EQ(gp().carController.get(), car().get<CarController>());
  EXPECT_EQ(at("/DriveCam").get<FollowCamera>()->followed(), car().get<CarController>());
  // The stored key is left as it was.
  EXPECT_EQ(rt->prefs().getInt("CarNum"), c.stored < 0 ? 0 : c.stored);
}

// Numbers 1 to 4 drive their own car and the others fall back to car 1. With 5 stored, for
// example, Car1 is driven and the key still reads 5 afterwards.
INSTANTIATE_TEST_SUITE_P(StoredNumbers, CarChoiceTest,
                         ::testing::Values(CarChoice{1, 1}, CarChoice{2, 2}, CarChoice{3, 3},
                                           CarChoice{4, 4}, CarChoice{-1, 1}, CarChoice{0, 1},
                                           CarChoice{5, 1}, CarChoice{-7, 1},
                                           CarChoice{2147483647, 1}));

// The ten levels are entered one after another in the same runtime, and each time all ten groups
// are looked at. A group left over from level 3 would therefore show up as a failure in level 4.
TEST_F(Mode1Test, EachLevelNumberShowsItsOwnGroupAndLabel) {
  for (int n = 1; n <= 10; ++n) {
    enterLevel(n);
    for (int k = 1; k <= 10; ++k)
      EXPECT_EQ(active("/Levels/lv" + std::to_string(k)), k == n)
          << "level " << n << " group " << k;
    EXPECT_EQ(text("/Canvas/HUD/LevelBox/Number"), std::to_string(n));
    EXPECT_EQ(gp().targetTime, GamePlay1::levelTargetTime(n));
    // The flare of the shown group is found and hidden until the level is completed.
    ASSERT_NE(gp().Flares.get(), nullptr);
    // The flare must be off by its own switch while its parent is on. If the parent were hidden
    // instead, switching the flare on at completion would show nothing.
    EXPECT_FALSE(gp().Flares->activeSelf());
    EXPECT_TRUE(gp().Flares->parent()->activeInScene());
    for (int k = 1; k <= 3; ++k) {
      // The controller holds the checkpoints in three separate fields, so k picks the field. The
      // tag check below then proves that each field got its own checkpoint and not a neighbour's.
      Entity* check = k == 1 ? gp().Check1.get() : k == 2 ? gp().Check2.get() : gp().Check3.get();
      ASSERT_NE(check, nullptr) << "level " << n << " Check" << k;
      EXPECT_EQ(check->tag(), "Check" + std::to_string(k));
      EXPECT_TRUE(check->activeInScene());
    }
  }
}

TEST_F(Mode1Test, ALevelNumberOutsideOneToTenShowsNoGroupAndRunsOn) {
  // 0 and 11 lie just outside the range on either side, and -3 stands for the negative numbers.
  // The level still gets a car, but the label stays blank and Check1 stays null, which code
  // reading the checkpoints has to allow for.
  for (int n : {0, 11, -3}) {
    enterLevel(n);
    for (int k = 1; k <= 10; ++k) EXPECT_FALSE(active("/Levels/lv" + std::to_string(k)));
    EXPECT_EQ(text("/Canvas/HUD/LevelBox/Number"), "");
    EXPECT_EQ(gp().Check1.get(), nullptr);
    EXPECT_TRUE(active("/Cars/Car1"));
    frames(5);  // the watch loop runs without a level
    EXPECT_FALSE(active("/Canvas/FailPanel"));
  }
}

TEST_F(Mode1Test, StoredLayoutIsAppliedOnStartAndTheWheelWinsFromTheFirstFrame) {
  rt->prefs().setString("Control", "Tilt");
  enterLevel(1);
  // The stored text asks for Tilt, yet the layout is Wheel once the level has been entered.
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  // Start-up alone applies the stored text.
  struct Case {
    const char* stored;
    // In the first three rows the layout before differs from the one after, so a text that was not
    // applied would show. "Steering" is the stored name of the wheel layout; "Wheel" is not one,
    // so Tilt stays Tilt in the last row.
    ControlLayout before, after;
  } cases[] = {{"Button", ControlLayout::Wheel, ControlLayout::Buttons},
               {"Tilt", ControlLayout::Buttons, ControlLayout::Tilt},
               {"Steering", ControlLayout::Tilt, ControlLayout::Wheel},
               {"", ControlLayout::Tilt, ControlLayout::Tilt},
               {"button", ControlLayout::Buttons, ControlLayout::Buttons},
               {"Wheel", ControlLayout::Tilt, ControlLayout::Tilt}};
  for (const Case& c : cases) {
    rt->prefs().setString("Control", c.stored);
    controlLayout() = c.before;
    // Start-up is called directly and no frame follows before the check. A frame in between would
    // let the wheel win, as above, and hide what the stored text did.
    gp().onStart();
    EXPECT_EQ(controlLayout(), c.after) << "\"" << c.stored << "\"";
  }
}

TEST_F(Mode1Test, MusicOffPlaysNoTrack) {
  // The key works the other way round from its name: 1 means music off.
  rt->prefs().setInt("Music", 1);
  enterLevel(1);
  EXPECT_FALSE(active("/Music/Track1"));
  EXPECT_FALSE(active("/Music/Track2"));
}

// The Music key is left unwritten here, which counts as music on.
TEST_F(Mode1Test, MusicOnPlaysExactlyOneRandomTrackAndEveryTrackComesUp) {
  std::vector<int> seen(2, 0);
  for (unsigned seed = 1; seed <= 12; ++seed) {
    // The seed is set before the level is entered because the track is drawn on the way in;
    // seeding later would leave that draw unchanged.
    rt->seed(seed);
    enterLevel(1);
    int playing = 0;
    for (int t = 0; t < 2; ++t) {
      bool on = active("/Music/Track" + std::to_string(t + 1));
      playing += on;
      // The bool adds 0 or 1, so seen counts how often each track came up over the twelve seeds.
      seen[size_t(t)] += on;
      if (on) {
        EXPECT_TRUE(at("/Music/Track" + std::to_string(t + 1)).get<AudioSource>()->playing());
      }
    }
    EXPECT_EQ(playing, 1) << "seed " << seed;
  }
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[1], 0);
}

TEST_F(Mode1Test, SkyIsOneOfTheFirstThreeSkyboxesAndEveryOneComesUp) {
  std::vector<std::string> seen;
  for (unsigned seed = 1; seed <= 16; ++seed) {
    rt->seed(seed);
    enterLevel(3);
    const auto& boxes = gp().Skyboxes;
    // The search below uses begin() + 3, which is only valid with at least three entries, so the
    // test stops here if there are fewer.
    ASSERT_GE(boxes.size(), 3u);
    // The range ends after the third entry, so a sky from further down the list gives begin() + 3,
    // the same as one not found at all.
    auto it = std::find(boxes.begin(), boxes.begin() + 3, rt->sky());
    EXPECT_NE(it, boxes.begin() + 3) << rt->sky();
    seen.push_back(rt->sky());
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(std::find(seen.begin(), seen.end(), gp().Skyboxes[size_t(i)]), seen.end());
  // Every entry names a sky the renderer knows.
  for (auto& s : gp().Skyboxes)
    EXPECT_NE(std::find(skyNames().begin(), skyNames().end(), s), skyNames().end()) << s;
}

// These are class-level fields and outlive a scene, so a level could inherit them from the one
// before. Each is set to something other than its starting value first; otherwise a reset that did
// nothing would pass.
TEST_F(Mode1Test, StartUpResetsTheLevelState) {
  GamePlay1::isFailed = true;
  GamePlay1::ischeck = true;
  Parkingg::counterr = 2;
  Parkingg::mybool = true;
  Parkingg::counterCheckPoint = 3;
  Parkingg::Coinss = 40;
  ParkPointG1::isCollided = true;
  // 0.01 is the scale a paused level runs at; without the reset the new level would crawl.
  rt->setTimeScale(0.01);
  enterLevel(1);
  EXPECT_FALSE(GamePlay1::isFailed);
  EXPECT_FALSE(GamePlay1::ischeck);
  EXPECT_EQ(Parkingg::counterr, 0);
  EXPECT_FALSE(Parkingg::mybool);
  EXPECT_EQ(Parkingg::counterCheckPoint, 0);
  EXPECT_EQ(Parkingg::Coinss, 0);
  EXPECT_FALSE(ParkPointG1::isCollided);
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  EXPECT_TRUE(active("/Canvas/HUD/Hint"));
  for (auto* s : {"Star1", "Star2", "Star3"})
    EXPECT_FALSE(at(std::string("/Canvas/CompletePanel/Card/") + s).activeSelf());
  // A few frames run so that the controller has had its chance to react to anything left over from
  // the dirty values.
  frames(3);
  EXPECT_FALSE(active("/Canvas/FailPanel"));
  EXPECT_FALSE(active("/Canvas/CoinInfoPanel"));
}

}  // namespace ks::test
