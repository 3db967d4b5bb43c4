#pragma once
// Moves the pieces of a simple low-poly effect (its child objects) over game time: an
// explosion bursting out, smoke rising, fireworks shells bursting into sparks, flames
// flickering. Each child's pose in the scene data gives its direction and size; the effect
// starts over each time its object is shown.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Math.h"
#include "engine/Script.h"

namespace ks {

class EffectMotion : public Script {
 public:
  std::string kind = "burst";  ///< burst, smoke, fireworks, flames
  float duration = 1.0f;       ///< one cycle, game seconds
  float speed = 8.0f;          ///< metres per second outward (smoke: upward)
  float gravity = 5.0f;        ///< pulls sparks down, m/s^2
  float rise = 14.0f;          ///< fireworks: height of the burst above the object
  float delay = 0.0f;          ///< game seconds before the first cycle
  bool loop = false;           ///< a burst plays once; the others repeat

  void onEnabled() override { elapsed_ = -delay; }
  void onFrame() override;

  /// Places the pieces for `t` seconds into the effect (tests and the bench call it too).
  void pose(float t);

  static void describe(ClassBuilder<EffectMotion>& c);

 private:
  struct Piece {
    Vec3 direction;  ///< unit vector of the piece's place in the data
    Vec3 base;       ///< that place
    Vec3 scale;
  };
  void remember();
  std::vector<Piece> pieces_;
  float elapsed_ = 0;
};

}  // namespace ks
