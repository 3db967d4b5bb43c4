#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

/// A level's own speed limits, on an object of the level: when the object goes live it sets
/// them on the player's car (the active object tagged "Player"), over what the scene gave the
/// car. A limit of 0 leaves the car's as it was. Kerbside parking, for one, is done at walking
/// pace in reverse.
class LevelPace : public Script {
 public:
  float speedLimitKmh = 0;
  float reverseLimitKmh = 0;

  void onEnabled() override;

  static void describe(ClassBuilder<LevelPace>& c);
};

}  // namespace ks
