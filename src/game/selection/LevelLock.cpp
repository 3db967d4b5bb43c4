/*
 * Moves the stored mission progress forward when the object is enabled, and leaves it alone
 * otherwise.
 */
#include "game/selection/LevelLock.h"

#include <climits>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/menus/MainMenu.h"
#include "game/state/StoreKeys.h"

namespace ks {

void LevelLock::onEnabled() {
  PrefStore& prefs = runtime().prefs();
  int stored = keys::kLevels.read(prefs);
  long long candidate = (long long)MainMenu::levelNo + 1;  // no overflow at the top of int
  if (candidate > INT_MAX) candidate = INT_MAX;
  // Replaying an old level changes nothing: with 7 stored and level 3 chosen, the candidate is 4
  // and no write happens.
  if (stored < candidate) keys::kLevels.write(prefs, int(candidate));
}

}  // namespace ks
