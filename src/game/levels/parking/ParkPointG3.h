#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class ParkPointG3 : public Script {
 public:
  static inline bool isCollided = false;  ///< the car is inside the final bay

  static void describe(ClassBuilder<ParkPointG3>& c) { c.global("isCollided", &isCollided); }
};

}  // namespace ks
