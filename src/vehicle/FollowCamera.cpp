/*
 * Feeds the followed car's pose to a ChaseCamera and copies the pose it returns onto the script's
 * own entity. Starting, enabling and each frame all go through apply, which picks the car,
 * refreshes the rig's settings and then updates it. The rig carries state between updates, so it
 * is reset when the followed car changes.
 */
#include "vehicle/FollowCamera.h"

#include <algorithm>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

void FollowCamera::describe(ClassBuilder<FollowCamera>& c) {
  c.field("target", &FollowCamera::target, Need::Optional)
      .field("distance", &FollowCamera::distance)
      .field("height", &FollowCamera::height)
      .field("lookHeight", &FollowCamera::lookHeight)
      .field("followRate", &FollowCamera::followRate)
      .field("turnRate", &FollowCamera::turnRate)
      .field("deadBand", &FollowCamera::deadBand)
      .field("topDown", &FollowCamera::topDown)
      .field("lookBackWhenReversing", &FollowCamera::lookBackWhenReversing);
}

void FollowCamera::setTarget(CarController* car) {
  target = refTo(car);
  rig_.reset();
}

CarController* FollowCamera::followed() const {
  if (target && target->live()) return target.get();
  CarController* car = runtime().findComponent<CarController>();
  return car && car->live() ? car : nullptr;
}

void FollowCamera::apply(float dt) {
  CarController* car = followed();
  if (!car) return;
  // Also catches a switch made without setTarget, as when the target stops being live. last_ is
  // only compared, never dereferenced.
  if (car != last_) rig_.reset();
  last_ = car;
  rig_.distance = distance;
  rig_.height = height;
  rig_.lookHeight = lookHeight;
  rig_.followRate = followRate;
  rig_.turnRate = turnRate;
  rig_.deadBand = deadBand;
  rig_.topDown = topDown;
  rig_.lookBackWhenReversing = lookBackWhenReversing;
  // Overrides the rig's copies, not the fields, so normal settings return on the next frame after
  // reduced motion ends. A turnRate of 4 becomes 2, while 1.5 stays.
  if (const VehicleLayer* layer = VehicleLayer::of(runtime()); layer && layer->reducedMotion()) {
    rig_.turnRate = std::min(turnRate, kCalmTurnRate);
    rig_.deadBand = std::max(deadBand, kCalmDeadBand);
    rig_.lookBackWhenReversing = false;
  }
  Entity& t = car->entity();
  const CameraPose& p = rig_.update(t.position(), t.rotation(), dt, car->driveDirection() < 0);
  entity().setPosition(p.position);
  entity().setRotation(p.rotation);
}

void FollowCamera::onStart() { apply(0); }

void FollowCamera::onEnabled() {
  rig_.reset();
  apply(0);
}

void FollowCamera::onFrame() { apply(static_cast<float>(runtime().clock().frameTime)); }

}  // namespace ks
