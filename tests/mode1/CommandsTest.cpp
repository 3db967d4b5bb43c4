// The level's buttons: pause and resume, replay, home, next level, level choice, the camera,
// layout and sky toggles and the outbound links.
#include "mode1/Mode1Fixture.h"
#include "vehicle/ControlLayout.h"

namespace ks::test {

TEST_F(Mode1Test, PauseShowsThePanelTwoSecondsLaterAndResumeBringsTheLevelBack) {
  enterLevel(1);
  // Either track may be the one playing, so the test notes which and expects the same one back
  // after Resume.
  const std::string track = active("/Music/Track1") ? "/Music/Track1" : "/Music/Track2";
  ASSERT_TRUE(active(track));
  press("/Canvas/HUD/Pause");
  const double t0 = rt->clock().time;
  EXPECT_FALSE(active("/Canvas/DriveButtons"));
  EXPECT_FALSE(active(track));
  EXPECT_TRUE(active("/Canvas/AdLoading"));
  // The level keeps its normal speed during the wait; the slowdown comes with the panel.
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  // The tolerance is one and a half frames at 60 per second, since the panel can only appear on a
  // frame.
  EXPECT_NEAR(until([&] { return active("/Canvas/PausePanel"); }) - t0, 2.0, 1.5 / 60);
  EXPECT_FALSE(active("/Canvas/AdLoading"));
  // Paused means slowed to a hundredth, not stopped at 0.
  EXPECT_DOUBLE_EQ(rt->timeScale(), 0.01);
  press("/Canvas/PausePanel/Card/Resume");
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  EXPECT_FALSE(active("/Canvas/PausePanel"));
  EXPECT_TRUE(active("/Canvas/DriveButtons"));
  EXPECT_TRUE(active(track));
}

TEST_F(Mode1Test, ResumeKeepsTheMusicOffWhenTheMusicKeyIsOne) {
  enterLevel(1);
  press("/Canvas/HUD/Pause");
  until([&] { return active("/Canvas/PausePanel"); });
  // Changed while the pause panel is up, so Resume has to go by the key as it is now and not by
  // the track that was playing.
  rt->prefs().setInt("Music", 1);
  press("/Canvas/PausePanel/Card/Resume");
  EXPECT_FALSE(active("/Music/Track1"));
  EXPECT_FALSE(active("/Music/Track2"));
  EXPECT_TRUE(active("/Canvas/DriveButtons"));
}

TEST_F(Mode1Test, ReplayReloadsTheLevelFromScratch) {
  enterLevel(5);
  // Leaves a checkpoint, a coin and a hit behind, so the zeros checked after the reload prove a
  // reset. Because of the checkpoint the hit brings the continue offer first, and declining it
  // leads to the fail panel.
  touch(tagged("Check1"));
  touch(tagged("Coin"));
  touch(tagged("Failed"));
  frames(2);
  press("/Canvas/CoinInfoPanel/Card/Decline");
  until([&] { return active("/Canvas/FailPanel"); });
  press("/Canvas/FailPanel/Card/Replay");
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  frames(2);  // the reload at the end of the first, the new level's start in the second
  EXPECT_EQ(rt->sceneName(), "ParkingMode1");
  EXPECT_FALSE(active("/Canvas/FailPanel"));
  EXPECT_TRUE(active("/Levels/lv5"));
  EXPECT_EQ(Parkingg::counterr, 0);
  EXPECT_EQ(Parkingg::Coinss, 0);
  EXPECT_FALSE(GamePlay1::ischeck);
  // The level number must survive the reload that clears everything else.
  EXPECT_EQ(MainMenu::levelNo2, 5);
}

TEST_F(Mode1Test, ReplayWithMusicOffKeepsItOff) {
  rt->prefs().setInt("Music", 1);
  enterLevel(1);
  press("/Canvas/HUD/Pause");
  until([&] { return active("/Canvas/PausePanel"); });
  press("/Canvas/PausePanel/Card/Replay");
  frames(2);
  EXPECT_FALSE(active("/Music/Track1"));
  EXPECT_FALSE(active("/Music/Track2"));
}

TEST_F(Mode1Test, HomeGoesToTheFirstSceneOfTheBuild) {
  enterLevel(1);
  press("/Canvas/HUD/Pause");
  until([&] { return active("/Canvas/PausePanel"); });
  press("/Canvas/PausePanel/Card/Home");
  frames(1);
  EXPECT_EQ(rt->sceneIndex(), 0);
  // This flag is what tells Home from the Levels button, which lands in the same scene with it
  // set.
  EXPECT_FALSE(GamePlay1::GoToMode);
}

TEST_F(Mode1Test, LevelsButtonReturnsToTheFirstSceneAskingForTheModePanel) {
  enterLevel(1);
  press("/Canvas/HUD/Pause");
  until([&] { return active("/Canvas/PausePanel"); });
  press("/Canvas/PausePanel/Card/Levels");
  // Set by the press itself, before the scene changes a frame later, and static, so it outlives
  // this scene.
  EXPECT_TRUE(GamePlay1::GoToMode);
  frames(1);
  EXPECT_EQ(rt->sceneIndex(), 0);
}

struct NextCase {
  int from;
  // Stays at 10 after the last level, since there is none to move on to.
  int to;         // levelNo2 afterwards
  bool backHome;  // build index 0 with GoToMode
};

class NextTest : public Mode1Test, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, NextLoadsTheFollowingLevelOrReturnsAfterTheLast) {
  const NextCase c = GetParam();
  enterLevel(c.from);
  touch(tagged("ParkPoint"));
  until([&] { return active("/Canvas/CompletePanel"); });
  press("/Canvas/CompletePanel/Card/Next");
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  EXPECT_TRUE(active("/Canvas/Loading"));
  // Checks at 1.9 s and 2.1 s bracket the two seconds for which the loading panel is shown before
  // the scene changes.
  gameTime(1.9);
  EXPECT_EQ(rt->sceneName(), "ParkingMode1");
  EXPECT_TRUE(active("/Canvas/Loading"));
  gameTime(0.2);
  EXPECT_EQ(MainMenu::levelNo2, c.to);
  EXPECT_EQ(GamePlay1::GoToMode, c.backHome);
  if (c.backHome) {
    EXPECT_EQ(rt->sceneIndex(), 0);
  } else {
    EXPECT_EQ(rt->sceneName(), "ParkingMode1");
    EXPECT_TRUE(active("/Levels/lv" + std::to_string(c.to)));
    EXPECT_FALSE(active("/Canvas/Loading"));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{1, 2, false}, NextCase{9, 10, false},
                                           NextCase{10, 10, true}));

TEST_F(Mode1Test, CameraButtonCyclesTheCameras) {
  enterLevel(1);
  auto& cams = gp().cameras;
  ASSERT_GE(cams.size(), 2u);
  // True when camera k is active and all the others are not.
  auto only = [&](size_t k) {
    for (size_t i = 0; i < cams.size(); ++i)
      if (cams[i]->activeSelf() != (i == k)) return false;
    return true;
  };
  // After k presses camera k % size is on: with three cameras 1, 2, 0. The last press closes the
  // circle, so ind ends at 0.
  for (size_t press_ = 1; press_ <= cams.size(); ++press_) {
    press("/Canvas/HUD/Controls/Camera");
    EXPECT_TRUE(only(press_ % cams.size())) << "after " << press_ << " presses";
  }
  EXPECT_EQ(gp().ind, 0);
}

TEST_F(Mode1Test, ControlButtonAlternatesWheelAndButtons) {
  enterLevel(1);
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  press("/Canvas/HUD/Controls/Control");
  frames(1);
  EXPECT_EQ(controlLayout(), ControlLayout::Buttons);
  EXPECT_TRUE(active("/Canvas/DriveButtons/ButtonsGroup"));
  EXPECT_FALSE(active("/Canvas/DriveButtons/WheelGroup"));
  press("/Canvas/HUD/Controls/Control");
  frames(1);
  EXPECT_EQ(controlLayout(), ControlLayout::Wheel);
  EXPECT_TRUE(active("/Canvas/DriveButtons/WheelGroup"));
  // The button alternates between two layouts and never led to tilt above, so the counter is
  // written directly. A press from 3 goes back to 1.
  gp().controlCounter = 3;  // the third state of the counter is tilt
  frames(1);
  EXPECT_EQ(controlLayout(), ControlLayout::Tilt);
  press("/Canvas/HUD/Controls/Control");
  EXPECT_EQ(gp().controlCounter, 1);
}

TEST_F(Mode1Test, SkyButtonPutsTheFirstSky) {
  // Whatever the seed gives the level to start with, the button must end on the first sky.
  for (unsigned seed = 1; seed <= 6; ++seed) {
    rt->seed(seed);
    enterLevel(1);
    press("/Canvas/HUD/Controls/Sky");
    EXPECT_EQ(rt->sky(), gp().Skyboxes[0]);
  }
}

TEST_F(Mode1Test, PromotionAndRatingButtonsOpenTheirStorePages) {
  enterLevel(1);
  press("/Canvas/HUD/Promo/Bike");
  press("/Canvas/HUD/Promo/Bus");
  press("/Canvas/HUD/Promo/Rate");
  const auto& links = rt->platform().openedLinks();
  // Stops the test here if a link is missing, before the list is indexed.
  ASSERT_EQ(links.size(), 3u);
  EXPECT_EQ(links[0], buildSettings(*rt).siblingGame[0]);
  EXPECT_EQ(links[1], buildSettings(*rt).siblingGame[1]);
  EXPECT_EQ(links[2], buildSettings(*rt).ownStorePage());
  // Guards against blank or repeated settings, with which the comparisons above would still pass.
  EXPECT_FALSE(links[2].empty());
  EXPECT_NE(links[0], links[1]);
}

}  // namespace ks::test
