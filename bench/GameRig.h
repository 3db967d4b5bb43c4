#pragma once
// The game as the program sets it up headless, for the benches' level rigs: a runtime on the
// game's own data, its types registered and its systems installed (no sound, log quiet).
#include <memory>
#include <utility>

#include "app/GameLayers.h"
#include "engine/Runtime.h"

inline std::unique_ptr<ks::Runtime> openGame(ks::GameSystems& systems) {
  return ks::openQuietGame(KERBSIDE_ASSET_DIR, systems);
}
