// The level countdown the controller carries (mode-1 levels run none of their own).
#include "mode1/Mode1Fixture.h"

namespace ks::test {

TEST(CountdownText, MinutesAndTwoDigitSeconds) {
  // The input is whole seconds left, split as r / 60 and r % 60 with both parts padded to two
  // digits: 200 gives 3 and 20, so "03:20".
  struct Case {
    int r;
    const char* text;
  } cases[] = {{150, "02:30"}, {120, "02:00"}, {119, "01:59"}, {60, "01:00"},
               {59, "00:59"},  {9, "00:09"},   {0, "00:00"},   {200, "03:20"}};
  for (const Case& c : cases) EXPECT_EQ(GamePlay1::countdownText(c.r), c.text) << c.r;
}

TEST(CountdownText, TargetTimesOfTheTenLevels) {
  const int want[] = {151, 151, 181, 181, 191, 181, 191, 191, 199, 201};
  // Levels count from 1 and the array from 0, hence n - 1; a number on either side of 1 to 10
  // yields 0.
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(GamePlay1::levelTargetTime(n), want[n - 1]);
  EXPECT_EQ(GamePlay1::levelTargetTime(0), 0);
  EXPECT_EQ(GamePlay1::levelTargetTime(11), 0);
}

TEST_F(Mode1Test, AModeOneLevelRunsNoCountdown) {
  enterLevel(1);
  // 160 s is longer than level 1's target of 151, so a running countdown would have ended by now.
  gameTime(160);
  EXPECT_FALSE(gp().TimeOver);
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "");
  EXPECT_FALSE(active("/Canvas/FailPanel"));
}

TEST_F(Mode1Test, ACountdownTicksEverySecondAndFailsTheLevelWhenItRunsOut) {
  enterLevel(1);
  GamePlay1& g = gp();
  // The first text is one less than the argument: 151 shows 150, or "02:30", before any frame
  // runs.
  g.startSequence("LevelTimeDisplay", g.LevelTimeDisplay(151));
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "02:30");
  gameTime(30);
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "02:00");
  gameTime(1);
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "01:59");
  gameTime(119);
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "00:00");
  EXPECT_FALSE(g.TimeOver);
  // "00:00" stays up for one last second before TimeOver is set, hence a limit just over 1 s.
  until([&] { return !g.checkcf; }, 1.1);  // TimeOver makes the watch loop start the failure
  until([&] { return active("/Canvas/FailPanel"); }, 3);
}

TEST_F(Mode1Test, ACountdownOfZeroRunsOutAtOnceAndLeavesTheText) {
  enterLevel(1);
  GamePlay1& g = gp();
  g.startSequence("LevelTimeDisplay", g.LevelTimeDisplay(0));
  EXPECT_TRUE(g.TimeOver);
  EXPECT_EQ(text("/Canvas/HUD/Timer"), "");
}

}  // namespace ks::test
