#include "game/GameScripts.h"
#include "game/ads/ADManager.h"

namespace ks {

void registerAdScripts(TypeRegistry& r) {
  registerScript<ADManager>(r, "ADManager");
}

}  // namespace ks
