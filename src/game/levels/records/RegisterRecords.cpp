/*
 * Registers the BestRun script with the type registry by name.
 */
#include "game/GameScripts.h"
#include "game/levels/records/BestRun.h"

namespace ks {

void registerRecordScripts(TypeRegistry& r) { registerScript<BestRun>(r, "BestRun"); }

}  // namespace ks
