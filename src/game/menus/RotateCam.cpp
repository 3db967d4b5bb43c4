/*
 * Adds one small local turn about the vertical axis per physics step.
 */
#include "game/menus/RotateCam.h"

#include "engine/Runtime.h"

namespace ks {

void RotateCam::onPhysicsStep() {
  entity().turnLocal({0, 1, 0}, speed * float(runtime().clock().smoothedFrameTime));
}

}  // namespace ks
