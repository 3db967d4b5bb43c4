#pragma once
// An arrow hint: shows three objects in turn, each for `speed` seconds of game time.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class MovingArrows : public Script {
 public:
  Ref<Entity> one, two, three;  ///< the three frames of the animation
  float speed = 0.3f;           ///< seconds each frame stays

  void onStart() override { startSequence("load"); }
  Sequence load();

  static void describe(ClassBuilder<MovingArrows>& c) {
    c.field("one", &MovingArrows::one).field("two", &MovingArrows::two);
    c.field("three", &MovingArrows::three).field("speed", &MovingArrows::speed);
    c.sequence("load", &MovingArrows::load);
  }
};

}  // namespace ks
