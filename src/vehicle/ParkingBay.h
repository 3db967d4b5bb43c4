#pragma once
#include "engine/ClassBuilder.h"
#include "engine/Component.h"
#include "engine/Entity.h"
#include "vehicle/BayJudge.h"

namespace ks {

class CarController;
class Collider;

/// A judged parking bay: the bay's trigger zone (`zone`, an object with a trigger Collider)
/// lets the car in only while the car stands in the bay the way it should, with every wheel
/// inside the lines, its heading along the bay and (nearly) stopped. Until then the zone is
/// closed, so driving through, stopping half out or crooked counts for nothing; a car put at
/// rest in the bay counts at once. The vehicle layer judges the player's car before every
/// physics step. While the car is inside the lines the `insideOutline` is shown in place of
/// the `outline`, telling the driver to stop. Once the car has been let in, the bay keeps it
/// held there (its controls off), so nothing that follows can move it out again.
class ParkingBay : public Component {
 public:
  float width = 2.5f;   ///< inside the lines, along the object's X
  float length = 5.0f;  ///< inside the lines, along the object's Z (the way a parked car faces)
  float headingTolerance = 15;
  bool eitherWay = false;
  float stoppedKmh = 2;
  bool holdParkedCar = true;
  Ref<Entity> zone;
  Ref<Entity> outline;
  Ref<Entity> insideOutline;

  BayShape shape() const { return {width, length, headingTolerance, eitherWay, stoppedKmh}; }
  /// The last judgement of the player's car.
  const BayVerdict& verdict() const { return verdict_; }
  /// The car has been let into the zone.
  bool counted() const { return counted_; }
  /// How centred and straight the car stood when it was let in, 0..100.
  float accuracy() const { return accuracy_; }

  /// Judges `car` (none: no car) and opens or closes the zone; before a physics step.
  void judge(CarController* car);

  static void describe(ClassBuilder<ParkingBay>& c);

 private:
  void showInside(bool inside);
  BayVerdict verdict_;
  bool counted_ = false;
  float accuracy_ = 0;
  PartCache<Collider> zoneCollider_;  ///< the zone's, looked up once rather than every step
};

}  // namespace ks
