#include "game/menus/CarStats.h"

#include "engine/Runtime.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

void CarStats::onCreate() {
  VehicleLayer* vehicles = VehicleLayer::of(runtime());
  if (!vehicles) return;  // no car package: the card keeps what the scene wrote
  const CarHandling& car = vehicles->catalog().car(carNumber);
  CarRatings r = ratingsOf(car);
  carName->set(car.name);
  speedBar->setFill(r.speed);
  gripBar->setFill(r.grip);
  brakesBar->setFill(r.brakes);
}

}  // namespace ks
