#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class MainMenu0 : public Script {
 public:
  static inline bool musicCheck = false;  ///< background music wanted

  static void describe(ClassBuilder<MainMenu0>& c) {
    c.global("musicCheck", &musicCheck);
  }
};

}  // namespace ks
