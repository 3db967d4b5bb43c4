#pragma once
// Turns a displayed object about its vertical axis while isBool is set.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class RotateCar : public Script {
 public:
  float t = 0;          ///< interpolation parameter; grows by half the frame time each frame
  bool isBool = false;  ///< turning on

  /// Each frame: heading := heading + 180 * clamp(t, 0, 1); then t += frame time / 2.
  void onFrame() override;

  static void describe(ClassBuilder<RotateCar>& c) {
    c.field("t", &RotateCar::t).field("isBool", &RotateCar::isBool);
  }
};

}  // namespace ks
