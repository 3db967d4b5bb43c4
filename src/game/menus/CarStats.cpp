/*
 * Fills one showroom card when it is created; carNumber must already be set, because nothing
 * refreshes it later.
 */
#include "game/menus/CarStats.h"

#include "engine/Runtime.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

void CarStats::onCreate() {
  const CarHandling car = vehicleDescription(runtime(), carNumber);
  CarRatings r = ratingsOf(car);
  carName->set(car.name);
  speedBar->setFill(r.speed);
  gripBar->setFill(r.grip);
  brakesBar->setFill(r.brakes);
}

}  // namespace ks
