// The three level grids of the mode choice scene, and the unlock display of the main menu.
#include "FrontendFixture.h"
#include "game/menus/MenuPanels.h"
#include "game/selection/LevelLockImages.h"
#include "game/selection/LevelSelection1.h"
#include "game/selection/LevelSelection3.h"

namespace ks::test {
namespace {

// Opens a level grid in the mode choice scene, changes stored keys or presses its buttons, and
// checks lock overlays, music, level numbers and the scene that follows. Opening takes two steps
// with a frame after each: the scene starts first, then the grid's own scripts. Keys and
// class-level fields that a grid reads on start must therefore be set before openGrid. The store
// lasts for the whole test, so later cases in a loop see keys written by earlier ones unless they
// overwrite them.
class Grids : public Frontend {
 protected:
  /// Opens grid 1, 2 or 3 of the mode choice scene and lets it start.
  void openGrid(int n) {
    enter("ModeSelection");
    frames(1);
    script<MenuPanels>("/Modes").Open(n);
    frames(1);
  }
  std::string grid(int n) { return "/Modes/Grid" + std::to_string(n); }
  /// The lock overlays of levels first..last still shown.
  std::vector<int> locked(int first, int last) {
    std::vector<int> v;
    for (int level = first; level <= last; ++level) {
      Entity* e = rt().findPath(overlayPath(level));
      // An overlay that can't be found is left out just like a hidden one, so an empty result
      // alone doesn't prove that the overlays exist.
      if (e && e->activeInScene()) v.push_back(level);
    }
    return v;
  }
  std::string overlayPath(int level) {
    // Levels 1 to 10 are on grid 1, 11 to 20 on grid 2 and the rest on grid 3. Level 14 gives
    // /Modes/Grid2/Levels/Grid/Level14/14: the overlay is a child of the level's button and is
    // named by the bare number.
    int g = level <= 10 ? 1 : level <= 20 ? 2 : 3;
    return grid(g) + "/Levels/Grid/Level" + std::to_string(level) + "/" + std::to_string(level);
  }
  static std::vector<int> range(int a, int b) {
    std::vector<int> v;
    for (int i = a; i <= b; ++i) v.push_back(i);
    return v;
  }
};

TEST_F(Grids, FreshInstallShowsEveryLock) {
  openGrid(1);
  // Each range starts at the second level of its grid; levels 1, 11 and 21 are not part of the
  // check.
  EXPECT_EQ(locked(2, 10), range(2, 10));
  openGrid(2);
  EXPECT_EQ(locked(12, 20), range(12, 20));
  openGrid(3);
  EXPECT_EQ(locked(22, 35), range(22, 35));
}

TEST_F(Grids, EachOverlayFollowsItsOwnKey) {
  // A key names the level before the one it opens: "lvl3" removes the overlay of level 4.
  prefs().setInt("lvl3", 1);
  openGrid(1);
  std::vector<int> want = range(2, 10);
  std::erase(want, 4);
  EXPECT_EQ(locked(2, 10), want);  // level 3 stays locked: "lvl2" is absent
}

TEST_F(Grids, AKeyWrittenWhileShownUnlocksInTheNextFrame) {
  openGrid(1);
  prefs().setInt("lvl5", 1);
  // Writing the key changes nothing by itself; the overlay goes when the grid's script runs in the
  // next frame.
  EXPECT_TRUE(active(overlayPath(6)));
  frames(1);
  EXPECT_FALSE(active(overlayPath(6)));
}

TEST_F(Grids, OnlyTheValueOneUnlocksAndLastLevelsAreNotRead) {
  // The values 2 and -1 would open levels 22 and 23 if any non-zero value counted. Only "lvl34",
  // set to 1, has an effect here: it opens level 35.
  prefs().setInt("lvl21", 2);
  prefs().setInt("lvl22", -1);
  prefs().setInt("lvl34", 1);
  prefs().setInt("lvl20", 1);  // would be level 21, which is always open
  openGrid(3);
  std::vector<int> want = range(22, 35);
  std::erase(want, 35);
  EXPECT_EQ(locked(22, 35), want);
}

TEST_F(Grids, AnOverlayNotFoundOnStartIsNeverTouched) {
  enter("ModeSelection");
  frames(1);
  // The overlay is hidden before the grid starts, so the lookup on start misses it and keeps a
  // null entry.
  at(overlayPath(5)).setActive(false);
  script<MenuPanels>("/Modes").Open(1);
  frames(1);
  EXPECT_EQ(script<LevelSelection1>(grid(1)).locks().overlay(5), nullptr);
  at(overlayPath(5)).setActive(true);
  // "lvl4" belongs to level 5 and "lvl5" to level 6. The overlay of level 6 was found and
  // disappears, which shows that the pass did run while that of level 5 stayed.
  prefs().setInt("lvl4", 1);
  prefs().setInt("lvl5", 1);
  frames(1);
  EXPECT_TRUE(active(overlayPath(5)));
  EXPECT_FALSE(active(overlayPath(6)));
}

TEST_F(Grids, MusicFollowsTheStoredSettingOrTheTitleMenu) {
  struct Case {
    int grid;
    int music;
    bool check;
    // Grids 1 and 3 play when the "Music" key is 0, grid 2 when musicCheck is true. The two inputs
    // are paired so that reading the wrong one gives the opposite result: with 0 and false, grid 1
    // plays and grid 2 is silent.
    bool playing;
  } cases[] = {{1, 0, false, true}, {1, 1, true, false},  {3, 0, false, true},
               {3, 1, true, false}, {2, 0, false, false}, {2, 1, true, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid) + "/" + std::to_string(c.music) + "/" +
                 std::to_string(c.check));
    prefs().setInt("Music", c.music);
    MainMenu0::musicCheck = c.check;
    openGrid(c.grid);
    EXPECT_EQ(active(grid(c.grid) + "/Music"), c.playing);
  }
}

TEST_F(Grids, GridsSetTheTimeScaleOnStart) {
  enter("ModeSelection");
  frames(1);
  // Lowered only after the mode choice has started, so the return to 1 must come from opening the
  // grid.
  rt().setTimeScale(0.01);
  script<MenuPanels>("/Modes").Open(2);
  frames(1);
  EXPECT_DOUBLE_EQ(rt().timeScale(), 1);
}

TEST_F(Grids, ModeOneLevelThenSelectGoesToCarSelectionWithTheLevel) {
  openGrid(1);
  EXPECT_FALSE(active(grid(1) + "/SelectBar"));
  EXPECT_TRUE(press(grid(1) + "/Levels/Grid/Level3"));
  EXPECT_TRUE(active(grid(1) + "/SelectBar"));
  EXPECT_EQ(MainMenu::levelNo2, 3);
  EXPECT_EQ(SceneLink::levelScene, "ParkingMode1");
  EXPECT_TRUE(press(grid(1) + "/SelectBar/Play"));
  EXPECT_FALSE(active(grid(1) + "/Levels"));
  EXPECT_TRUE(active(grid(1) + "/Loading"));
  // The press has already swapped the level list for the loading view, but the scene is checked
  // only after a frame.
  frames(1);
  EXPECT_EQ(rt().sceneName(), "CarSelection");
}

TEST_F(Grids, ModeTwoLevelLoadsTheStuntSceneTwoSecondsLater) {
  openGrid(2);
  EXPECT_TRUE(press(grid(2) + "/Levels/Grid/Level14"));
  EXPECT_EQ(LevelSelection2::LevelNo, 14);
  EXPECT_FALSE(active(grid(2) + "/Levels"));
  EXPECT_TRUE(active(grid(2) + "/Loading"));
  // The two checks, at 1.9 and 2.1 s, bracket the two-second delay with room for a wait that ends
  // on a frame boundary.
  gameSeconds(1.9);
  EXPECT_EQ(rt().sceneName(), "ModeSelection");
  gameSeconds(0.2);
  EXPECT_EQ(rt().sceneName(), "EasyStuntMode2");
}

TEST_F(Grids, ControlChoiceStoresTheLayoutAndGoesOnTwoSecondsLater) {
  struct Case {
    int grid;
    const char* button;
    const char* stored;
    const char* scene;
  } cases[] = {{2, "Button", "Button", "EasyStuntMode2"},
               {2, "Steer", "Steering", "EasyStuntMode2"},
               {3, "Tilt", "Tilt", "CarSelection"},
               {3, "Steer", "Steering", "CarSelection"}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " on grid " + std::to_string(c.grid));
    openGrid(c.grid);
    std::string panel =
        c.grid == 2 ? grid(2) + "/ControlPanel" : grid(3) + "/SelectBar/ControlPanel";
    // Grid 3 keeps its control panel inside the select bar, which stays hidden until a level is
    // pressed; without this press the control button would not be live. Grid 2 has the panel
    // directly below it.
    if (c.grid == 3) {
      EXPECT_TRUE(press(grid(3) + "/Levels/Grid/Level21"));
    }
    EXPECT_TRUE(press(panel + "/" + c.button));
    EXPECT_EQ(prefs().getString("Control"), c.stored);
    EXPECT_FALSE(active(panel));
    EXPECT_TRUE(active(grid(c.grid) + "/Loading"));
    gameSeconds(2.1);
    EXPECT_EQ(rt().sceneName(), c.scene);
  }
}

TEST_F(Grids, ModeThreeLevelHandsItsNumberToTheMainMenuChoice) {
  openGrid(3);
  EXPECT_TRUE(press(grid(3) + "/Levels/Grid/Level27"));
  // Level numbers on grid 3 continue from the other grids, but the level receives its number
  // within the mode: 27 - 20 = 7.
  EXPECT_EQ(MainMenu::levelNo3, 7);
  EXPECT_EQ(SceneLink::levelScene, "ParkingMode3");
  EXPECT_TRUE(press(grid(3) + "/SelectBar/Play"));
  frames(1);
  EXPECT_EQ(rt().sceneName(), "CarSelection");
}

TEST_F(Grids, BackReloadsTheModeChoiceAndKeepsTheModeTwoLevel) {
  for (int g = 1; g <= 3; ++g) {
    SCOPED_TRACE(g);
    LevelSelection2::LevelNo = 17;
    openGrid(g);
    EXPECT_TRUE(press(grid(g) + "/Back"));
    frames(1);
    EXPECT_EQ(rt().sceneName(), "ModeSelection");
    // The scene has the same name before and after Back, so the reload shows in the choice being
    // visible again and the grid being closed.
    EXPECT_TRUE(active("/Modes/Choice"));
    EXPECT_FALSE(active(grid(g)));
    EXPECT_EQ(LevelSelection2::LevelNo, 17);
  }
}

TEST_F(Grids, LockOverlaysSwallowPresses) {
  openGrid(1);
  EXPECT_TRUE(pressable(overlayPath(2)));  // drawn over the level button, it takes the click
  // The press succeeds on the overlay itself, yet the select bar stays hidden because the level
  // button beneath never gets it.
  EXPECT_TRUE(press(overlayPath(2)));
  EXPECT_FALSE(active(grid(1) + "/SelectBar"));
}

// Reads the main menu's three level panels while they are closed, comparing each button's
// pressable flag with its lock image.
class UnlockDisplay : public MainMenuTest {
 protected:
  std::string button(const char* panel, int n) {
    return std::string("/MainMenu/") + panel + "/Grid/Level" + std::to_string(n);
  }
  /// Levels of a panel whose button is pressable with its lock image hidden; checks the two agree.
  std::vector<int> open(const char* panel, int count) {
    std::vector<int> v;
    for (int n = 1; n <= count; ++n) {
      Entity& b = at(button(panel, n));
      bool unlocked = b.get<Button>()->pressable;
      // Child 1 of a level button is its lock image. Its own active flag is read because the panel
      // around it is hidden, which would make the image inactive in the scene either way.
      EXPECT_EQ(unlocked, !b.child(1).activeSelf()) << panel << " " << n;
      if (unlocked) v.push_back(n);
    }
    return v;
  }
};

TEST_F(UnlockDisplay, FreshInstallOpensOnlyTheFirstLevels) {
  enter("MainMenu");
  frames(1);
  EXPECT_EQ(open("ParkingPanelA", 10), std::vector<int>({1}));
  EXPECT_EQ(open("ParkingPanelB", 15), std::vector<int>({1}));
  EXPECT_EQ(open("MissionPanel", 20), std::vector<int>({1}));
}

TEST_F(UnlockDisplay, KeysUnlockTheNextLevelOfTheirSet) {
  // Panel A uses "lvl1" to "lvl9" for its levels 2 to 10, and panel B "lvl21" to "lvl34" for its
  // levels 2 to 15. Missions use the "Mode2L" keys in the same way. The keys of each set's last
  // level (10, 20 and 35) open nothing new, and neither do the two keys holding 2.
  for (auto [k, v] : {std::pair{"lvl1", 1},
                      {"lvl9", 1},
                      {"lvl10", 1},
                      {"lvl20", 1},
                      {"lvl21", 1},
                      {"lvl34", 1},
                      {"lvl35", 1},
                      {"Mode2L1", 1},
                      {"Mode2L19", 1},
                      {"Mode2L20", 1},
                      {"lvl5", 2},
                      {"Mode2L4", 2}})
    prefs().setInt(k, v);
  enter("MainMenu");
  frames(1);
  EXPECT_EQ(open("ParkingPanelA", 10), std::vector<int>({1, 2, 10}));
  EXPECT_EQ(open("ParkingPanelB", 15), std::vector<int>({1, 2, 15}));
  EXPECT_EQ(open("MissionPanel", 20), std::vector<int>({1, 2, 20}));
}

TEST_F(UnlockDisplay, TheUnlockPassRunsOnlyOnStart) {
  enter("MainMenu");
  frames(1);
  prefs().setInt("lvl1", 1);
  frames(5);
  EXPECT_EQ(open("ParkingPanelA", 10), std::vector<int>({1}));
}

TEST_F(UnlockDisplay, AShortArrayHandlesWhatItHas) {
  prefs().setInt("lvl1", 1);
  prefs().setInt("lvl5", 1);
  prefs().setInt("Mode2L2", 1);
  enter("MainMenu");
  // The array must be cut before the first frame, in which the unlock pass runs. Level 2 is still
  // covered, level 6 ("lvl5") is not, and the missions are unaffected.
  script<LevelLockImages>("/MainMenu").lvl2.resize(3);  // levels 2..4 only
  frames(1);
  EXPECT_EQ(open("ParkingPanelA", 10), std::vector<int>({1, 2}));
  EXPECT_EQ(open("MissionPanel", 20), std::vector<int>({1, 3}));
}

TEST_F(UnlockDisplay, LevelLockRaisesTheStoredLevelOnly) {
  prefs().setInt("privacy", 1);
  prefs().setInt("levels", 3);
  enter("MainMenu");
  frames(1);
  command("level5");  // shows loading panel B, which carries LevelLock
  // Level 5 raises the stored 3 to 5 + 1 = 6. Level 2 would give only 3, so the value must stay at
  // 6 when the panel is shown again.
  EXPECT_EQ(prefs().getInt("levels"), 6);
  menu().screen(11).setActive(false);
  MainMenu::levelNo = 2;
  menu().screen(11).setActive(true);
  EXPECT_EQ(prefs().getInt("levels"), 6);
}

}  // namespace
}  // namespace ks::test
