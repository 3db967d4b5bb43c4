#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class GamePlay2 : public Script {
 public:
  static inline bool isFailed = false;  ///< the level has failed
  static inline bool ischeck = false;   ///< a checkpoint zone has been passed
  static inline int currentCoins = 0;   ///< coins earned by the last completed level

  static void describe(ClassBuilder<GamePlay2>& c) {
    c.global("isFailed", &isFailed)
        .global("ischeck", &ischeck)
        .global("currentCoins", &currentCoins);
  }
};

}  // namespace ks
