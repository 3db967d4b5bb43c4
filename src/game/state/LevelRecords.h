#pragma once
// A level's records in the saved progress: the best run's time and how accurately it stopped,
// under the keys "BestTime" + N and "BestAccuracy" + N (StoreKeys.h).
#include <string>

#include "engine/PrefStore.h"

namespace ks {

/// Which level a record belongs to: `mode` 1..3 the parking modes (levels as each counts
/// them), 4 the missions, 5 the bus level (level 1).
struct RecordLevel {
  static constexpr int kMissions = 4;
  static constexpr int kBus = 5;
  int mode = 0;
  int level = 0;
  /// The number the store's keys carry: mode * 100 + level.
  int number() const { return mode * 100 + level; }
  bool valid() const { return mode >= 1 && mode <= kBus && level >= 1 && level <= 99; }
};

struct LevelRecord {
  int timeMs = 0;    ///< 0: never completed
  int accuracy = 0;  ///< percent
  bool exists() const { return timeMs > 0; }
};

LevelRecord readRecord(const PrefStore& store, RecordLevel level);
void writeRecord(PrefStore& store, RecordLevel level, const LevelRecord& record);

/// "1:05.32": minutes, seconds and hundredths.
std::string recordTimeText(int ms);

}  // namespace ks
