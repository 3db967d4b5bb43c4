#include "vehicle/PlayerCar.h"

#include "engine/Runtime.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks {

CarController* playerCar(Runtime& rt) {
  FollowCamera* cam = rt.findComponent<FollowCamera>();
  if (cam && cam->live() && cam->target && cam->target->live()) return cam->target.get();
  CarController* car = rt.findComponent<CarController>();
  return car && car->live() ? car : nullptr;
}

}  // namespace ks
