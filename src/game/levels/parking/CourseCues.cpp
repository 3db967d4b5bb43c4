/*
 * Answers the zones the car enters: a checkpoint plays a sound and shows a numbered cue for a
 * while, and a failure zone writes what was hit into the fail text. The zone's tag decides which.
 * The sound, cue and texts are optional, so each is tested before use.
 */
#include "game/levels/parking/CourseCues.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"

namespace ks {

void HitName::describe(ClassBuilder<HitName>& c) { c.field("what", &HitName::what); }

void CourseCues::onStart() {
  lastCheckpoint_ = 0;
  if (Entity* cue = checkpointCue.get()) cue->setActive(false);
}

// Climbs from the zone through its parents; the nearest non-empty name wins.
std::string CourseCues::hitLine(const Entity& zone) {
  // The name sits on the failure skin; a skin without one still says something true.
  for (const Entity* e = &zone; e; e = e->parent())
    if (const HitName* n = e->get<HitName>(); n && !n->what.empty()) return "You hit " + n->what;
  return "You touched something. Try again!";
}

void CourseCues::onZoneEntered(Entity& zone) {
  const std::string& tag = zone.tag();
  int number = tag == "Check1" ? 1 : tag == "Check2" ? 2 : tag == "Check3" ? 3 : 0;
  // Entering the same checkpoint again stays quiet, but only the last number is remembered: going
  // 1, 2, 1 cues three times.
  if (number != 0 && number != lastCheckpoint_) {
    lastCheckpoint_ = number;
    if (AudioSource* s = checkpointSound.get()) s->playOneShot();
    if (Text* t = checkpointText.get()) t->set("CHECKPOINT " + std::to_string(number) + " \u2713");
    if (Entity* cue = checkpointCue.get()) {
      cue->setActive(false);  // a fresh slide-in for a second checkpoint close behind the first
      cue->setActive(true);
    }
    // Drops the hide still pending from an earlier checkpoint, which would otherwise cut this cue
    // short.
    cancelCalls();
    callLater("HideCue", kCueSeconds);
  }
  if (tag == "Failed")
    if (Text* t = failText.get()) t->set(hitLine(zone));
}

void CourseCues::HideCue() {
  if (Entity* cue = checkpointCue.get()) cue->setActive(false);
}

void CourseCues::describe(ClassBuilder<CourseCues>& c) {
  c.field("checkpointSound", &CourseCues::checkpointSound, Need::Optional)
      .field("checkpointCue", &CourseCues::checkpointCue, Need::Optional)
      .field("checkpointText", &CourseCues::checkpointText, Need::Optional)
      .field("failText", &CourseCues::failText, Need::Optional);
  c.operation("HideCue", &CourseCues::HideCue);
}

}  // namespace ks
