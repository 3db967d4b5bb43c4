#include "game/GameScripts.h"
#include "game/levels/route/CheckpointController.h"
#include "game/levels/route/GamePlay.h"
#include "game/levels/route/GamePlay0.h"
#include "game/levels/route/PlayerScript.h"
#include "game/levels/route/playerscript1.h"

namespace ks {

void registerRouteScripts(TypeRegistry& r) {
  registerScript<GamePlay>(r, "GamePlay");
  registerScript<GamePlay0>(r, "GamePlay0");
  registerScript<CheckpointController>(r, "CheckpointController");
  registerScript<PlayerScript>(r, "PlayerScript");
  registerScript<playerscript1>(r, "playerscript1");
}

}  // namespace ks
