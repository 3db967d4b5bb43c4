/*
 * Makes the route level's scripts known to the type registry, each under a string equal to its
 * class name. A new script of this group needs its header and a line here.
 */
#include "game/GameScripts.h"
#include "game/levels/route/BusStop.h"
#include "game/levels/route/CheckPointsG4.h"
#include "game/levels/route/CheckpointController.h"
#include "game/levels/route/Coins_Script.h"
#include "game/levels/route/CompleteStars.h"
#include "game/levels/route/GamePlay.h"
#include "game/levels/route/GamePlay0.h"
#include "game/levels/route/PlayerScript.h"
#include "game/levels/route/playerscript1.h"

namespace ks {

void registerRouteScripts(TypeRegistry& r) {
  registerScript<GamePlay>(r, "GamePlay");
  registerScript<GamePlay0>(r, "GamePlay0");
  registerScript<BusStop>(r, "BusStop");
  registerScript<BusRun>(r, "BusRun");
  registerScript<CheckpointController>(r, "CheckpointController");
  registerScript<CheckPointsG4>(r, "CheckPointsG4");
  registerScript<PlayerScript>(r, "PlayerScript");
  // A separate type from PlayerScript above: the names differ in case and in the final digit, so
  // keep both spellings exact.
  registerScript<playerscript1>(r, "playerscript1");
  registerScript<Coins_Script>(r, "Coins_Script");
  registerScript<CompleteStars>(r, "CompleteStars");
}

}  // namespace ks
