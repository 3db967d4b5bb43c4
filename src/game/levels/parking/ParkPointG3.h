#pragma once
// On the final bay of a mode-3 level: as in mode 1 (the bay camera takes over when the car
// enters), and leaving the bay clears `isCollided` again.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class ParkPointG3 : public Script {
 public:
  static inline bool isCollided = false;  ///< the car is inside the final bay

  void onStart() override;
  void onZoneEntered(Entity& other) override;
  void onZoneLeft(Entity& other) override;

  static void describe(ClassBuilder<ParkPointG3>& c) { c.global("isCollided", &isCollided); }
};

}  // namespace ks
