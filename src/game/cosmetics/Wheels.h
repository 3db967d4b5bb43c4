#pragma once
#include "engine/ClassBuilder.h"
#include "game/cosmetics/Spinner.h"

namespace ks {

/// Turns its object about its own vertical axis by `speed` degrees every frame.
class Wheels : public Spinner<Wheels> {
 public:
  static constexpr float kSpeed = 1.0f;
  static inline float speed = kSpeed;  ///< degrees per frame; never changes

  static void describe(ClassBuilder<Wheels>& c) { c.global("speed", &speed, kSpeed); }
};

}  // namespace ks
