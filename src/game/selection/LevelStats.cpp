/*
 * Fills two labels from a stored record on every enable, so a record set since the last showing
 * appears.
 */
#include "game/selection/LevelStats.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/state/LevelRecords.h"

namespace ks {

void LevelStats::onEnabled() {
  // An invalid mode or level comes back as an empty record, which blanks both labels.
  const LevelRecord r = readRecord(runtime().prefs(), {mode, level});
  time->set(r.exists() ? recordTimeText(r.timeMs) : "");
  accuracy->set(r.exists() ? std::to_string(r.accuracy) + "%" : "");
}

void LevelStats::describe(ClassBuilder<LevelStats>& c) {
  c.field("mode", &LevelStats::mode)
      .field("level", &LevelStats::level)
      .field("time", &LevelStats::time)
      .field("accuracy", &LevelStats::accuracy);
}

}  // namespace ks
