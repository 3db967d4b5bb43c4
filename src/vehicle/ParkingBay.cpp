/*
 * Judges the car against the bay, then sets the zone's collider and the outlines from the verdict.
 * The collider follows every new verdict, whereas the first successful parking is latched in
 * counted_.
 */
#include "vehicle/ParkingBay.h"

#include "engine/Entity.h"
#include "engine/components/World.h"
#include "vehicle/CarController.h"

namespace ks {

void ParkingBay::describe(ClassBuilder<ParkingBay>& c) {
  c.field("width", &ParkingBay::width)
      .field("length", &ParkingBay::length)
      .field("headingTolerance", &ParkingBay::headingTolerance)
      .field("eitherWay", &ParkingBay::eitherWay)
      .field("stoppedKmh", &ParkingBay::stoppedKmh)
      .field("holdParkedCar", &ParkingBay::holdParkedCar)
      .field("zone", &ParkingBay::zone)
      .field("outline", &ParkingBay::outline, Need::Optional)
      .field("insideOutline", &ParkingBay::insideOutline, Need::Optional);
}

void ParkingBay::showInside(bool inside) {
  if (Entity* o = outline.get()) o->setActive(!inside);
  if (Entity* o = insideOutline.get()) o->setActive(inside);
}

void ParkingBay::judge(CarController* car) {
  // Cleared first, so an undrivable car leaves no earlier verdict behind and closes the zone.
  verdict_ = {};
  // A car the game has frozen (an offer on screen, a finish under way) is not judged: it did
  // not drive into the bay.
  bool drivable = car && car->model() && !car->frozen();
  if (drivable)
    verdict_ = judgeBay(shape(), entity().position(), entity().rotation(), *car->model());
  bool open = drivable && verdict_.parked();
  // Runs once per bay: accuracy_ keeps the value from the first success, and control is taken away
  // only then.
  if (open && !counted_) {
    counted_ = true;
    accuracy_ = verdict_.accuracy;
    if (holdParkedCar) car->canControl = false;
  }
  if (Entity* z = zone.get())
    if (Collider* c = zoneCollider_.of(*z)) c->setEnabled(open);
  // Needs only the lines, so the outline can switch while the car is still moving and the zone
  // closed.
  showInside(verdict_.inLines());
}

}  // namespace ks
