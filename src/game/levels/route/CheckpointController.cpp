#include "game/levels/route/CheckpointController.h"

#include "engine/Entity.h"
#include "engine/components/World.h"
#include "game/levels/route/GamePlay.h"
#include "vehicle/CarController.h"

namespace ks {

void CheckpointController::onStart() {
  if (!GamePlay::isCheck) {
    Pos = entity().position();
    Rot = entity().rotation();
    return;
  }
  GamePlay::isCheck = false;
  SetPositions();
  restored_ = true;
}

void CheckpointController::SetPositions() {
  // Through the car package, so that the car also comes to rest there.
  if (CarController* car = entity().get<CarController>()) {
    car->place(Pos, Rot);
  } else {
    entity().setPosition(Pos);
    entity().setRotation(Rot);
  }
}

void CheckpointController::onZoneEntered(Entity& zone) {
  if (zone.tag() != "checkpoint") return;
  // A car put back at a gate stands inside it: that gate was paid for already, and only a gate
  // entered anew earns the next continue.
  const Vec3 d = zone.position() - Pos;
  if (restored_ && d.x * d.x + d.y * d.y + d.z * d.z < 0.25f) {
    zone.setActive(false);
    return;
  }
  isCheckpoint = true;
  if (checkpointSound) checkpointSound->playOneShot();
  Pos = zone.position();
  Rot = zone.rotation();
  zone.setActive(false);
  startSequence("loadMsg");
}

Sequence CheckpointController::loadMsg() {
  msg->setActive(true);
  co_await wait(2.0);
  msg->setActive(false);
}

void CheckpointController::describe(ClassBuilder<CheckpointController>& c) {
  c.global("isCheckpoint", &isCheckpoint).global("Pos", &Pos).global("Rot", &Rot);
  c.field("msg", &CheckpointController::msg)
      .field("checkpointSound", &CheckpointController::checkpointSound);
  c.operation("SetPositions", &CheckpointController::SetPositions);
  c.sequence("loadMsg", &CheckpointController::loadMsg);
}

}  // namespace ks
