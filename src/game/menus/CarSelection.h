#pragma once
// Shows the car last picked in the showroom (stored "CarNum") among the four cars of its scene
// and points the follow camera at it.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class FollowCamera;

class CarSelection : public Script {
 public:
  Ref<Entity> car1, car2, car3, car4;  ///< the four car objects, each with a car controller
  Ref<FollowCamera> myCam;             ///< the follow camera

  void onStart() override;
  /// Shows only car carNumber of MainMenu and makes the camera follow it (1..4; else nothing).
  void CarSelect();

  static void describe(ClassBuilder<CarSelection>& c);
};

}  // namespace ks
