#pragma once
// On the final bay of a mode-1 level: raises `isCollided` when the car enters the bay and
// switches from the follow camera to the car's bay camera.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

/// Hides the car's follow camera and shows its bay camera (modes 1 and 3).
void switchToBayCamera(Entity& car);

class ParkPointG1 : public Script {
 public:
  static inline bool isCollided = false;  ///< the car is inside the final bay

  void onStart() override;
  void onZoneEntered(Entity& other) override;

  static void describe(ClassBuilder<ParkPointG1>& c);
};

}  // namespace ks
