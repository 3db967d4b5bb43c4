#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class GamePlay : public Script {
 public:
  static inline Ref<GamePlay> Instance;  ///< the mission controller of the current scene
  static inline bool isCheck = false;    ///< restore the car at the saved pose after the reload

  static void describe(ClassBuilder<GamePlay>& c) {
    c.global("Instance", &Instance).global("isCheck", &isCheck);
  }
};

}  // namespace ks
