#include "game/GameScripts.h"
#include "game/cosmetics/Wheels.h"
#include "game/cosmetics/Wheelss.h"

namespace ks {

void registerCosmeticScripts(TypeRegistry& r) {
  registerScript<Wheels>(r, "Wheels");
  registerScript<Wheelss>(r, "Wheelss");
}

}  // namespace ks
