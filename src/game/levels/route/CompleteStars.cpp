/*
 * Fills the completion panel: the start step launches the timed reveal by name and, without
 * waiting for it, writes the stored coin balance into the coin box. The sequence then switches on
 * the stars and finally the box, 1.0 s after it began.
 */
#include "game/levels/route/CompleteStars.h"

#include <string>

#include "engine/Entity.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/state/StoreKeys.h"

namespace ks {

void CompleteStars::onStart() {
  startSequence("loadStars");
  Entity& box = *Coins;
  // The balance label is the second child, so a smaller box is skipped.
  if (box.childCount() > 1)
    if (Text* t = box.child(1).get<Text>())
      t->set(std::to_string(keys::kCoins.read(runtime().prefs())));
}

Sequence CompleteStars::loadStars() {
  co_await wait(0.2);
  star1->setActive(true);
  co_await wait(0.2);
  star2->setActive(true);
  co_await wait(0.2);
  star3->setActive(true);
  co_await wait(0.4);
  Coins->setActive(true);
  co_await wait(0.2);
}

void CompleteStars::describe(ClassBuilder<CompleteStars>& c) {
  c.field("star1", &CompleteStars::star1)
      .field("star2", &CompleteStars::star2)
      .field("star3", &CompleteStars::star3)
      .field("Coins", &CompleteStars::Coins);
  c.sequence("loadStars", &CompleteStars::loadStars);
}

}  // namespace ks
