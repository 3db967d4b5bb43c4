/*
 * Passes one registry to the registration function of each script folder in turn, so a single call
 * registers them all.
 */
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
  registerAidScripts(r);
}

}  // namespace ks
