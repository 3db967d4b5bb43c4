#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class CheckpointController : public Script {
 public:
  static inline bool isCheckpoint = false;  ///< a gate was passed since the level loaded
  static inline Vec3 Pos;                   ///< saved respawn position
  static inline Quat Rot;                   ///< saved respawn rotation

  static void describe(ClassBuilder<CheckpointController>& c) {
    c.global("isCheckpoint", &isCheckpoint).global("Pos", &Pos).global("Rot", &Rot);
  }
};

}  // namespace ks
