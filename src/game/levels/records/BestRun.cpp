#include "game/levels/records/BestRun.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/Entity.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/Visibility.h"
#include "game/levels/aids/CameraSet.h"
#include "game/state/Options.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"

namespace ks {

namespace {

struct Hasher {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void text(const std::string& s) {
    bytes(s.data(), s.size());
    bytes("", 1);
  }
  /// Millimetres (or thousandths), so that float noise in the last bit does not count.
  void number(float v) {
    const int64_t q = std::llround(double(v) * 1000);
    bytes(&q, sizeof q);
  }
  void vec(const Vec3& v) {
    number(v.x);
    number(v.y);
    number(v.z);
  }
};

void hashObject(Hasher& h, const Entity& e) {
  h.text(e.name());
  h.text(e.tag());
  h.vec(e.localPosition());
  const Quat& q = e.localRotation();
  for (float v : {q.x, q.y, q.z, q.w}) h.number(v);
  h.vec(e.localScale());
  for (const auto& c : e.components()) {
    h.text(c->type().name);
    if (const auto* col = dynamic_cast<const Collider*>(c.get())) {
      h.text(col->shape);
      h.vec(col->size);
      h.vec(col->center);
      h.number(col->radius);
      h.number(col->height);
      h.number(col->trigger ? 1 : 0);
    }
  }
  h.number(float(e.childCount()));
  for (size_t i = 0; i < e.childCount(); ++i) hashObject(h, e.child(i));
}

void setText(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->set(s);
}

/// Every renderer under `e`, the inactive ones included.
void forEachRenderer(Entity& e, const std::function<void(MeshRenderer&)>& fn) {
  for (const auto& c : e.components())
    if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) fn(*m);
  for (size_t i = 0; i < e.childCount(); ++i) forEachRenderer(e.child(i), fn);
}

}  // namespace

uint64_t levelContentHash(const std::vector<Entity*>& roots) {
  Hasher h;
  for (const Entity* e : roots)
    if (e) hashObject(h, *e);
  return h.h;
}

BestRun* BestRun::of(Runtime& rt) { return rt.findComponent<BestRun>(); }

void BestRun::onCreate() {
  // A ghost is a see-through copy of the car: it is never mistaken for a solid one.
  if (Entity* g = ghost.get()) {
    forEachRenderer(*g, [](MeshRenderer& m) {
      // The model's own colours, cooled a little towards blue.
      m.color = {0.7f * m.color.r, 0.9f * m.color.g, m.color.b, kGhostAlpha};
      m.emissive = false;
    });
    g->setActive(false);
  }
}

void BestRun::begin(RecordLevel level, std::vector<Entity*> content, CarController* car) {
  level_ = level;
  if (content.empty())
    for (auto& r : levelContent) content.push_back(r.get());
  hash_ = levelContentHash(content);
  car_ = refTo(car);
  carNumber_ = car ? car->carNumber : 1;
  recording_ = RunTrack{};
  recording_.levelHash = hash_;
  recording_.carNumber = carNumber_;
  steps_ = 0;
  running_ = car != nullptr && level.valid();
  loadGhost();
  if (running_) recording_.poses.push_back({car->entity().position(), car->entity().rotation()});
}

void BestRun::loadGhost() {
  ghostTrack_ = RunTrack{};
  show(ghost, false);
  releaseCamera();
  if (!level_.valid()) return;
  PrefStore& prefs = runtime().prefs();
  const std::string bytes = keys::kBestRun.read(prefs, level_.number());
  if (bytes.empty()) return;
  const TrackRead read = RunTrack::decode(bytes, hash_, ghostTrack_);
  if (read != TrackRead::Ok) {
    runtime().log().info(
        "BestRun: the recorded best run of level " + std::to_string(level_.number()) +
        (read == TrackRead::OtherLevel ? " was made on another version of the level; discarded"
                                       : " cannot be read; discarded"));
    // Emptied, so that it is reported once; the best time itself stays.
    keys::kBestRun.write(prefs, level_.number(), "");
    return;
  }
  // The options can hide the ghost; the run is still recorded and kept.
  if (!Options::of(runtime()).ghostCar() || ghostTrack_.poses.empty()) return;
  if (Entity* g = ghost.get()) {
    // The model of the car the best run was driven with, where the ghost has one per car.
    const size_t n = g->childCount();
    const size_t pick =
        n > 1 && size_t(ghostTrack_.carNumber) <= n ? size_t(ghostTrack_.carNumber - 1) : 0;
    for (size_t i = 0; i < n; ++i) g->child(i).setActive(i == pick);
    g->setActive(true);
    poseGhost();
    CameraSet::replaySubject = g->ref();  // the replay camera films the best run
  }
}

void BestRun::poseGhost() {
  Entity* g = ghost.get();
  if (!g || ghostTrack_.poses.empty()) return;
  const size_t i = std::min<size_t>(steps_, ghostTrack_.poses.size() - 1);
  g->setPosition(ghostTrack_.poses[i].position);
  g->setRotation(ghostTrack_.poses[i].rotation);
}

Entity* BestRun::ghostCar() const {
  Entity* g = ghost.get();
  return g && g->activeInScene() ? g : nullptr;
}

void BestRun::onPhysicsStep() {
  if (!running_) return;
  ++steps_;
  if (CarController* car = car_.get())
    if (recording_.poses.size() < RunTrack::kMaxSteps)
      recording_.poses.push_back({car->entity().position(), car->entity().rotation()});
  poseGhost();
  // A while after the best run has stopped, the replay camera goes back to the player's car.
  if (steps_ == ghostTrack_.poses.size() + kGhostHoldSteps) releaseCamera();
}

void BestRun::releaseCamera() {
  Entity* g = ghost.get();
  if (g && CameraSet::replaySubject == g) CameraSet::replaySubject = Ref<Entity>{};
}

RunResult BestRun::finish(float accuracy) {
  RunResult r;
  if (!running_) return r;
  running_ = false;
  releaseCamera();
  PrefStore& prefs = runtime().prefs();
  r.timeMs = int(steps_) * int(std::lround(Clock::kPhysicsStep * 1000));
  r.accuracy = int(std::lround(std::clamp(accuracy, 0.0f, 100.0f)));
  r.best = readRecord(prefs, level_);
  if (!r.best.exists() || r.timeMs < r.best.timeMs) {
    r.newBest = true;
    r.best = {r.timeMs, r.accuracy};
    // The path first: a record never points at an older run's path.
    keys::kBestRun.write(prefs, level_.number(), recording_.encode());
    writeRecord(prefs, level_, r.best);
  }
  showPanel(r);
  return r;
}

void BestRun::abandon() {
  running_ = false;
  releaseCamera();
}

void BestRun::showPanel(const RunResult& r) {
  setText(timeText, "TIME " + recordTimeText(r.timeMs));
  setText(bestText, "BEST " + recordTimeText(r.best.timeMs));
  setText(accuracyText, "ACCURACY " + std::to_string(r.accuracy) + "%");
  show(newBest, r.newBest);
  show(resultBox, true);
}

void BestRun::describe(ClassBuilder<BestRun>& c) {
  c.field("ghost", &BestRun::ghost, Need::Optional)
      .field("timeText", &BestRun::timeText, Need::Optional)
      .field("bestText", &BestRun::bestText, Need::Optional)
      .field("accuracyText", &BestRun::accuracyText, Need::Optional)
      .field("newBest", &BestRun::newBest, Need::Optional)
      .field("resultBox", &BestRun::resultBox, Need::Optional)
      .field("levelContent", &BestRun::levelContent, Need::Optional);
}

}  // namespace ks
