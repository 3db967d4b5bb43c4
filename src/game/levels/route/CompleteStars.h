#pragma once
// On a completion panel: reveals the three stars and then the coin box, which shows the
// stored balance.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class CompleteStars : public Script {
 public:
  Ref<Entity> star1, star2, star3;
  Ref<Entity> Coins;  ///< the coin box; its child 1 shows the balance

  void onStart() override;
  Sequence loadStars();

  static void describe(ClassBuilder<CompleteStars>& c);
};

}  // namespace ks
