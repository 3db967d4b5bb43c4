#pragma once
// On a pickup: it vanishes when the player's car touches it (the car's own script counts it).
#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/Script.h"

namespace ks {

class Coins_Script : public Script {
 public:
  void onStart() override { runtime().setTimeScale(1); }
  void onZoneEntered(Entity& other) override {
    if (other.tag() == "Player") entity().setActive(false);
  }

  static void describe(ClassBuilder<Coins_Script>&) {}
};

}  // namespace ks
