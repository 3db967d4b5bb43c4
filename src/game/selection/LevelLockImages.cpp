/*
 * Runs three passes over stored flags at start, one for each button set, all through unlockPass.
 * The passes only unlock: a button whose flag does not read 1 keeps the state the scene gave it.
 */
#include "game/selection/LevelLockImages.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/state/StoreKeys.h"

namespace ks {

void LevelLockImages::onStart() {
  UnlockMode1();
  UnlockMode2();
  UnlockMode3();
}

// Key 1 opens entry 0, which is level 2, so each flag opens the level after its own.
void LevelLockImages::UnlockMode1() { unlockPass(keys::kLevelDone, 1, 9, lvl2); }
// The last step, k = 14, reads key 21 + 14 - 1 = 34 and opens entry 13, level 35.
void LevelLockImages::UnlockMode2() { unlockPass(keys::kLevelDone, 21, 14, lvl3); }
void LevelLockImages::UnlockMode3() { unlockPass(keys::kMode2Level, 1, 19, levels); }

void LevelLockImages::unlockPass(const IntKeyFamily& family, int first, int n,
                                 const std::vector<Ref<Entity>>& buttons) {
  for (int k = 1; k <= n; ++k) {
    if (size_t(k - 1) >= buttons.size()) break;  // a short array: the entries that exist
    if (family.read(runtime().prefs(), first + k - 1) != 1) continue;
    Entity* entry = buttons[size_t(k - 1)].get();
    if (!entry) continue;
    if (auto* b = entry->get<Button>()) b->pressable = true;
    if (entry->childCount() > 1) entry->child(1).setActive(false);
  }
}

void LevelLockImages::describe(ClassBuilder<LevelLockImages>& c) {
  c.field("levels", &LevelLockImages::levels)
      .field("lvl2", &LevelLockImages::lvl2)
      .field("lvl3", &LevelLockImages::lvl3);
}

}  // namespace ks
