/*
 * Turns the car's contacts into game events. Zone tags choose the reaction: some act at once, such
 * as coins and rotation locks, while finish, fire and the half-way marker start timed sequences.
 * Failures meet in failOrOffer, which asks CheckpointController whether a gate was passed; a
 * finish closes the record first and reports to GamePlay only when its sequence ends. GamePlay
 * then reads the static `coinsNo` for the award.
 */
#include "game/levels/route/PlayerScript.h"

#include <cmath>
#include <string>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/Visibility.h"
#include "game/levels/records/BestRun.h"
#include "game/levels/route/CheckPointsG4.h"
#include "game/levels/route/CheckpointController.h"
#include "game/levels/route/GamePlay.h"
#include "game/state/Coins.h"
#include "vehicle/BayJudge.h"
#include "vehicle/CarController.h"

namespace ks {

void PlayerScript::onStart() {
  m_Rigidbody = refTo(entity().get<RigidBody>());
  // The counter is static and survives a reload, so each load, a paid continue included, has to
  // start it at 0.
  coinsNo = 0;
}

void PlayerScript::onFrame() { Coins->set(std::to_string(coinsNo)); }

void PlayerScript::failOrOffer() {
  if (CheckpointController::isCheckpoint) {
    show(checkpoint->CheckPoint_Coins_Info_Panel, true);
  } else if (GamePlay* gp = GamePlay::Instance.get()) {
    gp->LevelFail();
  }
}

void PlayerScript::onCollided(Entity& other) {
  if (other.tag() != "fail") return;
  failOrOffer();
  runtime().log().info(CheckpointController::isCheckpoint ? "true" : "false");
}

void PlayerScript::onZoneEntered(Entity& zone) {
  const std::string& tag = zone.tag();
  if (tag == "rotationOff") {
    if (RigidBody* body = m_Rigidbody.get()) {
      // Clearing first leaves the X rotation as the only lock, whatever was set before.
      body->clearConstraints();
      body->freezeRotationX = true;
    }
  } else if (tag == "rotationOn") {
    if (RigidBody* body = m_Rigidbody.get()) body->clearConstraints();
  } else if (tag == "complete") {
    // Closed on entry, before Complete slows the clock and stops the body, so the finish show does
    // not count towards the run.
    if (BestRun* records = BestRun::of(runtime())) records->finish(finishAccuracy(zone));
    startSequence("Complete");
  } else if (tag == "fail") {
    runtime().log().info(zone.name());
    failOrOffer();
  } else if (tag == "fire") {
    startSequence("Fire");
  } else if (tag == "coin") {
    // Switched off at once so that the same coin cannot be counted again.
    zone.setActive(false);
    if (coinSound) coinSound->playOneShot();
    coinsNo = addCoins(coinsNo, kCoinValue);
  } else if (tag == "half") {
    show(arrow1, false);
    show(arrow2, true);
    zone.setActive(false);
    startSequence("Go");
  }
}

float PlayerScript::finishAccuracy(const Entity& finish) const {
  // How centred and straight the car crossed the finish: across the zone's width and against
  // a 30 degree heading; where along the zone it entered does not count.
  const Collider* zone = finish.get<Collider>();
  const CarController* car = entity().get<CarController>();
  if (!zone || !car || !car->model()) return 0;
  // For a rotation the conjugate is the inverse: it turns the world offset into the zone's own
  // axes, where x runs across the finish and z along it.
  const Quat toZone = finish.rotation().conjugate();
  Vec3 offset = toZone.rotate(entity().position() - finish.position());
  offset.z = 0;
  // The remainder folds the difference into -180 to 180 degrees: headings of 359 and 2 differ by
  // 357, which becomes -3 and then 3.
  const float heading = std::abs(
      std::remainder(entity().rotation().yawDegrees() - finish.rotation().yawDegrees(), 360.0f));
  // The room left on each side of a centred car: a zone 6 wide and a car 2 wide give 2.
  const float slack = 0.5f * (zone->size.x - car->model()->handling().width());
  return stopAccuracy(offset, {slack, 1}, heading, 30);
}

Sequence PlayerScript::Complete() {
  Runtime& rt = runtime();
  if (Button* brake = BreakBtn.get()) brake->held = true;
  // The waits count game time, so at half speed the 4 s of this sequence last about 8 real
  // seconds.
  rt.setTimeScale(0.5);
  if (Entity* fireworks = rt.findActiveByTag("fireworks"))
    for (size_t i = 0; i < 4 && i < fireworks->childCount(); ++i)
      fireworks->child(i).setActive(true);
  co_await wait(0.5);
  // The car rolls on under the held brake for the first wait; only then is it taken out of the
  // physics and the camera switched.
  if (RigidBody* body = m_Rigidbody.get()) body->setKinematic(true);
  show(Cam, true);
  show(mainCam, false);
  co_await wait(1.0);
  if (Entity* fs = FireSound.get())
    if (auto* audio = fs->get<AudioSource>()) audio->play();
  co_await wait(2.5);
  if (GamePlay* gp = GamePlay::Instance.get()) gp->LevelComplete();
}

Sequence PlayerScript::Fire() {
  if (explosionSound) explosionSound->playOneShot();
  show(myExplosion, true);
  co_await wait(1.0);
  show(myParticals, true);
  co_await wait(2.0);
  // The gate flag is read now, at the end of the sequence, not when the car entered the fire.
  failOrOffer();
}

Sequence PlayerScript::Go() {
  for (int i = 0; i < 3; ++i) {
    next->set("Go Next");
    co_await wait(0.5);
    // The third showing skips the dark pause, so the hint is lit three times for 0.5 s and ends
    // after 2.5 s.
    if (i == 2) break;
    next->set("");
    co_await wait(0.5);
  }
  next->set("");
  stopSequences("Go");
}

void PlayerScript::describe(ClassBuilder<PlayerScript>& c) {
  c.global("coinsNo", &coinsNo);
  c.field("BreakBtn", &PlayerScript::BreakBtn)
      .field("myParticals", &PlayerScript::myParticals)
      .field("myExplosion", &PlayerScript::myExplosion)
      .field("FireSound", &PlayerScript::FireSound)
      .field("Coins", &PlayerScript::Coins)
      .field("next", &PlayerScript::next)
      .field("Cam", &PlayerScript::Cam)
      .field("mainCam", &PlayerScript::mainCam)
      .field("coinSound", &PlayerScript::coinSound)
      .field("explosionSound", &PlayerScript::explosionSound)
      .field("arrow1", &PlayerScript::arrow1)
      .field("arrow2", &PlayerScript::arrow2)
      .field("checkpoint", &PlayerScript::checkpoint)
      .field("m_Rigidbody", &PlayerScript::m_Rigidbody, Need::Optional);
  // onZoneEntered starts these sequences by name, so the strings must match.
  c.sequence("Complete", &PlayerScript::Complete)
      .sequence("Fire", &PlayerScript::Fire)
      .sequence("Go", &PlayerScript::Go);
}

}  // namespace ks
