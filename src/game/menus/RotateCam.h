#pragma once
// Turns its object slowly and without end about its own vertical axis (a menu backdrop or a
// turntable): speed x the smoothed frame time, in degrees, every physics step.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class RotateCam : public Script {
 public:
  float speed = 0;

  void onPhysicsStep() override;

  static void describe(ClassBuilder<RotateCam>& c) { c.field("speed", &RotateCam::speed); }
};

}  // namespace ks
