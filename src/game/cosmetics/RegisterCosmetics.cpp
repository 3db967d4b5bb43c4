/*
 * Binds each cosmetic script class to a text name in the type registry. The names are written out
 * as strings, so renaming a class in C++ leaves its registered name unchanged until the string is
 * edited too. Spinner gets no entry of its own: it is a template, registered only through the
 * classes derived from it.
 */
#include "game/GameScripts.h"
#include "game/cosmetics/BLights.h"
#include "game/cosmetics/CameraChange.h"
#include "game/cosmetics/ChangeTextures.h"
#include "game/cosmetics/EffectMotion.h"
#include "game/cosmetics/MovingTextures.h"
#include "game/cosmetics/RotateCheckpoint.h"
#include "game/cosmetics/Sample.h"
#include "game/cosmetics/TimerTest.h"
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
  registerScript<TimerTest>(r, "TimerTest");
  registerScript<CameraChange>(r, "CameraChange");
  registerScript<RotateCheckpoint>(r, "RotateCheckpoint");
  registerScript<EffectMotion>(r, "EffectMotion");
}

}  // namespace ks
