#pragma once
// On the final bay of a mode-2 level: raises `isCollided` while the car is in the bay. The
// mode-2 controller switches its own completion camera.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class ParkPointG2 : public Script {
 public:
  static inline bool isCollided = false;  ///< the car is inside the final bay

  void onStart() override;
  void onZoneEntered(Entity& other) override;
  void onZoneLeft(Entity& other) override;

  static void describe(ClassBuilder<ParkPointG2>& c) { c.global("isCollided", &isCollided); }
};

}  // namespace ks
