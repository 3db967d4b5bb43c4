/*
 * Judges a bus halting at its stops and ends the run once all are served. In each physics step
 * BusRun hands the bus to every stop's observe, which tests pose and speed, adds up the halt time
 * and reports the step that serves it. BusRun counts those reports and passes the mean accuracy to
 * BestRun, while the frame call only refreshes the labels.
 */
#include "game/levels/route/BusStop.h"

#include <cmath>
#include <string>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/records/BestRun.h"
#include "vehicle/BayJudge.h"
#include "vehicle/CarController.h"

namespace ks {

namespace {
const Color kWaiting{1, 0.8f, 0.15f, 1};  // yellow: a stop to serve
const Color kInside{1, 1, 1, 1};          // white: inside, now stop
const Color kServed{0.2f, 0.85f, 1, 1};   // cyan: served
}  // namespace

bool BusStop::holds(const CarController& bus) const {
  const CarModel* model = bus.model();
  if (!model) return false;
  const CarHandling& h = model->handling();
  const Entity& self = entity();
  // The conjugate of a unit rotation is its inverse, so this brings the bus into the box's own
  // axes: x across, z along.
  Quat toLocal = self.rotation().conjugate();
  Vec3 local = toLocal.rotate(bus.entity().position() - self.position());
  // The centre may stray by half the spare room: a 2.6 m wide bus in a 3.4 m box has 0.4 m to each
  // side. A bus larger than the box gets a negative slack and never fits.
  float slackAcross = 0.5f * (size.x - h.width());
  float slackAlong = 0.5f * (size.y - h.length());
  if (std::abs(local.x) > slackAcross || std::abs(local.z) > slackAlong) return false;
  Vec3 f = toLocal.rotate(bus.entity().rotation().forward());
  // Zero means facing along the box; a bus that backed in the wrong way round reads about 180
  // degrees and is refused.
  float heading = std::atan2(f.x, f.z) * kRadToDeg;
  return std::abs(heading) <= kMaxHeadingDeg;
}

float BusStop::accuracyOf(const CarController& bus) const {
  const CarModel* model = bus.model();
  if (!model) return 0;
  const CarHandling& h = model->handling();
  const Entity& self = entity();
  Quat toLocal = self.rotation().conjugate();
  Vec3 local = toLocal.rotate(bus.entity().position() - self.position());
  Vec3 f = toLocal.rotate(bus.entity().rotation().forward());
  float heading = std::abs(std::atan2(f.x, f.z) * kRadToDeg);
  return stopAccuracy(local, {0.5f * (size.x - h.width()), 0.5f * (size.y - h.length())}, heading,
                      kMaxHeadingDeg);
}

bool BusStop::observe(const CarController& bus, float dt) {
  // A served stop never reports again, so BusRun cannot count it twice.
  if (served) return false;
  bool inside = holds(bus);
  if (inside && bus.speed() < kStoppedKmh) {
    heldFor += dt;
  } else {
    // The halt must be unbroken: one step outside the box or at 2 km/h or more starts the second
    // over.
    heldFor = 0;
  }
  if (heldFor >= kHaltSeconds) {
    served = true;
    accuracy = accuracyOf(bus);
    if (AudioSource* a = chime.get()) a->playOneShot();
  }
  paint(served ? 2 : inside ? 1 : 0);
  return served;
}

void BusStop::paint(int state) {
  // painted_ starts at -1, which matches no state, so the first call always sets the colour.
  if (state == painted_) return;
  painted_ = state;
  if (MeshRenderer* m = marking.get())
    m->color = state == 2 ? kServed : state == 1 ? kInside : kWaiting;
}

void BusStop::describe(ClassBuilder<BusStop>& c) {
  c.field("size", &BusStop::size)
      .field("marking", &BusStop::marking)
      .field("chime", &BusStop::chime, Need::Optional)
      .field("served", &BusStop::served)
      .field("heldFor", &BusStop::heldFor);
}

void BusRun::onPhysicsStep() {
  auto* bus = entity().get<CarController>();
  if (!bus) return;
  float dt = float(Clock::kPhysicsStep);
  // The count stays full after the last stop, so without this flag every later step would finish
  // the run again.
  bool servedNow = false;
  for (auto& s : stops)
    if (BusStop* stop = s.get(); stop && stop->observe(*bus, dt)) {
      ++served;
      servedNow = true;
    }
  // Every stop served ends the run: its accuracy is the stops' mean.
  if (servedNow && served == int(stops.size()) && !stops.empty()) {
    float sum = 0;
    for (auto& s : stops)
      if (BusStop* stop = s.get()) sum += stop->accuracy;
    if (BestRun* records = BestRun::of(runtime())) records->finish(sum / float(stops.size()));
  }
}

void BusRun::onFrame() {
  stopsLabel->set("STOPS " + std::to_string(served) + "/" + std::to_string(stops.size()));
  scrapesLabel->set("SCRAPES " + std::to_string(scrapes));
}

void BusRun::onCollided(Entity& other) {
  if (other.tag() != "Ground") ++scrapes;
}

void BusRun::describe(ClassBuilder<BusRun>& c) {
  c.field("stops", &BusRun::stops)
      .field("stopsLabel", &BusRun::stopsLabel)
      .field("scrapesLabel", &BusRun::scrapesLabel)
      .field("served", &BusRun::served)
      .field("scrapes", &BusRun::scrapes);
}

}  // namespace ks
