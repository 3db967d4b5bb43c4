#include "game/levels/route/playerscript1.h"

#include "vehicle/FollowCamera.h"

namespace ks {

void playerscript1::onPhysicsStep() {
  // The blend is between the two fixed values, not from the camera's current distance, so
  // the switch is immediate.
  if (camInput == 0) myCam->distance = tempDistance + kBlend * (myDistance - tempDistance);
  if (camInput == 1) myCam->distance = myDistance + kBlend * (tempDistance - myDistance);
}

void playerscript1::describe(ClassBuilder<playerscript1>& c) {
  c.global("Instance", &Instance);
  c.field("myCam", &playerscript1::myCam)
      .field("camInput", &playerscript1::camInput)
      .field("myDistance", &playerscript1::myDistance)
      .field("tempDistance", &playerscript1::tempDistance);
}

}  // namespace ks
