#pragma once
// The facts of the three parking modes, one row each: the level controllers, the level grids,
// the bot and the tests all read these rows instead of writing the facts down again.
#include <string>
#include <vector>

#include "game/state/StoreKeys.h"

namespace ks {

/// Where a parking mode takes the driven car from.
enum class CarSource {
  Stored,  ///< the key "CarNum", copied into the main menu's car number (mode 1)
  Menu,    ///< the main menu's car number as the menus left it (mode 3)
  Random,  ///< one of the cars at random (mode 2)
};

struct ParkingMode {
  int number = 0;          ///< 1, 2 or 3
  std::string scene;       ///< the level scene, e.g. "ParkingMode1"
  std::string controller;  ///< the controller class, e.g. "GamePlay1"
  int firstLevel = 0;      ///< level numbers as the mode counts them (1..10, 11..20, 1..15)
  int lastLevel = 0;
  int keyOffset = 0;  ///< unlock key "lvl" + (level + keyOffset); grid numbers likewise
  int (*levelGlobal)() = nullptr;  ///< reads the shared global holding the level to play
  void (*setLevelGlobal)(int) = nullptr;
  double completeWaits[3] = {};   ///< the completion sequence's waits: to the freeze, flare, award
  double failWait = 0;            ///< before the failure sequence acts; 0 runs it at once
  std::vector<int> targetTimes;   ///< countdown per level, seconds, first level first
  bool countdown = false;         ///< the countdown runs from the start of a level
  IntKey coinKey = keys::kCoins;  ///< "coins" or "TotalScore"
  bool balanceFromStart = false;  ///< the award adds to the balance read on start
  bool ads = false;               ///< ad waits before the end panels, banner requests
  bool tutorial = false;          ///< the first level ever shows the tutorial overlay
  CarSource car = CarSource::Stored;
  int carCount = 4;
  int continuePrice = 0;            ///< coins a continue from a checkpoint costs
  int controlSteps = 2;             ///< the in-level layout toggle cycles 1..controlSteps
  bool offerSlowsTime = false;      ///< the continue offer also sets the time scale to 0.01
  bool clearBayOnComplete = false;  ///< the watch loop clears the bay flag as it completes
  int homeScene = 0;                ///< build index the home button loads
  std::string afterLastScene;       ///< after the last level: this scene, or "" for the mode panel
  // The controller's debug log lines ("" writes none).
  std::string logFirstLevel;  ///< on start of the first level
  std::string logMusicOn, logMusicOff;
  std::string logCompleteBegin, logCompleteAward;
  std::string logResetBegin, logResetReplay;

  /// Number of levels.
  int levels() const { return lastLevel - firstLevel + 1; }
  bool hasLevel(int n) const { return n >= firstLevel && n <= lastLevel; }
  /// The unlock key written when level `n` is completed, e.g. "lvl23" for mode-3 level 3.
  std::string unlockKey(int n) const { return keys::kLevelDone.name(n + keyOffset); }
  /// Countdown of level `n`, 0 outside the mode.
  int targetTime(int n) const;
  /// The number level `n` carries on its level grid (mode 3: 21..35).
  int gridNumber(int n) const { return n + keyOffset; }
};

/// The row of parking mode 1, 2 or 3, or nullptr.
const ParkingMode* parkingMode(int number);
/// The row whose level scene is `scene`, or nullptr.
const ParkingMode* parkingModeOfScene(const std::string& scene);
/// Every row, mode 1 first.
const std::vector<ParkingMode>& parkingModes();

}  // namespace ks
