#include "game/GameScripts.h"
#include "game/cosmetics/BLights.h"
#include "game/cosmetics/ChangeTextures.h"
#include "game/cosmetics/MovingTextures.h"
#include "game/cosmetics/Sample.h"
#include "game/cosmetics/Wheels.h"
#include "game/cosmetics/Wheelss.h"

namespace ks {

void registerCosmeticScripts(TypeRegistry& r) {
  registerScript<Wheels>(r, "Wheels");
  registerScript<Wheelss>(r, "Wheelss");
  registerScript<BLights>(r, "BLights");
  registerScript<MovingTextures>(r, "MovingTextures");
  registerScript<MovingTextures_2>(r, "MovingTextures_2");
  registerScript<ChangeTextures>(r, "ChangeTextures");
  registerScript<Sample>(r, "Sample");
}

}  // namespace ks
