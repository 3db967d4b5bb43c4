/*
 * Ties the listener's single pause flag to this script's enabled state; the last call wins.
 */
#include "game/ads/SoundController.h"

#include "engine/Runtime.h"

namespace ks {

void SoundController::onEnabled() { runtime().listener().paused = true; }

void SoundController::onDisabled() { runtime().listener().paused = false; }

void SoundController::describe(ClassBuilder<SoundController>&) {}

}  // namespace ks
