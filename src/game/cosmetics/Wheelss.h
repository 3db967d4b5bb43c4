#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class Wheelss : public Script {
 public:
  static inline float speed = 0.2f;  ///< degrees per frame about the vertical axis

  static void describe(ClassBuilder<Wheelss>& c) {
    c.global("speed", &speed);
  }
};

}  // namespace ks
