/*
 * Pairs the script classes of the level grids and loading screens with text names in one
 * TypeRegistry.
 */
#include "game/GameScripts.h"
#include "game/selection/LevelLock.h"
#include "game/selection/LevelLockImages.h"
#include "game/selection/LevelSelection1.h"
#include "game/selection/LevelSelection2.h"
#include "game/selection/LevelSelection3.h"
#include "game/selection/LevelSeletion.h"
#include "game/selection/LevelStats.h"
#include "game/selection/Loading.h"
#include "game/selection/Loading1.h"
#include "game/selection/Loading2.h"

namespace ks {

// The text is a literal separate from the class, so renaming a class does not change its
// registered name; keep the two in step, including the spelling LevelSeletion. LockOverlays has no
// entry because it does not derive from Script.
void registerSelectionScripts(TypeRegistry& r) {
  registerScript<LevelSelection1>(r, "LevelSelection1");
  registerScript<LevelSelection2>(r, "LevelSelection2");
  registerScript<LevelSelection3>(r, "LevelSelection3");
  registerScript<LevelSeletion>(r, "LevelSeletion");
  registerScript<LevelStats>(r, "LevelStats");
  registerScript<LevelLockImages>(r, "LevelLockImages");
  registerScript<LevelLock>(r, "LevelLock");
  registerScript<Loading>(r, "Loading");
  registerScript<Loading1>(r, "Loading1");
  registerScript<Loading2>(r, "Loading2");
}

}  // namespace ks
