/*
 * Loads and saves a level's best run under one combined number, and formats its time for display.
 * An invalid level reads as an empty record and is not written.
 */
#include "game/state/LevelRecords.h"

#include <cstdio>

#include "game/state/StoreKeys.h"

namespace ks {

LevelRecord readRecord(const PrefStore& store, RecordLevel level) {
  // Levels stop at 99, so numbers of different modes cannot meet: mode 2, level 14 is 214.
  if (!level.valid()) return {};
  LevelRecord r;
  r.timeMs = keys::kBestTime.read(store, level.number());
  r.accuracy = keys::kBestAccuracy.read(store, level.number());
  if (r.timeMs < 0) r.timeMs = 0;
  return r;
}

void writeRecord(PrefStore& store, RecordLevel level, const LevelRecord& record) {
  if (!level.valid()) return;
  keys::kBestTime.write(store, level.number(), record.timeMs);
  keys::kBestAccuracy.write(store, level.number(), record.accuracy);
}

std::string recordTimeText(int ms) {
  if (ms < 0) ms = 0;
  // Rounds to the nearest hundredth: 65324 ms becomes 6532, shown as "1:05.32".
  const int hundredths = (ms + 5) / 10;
  char b[32];
  std::snprintf(b, sizeof b, "%d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return b;
}

}  // namespace ks
