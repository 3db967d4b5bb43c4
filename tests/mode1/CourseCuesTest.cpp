// What the course tells the driver: a checkpoint rings and shows its cue once per pass, a
// failure names what was hit, and P or the back key pause the level only while it is driven.
#include "Mode1Fixture.h"
#include "game/levels/parking/CourseCues.h"

namespace ks::test {
namespace {

class CourseCuesTest : public Mode1Test {
 protected:
  void SetUp() override {
    Mode1Test::SetUp();
    rt->prefs().setInt("Tutorial1", 1);
  }
  int rings() { return at("/Sounds/Checkpoint").get<AudioSource>()->oneShotCount; }
};

TEST_F(CourseCuesTest, ACheckpointRingsAndShowsItsCueForAMoment) {
  enterLevel(3);
  EXPECT_FALSE(active("/Canvas/HUD/CheckpointCue"));
  touch(tagged("Check1"));
  EXPECT_EQ(rings(), 1);
  EXPECT_TRUE(active("/Canvas/HUD/CheckpointCue"));
  EXPECT_EQ(text("/Canvas/HUD/CheckpointCue/Text"), "CHECKPOINT 1 \u2713");
  touch(tagged("Check1"), false);
  touch(tagged("Check1"));  // back and forth through the same gate: no second ring
  EXPECT_EQ(rings(), 1);
  gameTime(CourseCues::kCueSeconds + 0.05);
  EXPECT_FALSE(active("/Canvas/HUD/CheckpointCue"));
  touch(tagged("Check2"));
  EXPECT_EQ(rings(), 2);
  EXPECT_EQ(text("/Canvas/HUD/CheckpointCue/Text"), "CHECKPOINT 2 \u2713");
  EXPECT_EQ(Parkingg::counterCheckPoint, 2) << "the counting is unchanged";
}

TEST_F(CourseCuesTest, TheFailurePanelSaysWhatWasHit) {
  const struct {
    int level;
    const char* skin;
    const char* line;
  } cases[] = {{3, "/Levels/lv3/Cone1/Skin", "You hit a cone"},
               {3, "/Levels/lv3/ParkedCar1/Skin", "You hit a parked car"},
               {2, "/Levels/lv2/Wall1/Skin", "You hit a wall"},
               {1, "/Levels/lv1/Barrier1/Skin", "You hit a barrier"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skin);
    enterLevel(c.level);
    EXPECT_EQ(text("/Canvas/FailPanel/Card/Text"), "You touched something. Try again!");
    touch(at(c.skin));
    EXPECT_EQ(text("/Canvas/FailPanel/Card/Text"), c.line);
    until([&] { return active("/Canvas/FailPanel"); }, 5);
  }
}

TEST_F(CourseCuesTest, PAndTheBackKeyPauseOnlyWhileDriving) {
  for (const char* key : {"p", "back"}) {
    SCOPED_TRACE(key);
    enterLevel(2);
    frames(2);
    auto pressKey = [&] {
      if (std::string(key) == "back") {
        rt->platform().setBackKeyHeld(true);
        frames(1);
        rt->platform().setBackKeyHeld(false);
      } else {
        rt->input().keysPressed = {key};
        frames(1);
        rt->input().keysPressed.clear();
      }
    };
    pressKey();
    EXPECT_TRUE(active("/Canvas/AdLoading")) << "the pause command's ad wait";
    EXPECT_FALSE(active("/Canvas/DriveButtons"));
    pressKey();  // behind the ad wait: no second pause
    gameTime(2.05);
    EXPECT_TRUE(active("/Canvas/PausePanel"));
    EXPECT_EQ(rt->timeScale(), 0.01);
    pressKey();
    press("/Canvas/PausePanel/Card/Resume");
    frames(1);
    EXPECT_FALSE(active("/Canvas/PausePanel"));
    EXPECT_FALSE(active("/Canvas/AdLoading"));
    EXPECT_EQ(rt->timeScale(), 1.0);
  }
}

}  // namespace
}  // namespace ks::test
