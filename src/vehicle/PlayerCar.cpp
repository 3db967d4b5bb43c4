#include "vehicle/PlayerCar.h"

#include "engine/Runtime.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

namespace {

CarController* findPlayerCar(Runtime& rt, FollowCamera*& cam) {
  cam = rt.findComponent<FollowCamera>();
  if (cam && cam->live() && cam->target && cam->target->live()) return cam->target.get();
  CarController* car = rt.findComponent<CarController>();
  return car && car->live() ? car : nullptr;
}

}  // namespace

CarController* playerCar(Runtime& rt) {
  VehicleLayer* layer = VehicleLayer::of(rt);
  FollowCamera* cam = nullptr;
  if (!layer) return findPlayerCar(rt, cam);
  // Asked by many scripts every frame: the answer holds while nothing live changes and the
  // follow camera keeps its target (a release or a switch counts as a live change).
  PlayerCarAnswer& a = layer->playerCarAnswer;
  if (a.liveChanges == rt.liveChanges() &&
      (!a.camera || a.camera->target.rawUnchecked() == a.target))
    return a.car;
  a.car = findPlayerCar(rt, cam);
  a.camera = cam;
  a.target = cam ? cam->target.rawUnchecked() : nullptr;
  a.liveChanges = rt.liveChanges();
  return a.car;
}

}  // namespace ks
