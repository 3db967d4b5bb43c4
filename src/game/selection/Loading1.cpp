/*
 * Resets time scale and pointer, then changes the scene after a fixed wait.
 */
#include "game/selection/Loading1.h"

#include "engine/Runtime.h"

namespace ks {

void Loading1::onStart() {
  // The wait in load counts game time, so a scale left at 0 would hold it up.
  runtime().setTimeScale(1);
  startSequence("load");
  runtime().platform().setPointerVisible(true);
  runtime().platform().setPointerLocked(false);
}

Sequence Loading1::load() {
  co_await wait(3);
  runtime().loadScene(1);
}

}  // namespace ks
