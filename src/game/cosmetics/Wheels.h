#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {


class Wheels : public Script {
 public:
  static inline float speed = 1.0f;  ///< degrees per frame about the vertical axis

  static void describe(ClassBuilder<Wheels>& c) {
    c.global("speed", &speed);
  }
};

}  // namespace ks
