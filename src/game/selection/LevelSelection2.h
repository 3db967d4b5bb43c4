#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class LevelSelection2 : public Script {
 public:
  static inline int LevelNo = 0;  ///< mode-2 level chosen, 11..20

  static void describe(ClassBuilder<LevelSelection2>& c) {
    c.global("LevelNo", &LevelNo);
  }
};

}  // namespace ks
