#include "game/GameScripts.h"
#include "game/selection/LevelSelection2.h"

namespace ks {

void registerSelectionScripts(TypeRegistry& r) {
  registerScript<LevelSelection2>(r, "LevelSelection2");
}

}  // namespace ks
