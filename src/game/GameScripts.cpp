#include "game/GameScripts.h"

namespace ks {

void registerGameScripts(TypeRegistry& r) {
  registerParkingScripts(r);
  registerRouteScripts(r);
  registerRecordScripts(r);
  registerMenuScripts(r);
  registerSelectionScripts(r);
  registerAdScripts(r);
  registerCosmeticScripts(r);
}

}  // namespace ks
