/*
 * Builds the table of parking-mode rows and looks a row up by mode number or by scene name. The
 * table is filled on first use, then handed out as const. The level to play is not kept in the
 * rows: it stays in static members of MainMenu and LevelSelection2, which a row reads and writes
 * through its two function pointers.
 */
#include "game/state/ParkingModes.h"

#include "game/menus/MainMenu.h"
#include "game/selection/LevelSelection2.h"

namespace ks {

// The range check runs first, so the subtraction cannot go negative and wrap in the cast; the size
// check covers a time table shorter than the level range. In mode 2, level 13 takes index 2 and
// gives 191.
int ParkingMode::targetTime(int n) const {
  if (!hasLevel(n) || size_t(n - firstLevel) >= targetTimes.size()) return 0;
  return targetTimes[size_t(n - firstLevel)];
}

namespace {

std::vector<ParkingMode> makeModes() {
  std::vector<ParkingMode> rows(3);

  ParkingMode& m1 = rows[0];
  m1.number = 1;
  m1.scene = "ParkingMode1";
  m1.controller = "GamePlay1";
  m1.firstLevel = 1;
  m1.lastLevel = 10;
  m1.keyOffset = 0;
  m1.levelGlobal = [] { return MainMenu::levelNo2; };
  m1.setLevelGlobal = [](int n) { MainMenu::levelNo2 = n; };
  m1.completeWaits[0] = 1.0;
  m1.completeWaits[1] = 0.5;
  m1.completeWaits[2] = 3.2;
  m1.failWait = 0.01;
  m1.targetTimes = {151, 151, 181, 181, 191, 181, 191, 191, 199, 201};
  m1.coinKey = keys::kCoins;
  m1.ads = true;
  m1.tutorial = true;
  m1.car = CarSource::Stored;
  m1.continuePrice = 50;
  m1.controlSteps = 2;
  m1.clearBayOnComplete = true;
  m1.homeScene = 0;

  ParkingMode& m2 = rows[1];
  m2.number = 2;
  m2.scene = "EasyStuntMode2";
  m2.controller = "GamePlay2";
  m2.firstLevel = 11;
  m2.lastLevel = 20;
  m2.keyOffset = 0;
  m2.levelGlobal = [] { return LevelSelection2::LevelNo; };
  m2.setLevelGlobal = [](int n) { LevelSelection2::LevelNo = n; };
  m2.completeWaits[0] = 0;
  m2.completeWaits[1] = 0.5;
  m2.completeWaits[2] = 3.5;
  m2.failWait = 0.01;
  m2.targetTimes = {181, 181, 191, 201, 211, 211, 201, 211, 221, 231};
  m2.countdown = true;
  m2.coinKey = keys::kTotalScore;
  m2.balanceFromStart = true;
  m2.ads = false;
  m2.car = CarSource::Random;
  m2.continuePrice = 0;
  m2.controlSteps = 3;
  m2.offerSlowsTime = true;
  m2.homeScene = 1;
  m2.afterLastScene = "ModeSelection";
  m2.logFirstLevel = "11";
  m2.logMusicOn = "true";
  m2.logMusicOff = "false";
  m2.logCompleteBegin = "cortu";
  m2.logCompleteAward = "droped";
  m2.logResetBegin = "_GamePlay Resett";
  m2.logResetReplay = "Replayy";

  ParkingMode& m3 = rows[2];
  m3.number = 3;
  m3.scene = "ParkingMode3";
  m3.controller = "GamePlay3";
  m3.firstLevel = 1;
  m3.lastLevel = 15;
  // Modes 1 and 2 already use lvl1 to lvl20, so these levels move up to lvl21 to lvl35. With no
  // offset, completing level 3 here would write mode 1's lvl3.
  m3.keyOffset = 20;
  m3.levelGlobal = [] { return MainMenu::levelNo3; };
  m3.setLevelGlobal = [](int n) { MainMenu::levelNo3 = n; };
  m3.completeWaits[0] = 1.0;
  m3.completeWaits[1] = 0.5;
  m3.completeWaits[2] = 4.0;
  m3.failWait = 0;
  m3.targetTimes = {181, 181, 191, 211, 211, 221, 191, 201, 211, 221, 221, 221, 221, 221, 221};
  m3.coinKey = keys::kCoins;
  m3.ads = true;
  m3.car = CarSource::Menu;
  m3.continuePrice = 50;
  m3.controlSteps = 2;
  m3.homeScene = 0;
  return rows;
}

}  // namespace

const std::vector<ParkingMode>& parkingModes() {
  // Built once and const from then on, so the row pointers the lookups return are not invalidated
  // by the vector growing.
  static const std::vector<ParkingMode> rows = makeModes();
  return rows;
}

const ParkingMode* parkingMode(int number) {
  for (auto& m : parkingModes())
    if (m.number == number) return &m;
  return nullptr;
}

const ParkingMode* parkingModeOfScene(const std::string& scene) {
  for (auto& m : parkingModes())
    if (m.scene == scene) return &m;
  return nullptr;
}

}  // namespace ks
