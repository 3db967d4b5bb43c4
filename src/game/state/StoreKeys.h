#pragma once
// The keys of the saved-progress store, one row each (name, type, default, who writes it):
// every reader and writer of the game names its key through these rows.
#include <array>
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

/// What an option holds: an on/off switch (stored "1" / "0"), a number inside its range, a
/// word out of a list, or a binding (a key name or a controller control name, "none" for none).
enum class OptionType { Switch, Number, Choice, Key, Pad };

/// One option of the options screen, stored as text under "option." + its name (never one of
/// the keys above). Never written, or unreadable, it reads its fallback.
struct OptionKey {
  const char* option;  ///< "renderScale"
  OptionType type;
  double fallback;           ///< Switch (0 / 1) and Number
  double low, high;          ///< Number: the range it is held to
  const char* fallbackText;  ///< Choice, Key and Pad: the default word
  const char* choices;       ///< Choice: the words allowed, separated by '|'
  const char* writers;
  std::string name() const { return std::string("option.") + option; }
};

/// Text keys numbered after a prefix: "BestRun" + 103.
struct TextKeyFamily {
  const char* prefix;
  const char* writers;
  std::string name(int n) const { return prefix + std::to_string(n); }
  std::string read(const PrefStore& p, int n) const { return p.getString(name(n)); }
  void write(PrefStore& p, int n, const std::string& v) const { p.setString(name(n), v); }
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
/// "cameraView" + M: the camera-set view chosen in mode M (1..3 the parking modes, 4 the
/// missions, 5 the bus level): 0 the level's own camera, 1 the cockpit, 2 the replay camera.
inline constexpr IntKeyFamily kCameraView{"cameraView", "the camera set (CameraSet)"};
/// "Mode2L" + N reads 1 once mission level N is completed (the level grids' third unlock pass).
inline constexpr IntKeyFamily kMode2Level{"Mode2L", "mission completion (GamePlay)"};

/// The options, under "option." + name; read and written through Options (game/state/Options.h).
/// The bindings are <action>Key, <action>Key2 (a second key) and <action>Pad per driving action.
inline constexpr std::array<OptionKey, 51> kOptions{{
    {"parkingSensors", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"guideLines", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"ghostCar", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"shadows", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"fog", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"renderScale", OptionType::Number, 1, 0.25, 1, "", "", "the options screen"},
    {"fullscreen", OptionType::Switch, 0, 0, 1, "", "", "the options screen"},
    {"resolution", OptionType::Choice, 0, 0, 0, "1280x720",
     "800x600|1024x768|1280x720|1366x768|1600x900|1920x1080|2560x1440", "the options screen"},
    {"vsync", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"frameRateCap", OptionType::Number, 0, 0, 240, "", "", "the options screen (0: no cap)"},
    {"steerSensitivity", OptionType::Number, 1, 0.5, 2, "", "", "the options screen"},
    {"steerReturn", OptionType::Number, 1, 0.5, 2, "", "", "the options screen"},
    {"padDeadZone", OptionType::Number, 0.15, 0, 0.5, "", "", "the options screen"},
    {"invertSteering", OptionType::Switch, 0, 0, 1, "", "", "the options screen"},
    {"onScreenControls", OptionType::Switch, 1, 0, 1, "", "", "the options screen"},
    {"masterVolume", OptionType::Number, 1, 0, 1, "", "", "the options screen"},
    {"musicVolume", OptionType::Number, 1, 0, 1, "", "", "the options screen"},
    {"effectsVolume", OptionType::Number, 1, 0, 1, "", "", "the options screen"},
    {"textSize", OptionType::Number, 1, 1, 1.5, "", "", "the options screen"},
    {"colourBlind", OptionType::Switch, 0, 0, 1, "", "", "the options screen"},
    {"reducedMotion", OptionType::Switch, 0, 0, 1, "", "", "the options screen"},
    {"throttleKey", OptionType::Key, 0, 0, 0, "up", "", "the options screen"},
    {"throttleKey2", OptionType::Key, 0, 0, 0, "w", "", "the options screen"},
    {"throttlePad", OptionType::Pad, 0, 0, 0, "pad right trigger", "", "the options screen"},
    {"brakeKey", OptionType::Key, 0, 0, 0, "down", "", "the options screen"},
    {"brakeKey2", OptionType::Key, 0, 0, 0, "s", "", "the options screen"},
    {"brakePad", OptionType::Pad, 0, 0, 0, "pad left trigger", "", "the options screen"},
    {"steerLeftKey", OptionType::Key, 0, 0, 0, "left", "", "the options screen"},
    {"steerLeftKey2", OptionType::Key, 0, 0, 0, "a", "", "the options screen"},
    {"steerLeftPad", OptionType::Pad, 0, 0, 0, "pad stick left", "", "the options screen"},
    {"steerRightKey", OptionType::Key, 0, 0, 0, "right", "", "the options screen"},
    {"steerRightKey2", OptionType::Key, 0, 0, 0, "d", "", "the options screen"},
    {"steerRightPad", OptionType::Pad, 0, 0, 0, "pad stick right", "", "the options screen"},
    {"handbrakeKey", OptionType::Key, 0, 0, 0, "space", "", "the options screen"},
    {"handbrakeKey2", OptionType::Key, 0, 0, 0, "none", "", "the options screen"},
    {"handbrakePad", OptionType::Pad, 0, 0, 0, "pad a", "", "the options screen"},
    {"cameraKey", OptionType::Key, 0, 0, 0, "c", "", "the options screen"},
    {"cameraKey2", OptionType::Key, 0, 0, 0, "none", "", "the options screen"},
    {"cameraPad", OptionType::Pad, 0, 0, 0, "pad y", "", "the options screen"},
    {"pauseKey", OptionType::Key, 0, 0, 0, "p", "", "the options screen"},
    {"pauseKey2", OptionType::Key, 0, 0, 0, "escape", "", "the options screen"},
    {"pausePad", OptionType::Pad, 0, 0, 0, "pad start", "", "the options screen"},
    {"retryKey", OptionType::Key, 0, 0, 0, "r", "", "the options screen"},
    {"retryKey2", OptionType::Key, 0, 0, 0, "none", "", "the options screen"},
    {"retryPad", OptionType::Pad, 0, 0, 0, "pad x", "", "the options screen"},
    {"cameraSetKey", OptionType::Key, 0, 0, 0, "v", "", "the options screen"},
    {"cameraSetKey2", OptionType::Key, 0, 0, 0, "none", "", "the options screen"},
    {"cameraSetPad", OptionType::Pad, 0, 0, 0, "pad right shoulder", "", "the options screen"},
    {"orbitKey", OptionType::Key, 0, 0, 0, "o", "", "the options screen"},
    {"orbitKey2", OptionType::Key, 0, 0, 0, "none", "", "the options screen"},
    {"orbitPad", OptionType::Pad, 0, 0, 0, "pad left shoulder", "", "the options screen"},
}};

// A level's records, numbered mode * 100 + level (RecordLevel): parking modes 1..3 as they
// count their levels (101..110, 211..220, 301..315), missions 401..420, the bus level 501.
/// "BestTime" + N: the best run's time in milliseconds (0: never completed).
inline constexpr IntKeyFamily kBestTime{"BestTime", "level records (BestRun)"};
/// "BestAccuracy" + N: how centred and straight the best run stopped, percent.
inline constexpr IntKeyFamily kBestAccuracy{"BestAccuracy", "level records (BestRun)"};
/// "BestRun" + N: the best run's recorded path (RunTrack's bytes), replayed as the ghost.
inline constexpr TextKeyFamily kBestRun{"BestRun", "level records (BestRun)"};

}  // namespace keys

/// Every single key, for checks and tools.
inline std::vector<IntKey> intStoreKeys() {
  using namespace keys;
  return {kCoins,     kTotalScore, kCarNum,  kMusic,  kSound,
          kTutorial1, kOnce,       kPrivacy, kLevels, kNoAds};
}

}  // namespace ks
