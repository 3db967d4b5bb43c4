#include "game/selection/LevelLock.h"

#include <climits>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/menus/MainMenu.h"

namespace ks {

void LevelLock::onEnabled() {
  PrefStore& prefs = runtime().prefs();
  int stored = prefs.getInt("levels");
  long long candidate = (long long)MainMenu::levelNo + 1;  // no overflow at the top of int
  if (candidate > INT_MAX) candidate = INT_MAX;
  if (stored < candidate) prefs.setInt("levels", int(candidate));
}

}  // namespace ks
