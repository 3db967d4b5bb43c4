// Loading screens: the background load with its bar and label, the fixed splash wait and the
// progress-only bar.
#include "FrontendFixture.h"
#include "game/selection/Loading.h"
#include "game/selection/Loading2.h"

namespace ks::test {
namespace {

// Drives the loading panels and the splash scene through game time and checks bar, label, log and
// the scene reached. A load begins when its panel is first shown, so the target scene name must be
// set before that. Once the load switches scenes, the panel and its script are gone, and tests
// that run up to the switch check the scene name before they read either.
class Loadings : public MainMenuTest {
 protected:
  void openMenu() {
    prefs().setInt("privacy", 1);
    enter("MainMenu");
    frames(1);
  }
  static constexpr const char* kB = "/MainMenu/LoadingPanelB";
  Image& bar() { return *at(std::string(kB) + "/BarFill").get<Image>(); }
  std::string label() { return text(std::string(kB) + "/Percent"); }
};

TEST_F(Loadings, LabelIsTheNearestWholePercentHalvesToEven) {
  // 0.125, 0.375 and 0.625 are exact in binary, so they really are halves: 12.5 goes down to 12,
  // 37.5 up to 38 and 62.5 down to 62.
  struct Case {
    float progress;
    const char* label;
  } cases[] = {{0, "0 %"},       {0.5f, "50 %"},   {1, "100 %"},      {0.125f, "12 %"},
               {0.375f, "38 %"}, {0.625f, "62 %"}, {0.3333f, "33 %"}, {0.999f, "100 %"}};
  for (auto& c : cases) EXPECT_EQ(Loading::percentLabel(c.progress), c.label) << c.progress;
}

TEST_F(Loadings, BarAndLabelFollowTheLoadThenTheSceneSwitches) {
  openMenu();
  command("mode2");
  menu().Levels3(4);  // panel B, pointed at the mode-3 level scene
  std::vector<std::string> labels;
  float fillAtHalf = -1;
  // The limit of 120 frames ends the test with a failed check, not a hang, if the load never
  // finishes.
  for (int i = 0; i < 120 && rt().sceneName() == "MainMenu"; ++i) {
    frames(1);
    if (rt().sceneName() != "MainMenu") break;
    // Only changes are recorded, so the list doesn't depend on how many frames each step of the
    // load lasts.
    if (labels.empty() || labels.back() != label()) labels.push_back(label());
    if (label() == "50 %") fillAtHalf = bar().fill;
  }
  EXPECT_EQ(rt().sceneName(), "ParkingMode3");
  // The frame that reads 100 % (raw 0.9) allows activation and ends with the switch, so the
  // last label seen between frames is 83 %.
  EXPECT_EQ(labels, (std::vector<std::string>{"0 %", "17 %", "33 %", "50 %", "67 %", "83 %"}));
  // The bar shows raw progress divided by 0.9, the value at which a load is ready to activate:
  // 0.45 / 0.9 = 0.5.
  EXPECT_NEAR(fillAtHalf, 0.5f, 1e-4);  // raw progress 0.45
  EXPECT_TRUE(logged("Press a key to start"));
  EXPECT_EQ(MainMenu::levelNo3, 4);
}

TEST_F(Loadings, NothingLoadsInTheFirstFifthOfASecond) {
  openMenu();
  menu().Levels3(1);
  Loading& l = script<Loading>(kB);
  gameSeconds(0.15);
  EXPECT_EQ(label(), "0 %");
  EXPECT_FLOAT_EQ(l.progress, 0);
  // The load may finish and switch scenes, which frees the script: read it only while the
  // menu is still the scene.
  float seen = 0;
  for (int i = 0; i < 60 && seen == 0; ++i) {
    frames(1);
    if (rt().sceneName() != "MainMenu") break;
    seen = l.progress;
  }
  EXPECT_GT(seen, 0);
}

TEST_F(Loadings, ASceneThatCannotLoadLeavesTheMenuWorking) {
  openMenu();
  Loading& l = script<Loading>(kB);
  l.SceneName = "NoSuchLevel";
  menu().screen(11).setActive(true);
  gameSeconds(1);
  EXPECT_EQ(rt().sceneName(), "MainMenu");
  EXPECT_TRUE(logged("NoSuchLevel"));
  EXPECT_EQ(label(), "0 %");  // the scene's own state
  EXPECT_FLOAT_EQ(bar().fill, 0);
  // Clears earlier click requests, so the count of 1 belongs to the command that follows.
  clicks();
  command("backfromlevel");
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(shown(7));
}

TEST_F(Loadings, ShowingThePanelAgainDoesNotRestartIt) {
  openMenu();
  script<Loading>(kB).SceneName = "NoSuchLevel";
  menu().screen(11).setActive(true);
  gameSeconds(0.5);
  // The log lines naming the scene are counted before and after the second showing; another load
  // attempt would add at least one.
  size_t errors = 0;
  for (auto& line : rt().log().lines()) errors += line.find("NoSuchLevel") != std::string::npos;
  menu().screen(11).setActive(false);
  menu().screen(11).setActive(true);
  gameSeconds(0.5);
  size_t after = 0;
  for (auto& line : rt().log().lines()) after += line.find("NoSuchLevel") != std::string::npos;
  EXPECT_EQ(after, errors);
}

TEST_F(Loadings, SplashSwitchesToTheMainMenuAfterThreeSecondsEvenFromTimeScaleZero) {
  // If the splash left the scale at 0, game time would stand still and its three-second wait could
  // not end.
  rt().setTimeScale(0);
  rt().platform().setPointerVisible(false);
  rt().platform().setPointerLocked(true);
  enter("Splash");
  frames(1);
  EXPECT_DOUBLE_EQ(rt().timeScale(), 1);
  EXPECT_TRUE(rt().platform().pointerVisible());
  EXPECT_FALSE(rt().platform().pointerLocked());
  gameSeconds(2.9);
  EXPECT_EQ(rt().sceneName(), "Splash");
  gameSeconds(0.2);
  EXPECT_EQ(rt().sceneName(), "MainMenu");
  EXPECT_EQ(rt().sceneIndex(), 1);
}

TEST_F(Loadings, ProgressOnlyBarFillsAtNineteenPercentASecond) {
  enter("Splash");
  frames(1);
  gameSeconds(1);
  EXPECT_EQ(text("/Splash/Percent"), "19%");
  // The bar grows by 0.19 / 60, about 0.0032, in a frame, so the tolerance allows for being one
  // frame off.
  EXPECT_NEAR(at("/Splash/Bar").get<Image>()->fill, 0.19, 0.004);
}

TEST_F(Loadings, ProgressOnlyBarStopsFull) {
  enterData("loading2.json");
  // Filling takes 1 / 0.19, about 5.26 s, so this ends just past the full bar; the two further
  // seconds check that it goes no higher.
  gameSeconds(5.3);
  EXPECT_EQ(text("/Percent"), "100%");
  EXPECT_FLOAT_EQ(at("/Bar").get<Image>()->fill, 1);
  gameSeconds(2);
  EXPECT_EQ(text("/Percent"), "100%");
}

TEST_F(Loadings, ProgressOnlyLabelHasAtLeastTwoDigits) {
  // The percentage is rounded, then padded to two digits: 0.4 gives "00%" and 99.6 gives "100%".
  struct Case {
    float fill;
    const char* label;
  } cases[] = {{0, "00%"},      {0.05f, "05%"},   {0.42f, "42%"},
               {0.004f, "00%"}, {0.996f, "100%"}, {1, "100%"}};
  for (auto& c : cases) EXPECT_EQ(Loading2::percentLabel(c.fill), c.label) << c.fill;
}

}  // namespace
}  // namespace ks::test
