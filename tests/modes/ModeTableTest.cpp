// The mode table's rules and the bot's level lists.
#include <gtest/gtest.h>

#include "app/LevelBot.h"
#include "game/menus/MainMenu.h"
#include "game/selection/LevelSelection2.h"
#include "game/state/ParkingModes.h"

namespace ks::test {

// Modes 1 and 2 use the level number itself for key and grid, while mode 3 counts its levels from
// 1 and adds 20: level 3 gives "lvl23" and 23, level 15 gives "lvl35" and 35.
TEST(ModeTable, UnlockKeysAndLevelGlobalsPerMode) {
  struct Case {
    int mode, level;
    const char* key;
    int grid;
  } cases[] = {{1, 1, "lvl1", 1},    {1, 10, "lvl10", 10}, {2, 11, "lvl11", 11},
               {2, 20, "lvl20", 20}, {3, 3, "lvl23", 23},  {3, 15, "lvl35", 35}};
  for (const Case& c : cases) {
    const ParkingMode* m = parkingMode(c.mode);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasLevel(c.level)) << c.mode << ":" << c.level;
    EXPECT_EQ(m->unlockKey(c.level), c.key);
    EXPECT_EQ(m->gridNumber(c.level), c.grid);
  }
  // The edges of the ranges: mode 3 ends at 15 and mode 2 begins at 11. An unknown mode gives
  // null, which callers must check.
  EXPECT_FALSE(parkingMode(3)->hasLevel(16));
  EXPECT_FALSE(parkingMode(2)->hasLevel(10));
  EXPECT_EQ(parkingMode(4), nullptr);

  // Three different numbers, so a mode writing to another mode's global would show.
  parkingMode(1)->setLevelGlobal(4);
  parkingMode(2)->setLevelGlobal(14);
  parkingMode(3)->setLevelGlobal(9);
  EXPECT_EQ(MainMenu::levelNo2, 4);
  EXPECT_EQ(LevelSelection2::LevelNo, 14);
  EXPECT_EQ(MainMenu::levelNo3, 9);
  EXPECT_EQ(parkingModeOfScene("EasyStuntMode2"), parkingMode(2));
}

TEST(ModeTable, TargetTimesCoverEveryLevel) {
  for (const ParkingMode& m : parkingModes()) {
    EXPECT_EQ(int(m.targetTimes.size()), m.levels()) << "mode " << m.number;
    // The level just before a mode's first, such as 10 in mode 2, has no target and gives 0.
    EXPECT_EQ(m.targetTime(m.firstLevel - 1), 0);
  }
  EXPECT_EQ(parkingMode(2)->targetTime(11), 181);
  EXPECT_EQ(parkingMode(2)->targetTime(20), 231);
  EXPECT_EQ(parkingMode(3)->targetTime(4), 211);
}

// Ranges include both ends and can be mixed with single numbers: "1-2,15" gives 1, 2 and 15.
// Without a prefix the mode comes back empty.
TEST(BotRequest, RangesListsAndModeNames) {
  struct Case {
    const char* text;
    const char* mode;
    std::vector<int> levels;
  } cases[] = {{"1-10", "", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
               {"2,5,7", "", {2, 5, 7}},
               {"mode2:11-13", "mode2", {11, 12, 13}},
               {"mode3:1-2,15", "mode3", {1, 2, 15}},
               {"missions:4", "missions", {4}}};
  for (const Case& c : cases) {
    std::string error;
    auto r = parseBotRequest(c.text, error);
    ASSERT_TRUE(r) << c.text << ": " << error;
    EXPECT_EQ(r->mode, c.mode) << c.text;
    EXPECT_EQ(r->levels, c.levels) << c.text;
  }
  // Among those refused are a range running backwards, text after a number and a gap between
  // commas. The message must name the --bot option.
  for (const char* bad : {"", "mode2:", "a-b", "3-1", "1-2x", "mode2:1,,2"}) {
    std::string error;
    EXPECT_FALSE(parseBotRequest(bad, error)) << bad;
    EXPECT_NE(error.find("--bot"), std::string::npos) << bad;
  }
}

}  // namespace ks::test
