#pragma once
// Turns a marker about one of its own axes by a fixed step every frame (per frame, not per
// second).
#include "engine/ClassBuilder.h"
#include "engine/Entity.h"
#include "engine/Script.h"

namespace ks {

class RotateCheckpoint : public Script {
 public:
  float rotateSpeed = 2.0f;  ///< degrees per frame
  bool rotateX = false, rotateY = false, rotateZ = false;

  void onFrame() override { rotateMethod(); }
  /// Only the first set axis in the order x, y, z counts.
  void rotateMethod() {
    if (rotateX)
      entity().turnLocal({1, 0, 0}, rotateSpeed);
    else if (rotateY)
      entity().turnLocal({0, 1, 0}, rotateSpeed);
    else if (rotateZ)
      entity().turnLocal({0, 0, 1}, rotateSpeed);
  }

  static void describe(ClassBuilder<RotateCheckpoint>& c) {
    c.field("rotateSpeed", &RotateCheckpoint::rotateSpeed)
        .field("rotateX", &RotateCheckpoint::rotateX)
        .field("rotateY", &RotateCheckpoint::rotateY)
        .field("rotateZ", &RotateCheckpoint::rotateZ);
    c.operation("rotateMethod", &RotateCheckpoint::rotateMethod);
  }
};

}  // namespace ks
