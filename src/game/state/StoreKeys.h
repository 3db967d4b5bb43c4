#pragma once
// The keys of the saved-progress store, one row each (name, type, default, who writes it):
// every reader and writer of the game names its key through these rows.
#include <string>
#include <vector>

#include "engine/PrefStore.h"

namespace ks {

/// An integer key; never written, it reads `fallback` (the store's own 0).
struct IntKey {
  const char* name;
  int fallback;
  const char* writers;
  int read(const PrefStore& p) const { return p.getInt(name); }
  void write(PrefStore& p, int v) const { p.setInt(name, v); }
};

/// A text key; never written, it reads `fallback` (the store's own "").
struct TextKey {
  const char* name;
  const char* fallback;
  const char* writers;
  std::string read(const PrefStore& p) const { return p.getString(name); }
  void write(PrefStore& p, const std::string& v) const { p.setString(name, v); }
};

/// Integer keys numbered after a prefix: "lvl" + 23.
struct IntKeyFamily {
  const char* prefix;
  const char* writers;
  std::string name(int n) const { return prefix + std::to_string(n); }
  int read(const PrefStore& p, int n) const { return p.getInt(name(n)); }
  void write(PrefStore& p, int n, int v) const { p.setInt(name(n), v); }
};

namespace keys {

inline constexpr IntKey kCoins{"coins", 0,
                               "level awards (modes 1 and 3), showroom purchases, paid continues"};
inline constexpr IntKey kTotalScore{"TotalScore", 0, "mode-2 awards, the first start's gift"};
inline constexpr IntKey kCarNum{"CarNum", 0, "the showroom's car choice, the bot"};
inline constexpr IntKey kMusic{"Music", 0, "the main menu's music buttons (0 plays)"};
inline constexpr IntKey kSound{"sound", 0, "the sound setting (read by the main menu)"};
inline constexpr IntKey kTutorial1{"Tutorial1", 0, "mode 1's first level, once shown"};
inline constexpr IntKey kOnce{"Once", 0, "the main menu's first start"};
inline constexpr IntKey kPrivacy{"privacy", 0, "the privacy panel's accept button"};
inline constexpr IntKey kLevels{"levels", 0, "LevelLock: the mission level reached + 1"};
inline constexpr IntKey kNoAds{"NoAds", 0, "the No-Ads purchase (1 leaves the ad manager out)"};
inline constexpr IntKey kTutorial{"Tutorial", 0, "the mission mode's first level, once shown"};
inline constexpr IntKey kMissionControl{"control", 0, "the mission mode's layout toggle (0 or 1)"};
inline constexpr TextKey kControl{"Control", "", "the main menu's layout choice, level grids"};
/// "lvl" + N reads 1 once level N (mode 3: N = 21..35) is completed.
inline constexpr IntKeyFamily kLevelDone{"lvl", "level completion (ParkingFlow)"};
/// "car" + N reads 1 once showroom car N + 1 is bought.
inline constexpr IntKeyFamily kCarOwned{"car", "showroom purchases"};
/// "Mode2L" + N reads 1 once mission level N is completed (the level grids' third unlock pass).
inline constexpr IntKeyFamily kMode2Level{"Mode2L", "mission completion (GamePlay)"};

}  // namespace keys

/// Every single key, for checks and tools.
inline std::vector<IntKey> intStoreKeys() {
  using namespace keys;
  return {kCoins,     kTotalScore, kCarNum,  kMusic,  kSound,
          kTutorial1, kOnce,       kPrivacy, kLevels, kNoAds};
}

}  // namespace ks
