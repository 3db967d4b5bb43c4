#pragma once
#include "engine/ClassBuilder.h"
#include "game/cosmetics/Spinner.h"

namespace ks {

/// Turns its object about its own vertical axis by `speed` degrees every frame.
class Wheels : public Spinner<Wheels> {
 public:
  static inline float speed = 1.0f;  ///< degrees per frame; never changes

  static void describe(ClassBuilder<Wheels>& c) { c.global("speed", &speed); }
};

}  // namespace ks
