/*
 * Lights three objects in turn, then restarts itself; at speed 0.3 a full round takes about 0.9
 * seconds.
 */
#include "game/menus/MovingArrows.h"

namespace ks {

Sequence MovingArrows::load() {
  one->setActive(true);
  two->setActive(false);
  three->setActive(false);
  co_await wait(speed);
  one->setActive(false);
  two->setActive(true);
  three->setActive(false);
  co_await wait(speed);
  one->setActive(false);
  two->setActive(false);
  three->setActive(true);
  co_await wait(speed);
  startSequence("load");
}

}  // namespace ks
