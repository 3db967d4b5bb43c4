#pragma once
#include "engine/ClassBuilder.h"
#include "game/cosmetics/Spinner.h"

namespace ks {

/// Turns its object about its own vertical axis by `speed` degrees every frame.
class Wheelss : public Spinner<Wheelss> {
 public:
  static constexpr float kSpeed = 0.2f;
  static inline float speed = kSpeed;  ///< degrees per frame; never changes

  static void describe(ClassBuilder<Wheelss>& c) { c.global("speed", &speed, kSpeed); }
};

}  // namespace ks
