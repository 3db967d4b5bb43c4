#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class MainMenu : public Script {
 public:
  // Shared globals: the level, car and sound the player chose.
  static inline int levelNo = 0;   ///< mission level chosen, 1..20
  static inline int levelNo2 = 0;  ///< mode-1 parking level chosen, 1..10
  static inline int levelNo3 = 0;  ///< mode-3 parking level chosen, 1..15
  static inline int carNumber = 0; ///< car shown in the showroom and driven, 1..4
  static inline int soundNo = 0;   ///< 0 muted, 1 audible

  static void describe(ClassBuilder<MainMenu>& c) {
    c.global("levelNo", &levelNo).global("levelNo2", &levelNo2).global("levelNo3", &levelNo3);
    c.global("carNumber", &carNumber).global("soundNo", &soundNo);
  }
};

}  // namespace ks
