#include "ads/sdk/AdOverlay.h"
#include "game/GameScripts.h"
#include "game/ads/ADManager.h"
#include "game/ads/SoundController.h"

namespace ks {

void registerAdScripts(TypeRegistry& r) {
  registerScript<ADManager>(r, "ADManager");
  registerScript<SoundController>(r, "SoundController");
  // The SDK stand-ins' own screen: its buttons call these operations.
  registerType<AdOverlay>(r, "AdOverlay", false);
}

}  // namespace ks
