#pragma once
// On a menu with three sets of level buttons: when the menu starts, every unlocked level's
// button becomes pressable and loses its lock image (the button's child 1).
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Script.h"
#include "game/state/StoreKeys.h"

namespace ks {

class LevelLockImages : public Script {
 public:
  std::vector<Ref<Entity>> levels;  ///< mission levels 2..20: entry i is level i + 2
  std::vector<Ref<Entity>> lvl2;    ///< parking levels 2..10: entry i is level i + 2
  std::vector<Ref<Entity>> lvl3;    ///< parking levels 22..35: entry i is level i + 22

  void onStart() override;

  static void describe(ClassBuilder<LevelLockImages>& c);

 private:
  void UnlockMode1();
  void UnlockMode2();
  void UnlockMode3();
  /// For k = 1..n: when prefix + (first + k - 1) reads exactly 1, unlocks entry k - 1.
  void unlockPass(const IntKeyFamily& family, int first, int n,
                  const std::vector<Ref<Entity>>& buttons);
};

}  // namespace ks
