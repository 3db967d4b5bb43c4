#include "game/levels/aids/TargetCue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/levels/aids/AidNodes.h"
#include "game/levels/parking/Parkingg.h"
#include "vehicle/CarController.h"
#include "vehicle/ParkingBay.h"
#include "vehicle/PlayerCar.h"

namespace ks {

namespace {

constexpr float kArrowSize = 54;
// Reference pixels between the arrow's middle and each edge of the screen: the arrow runs round
// the inside of the HUD, clear of the columns of buttons at the left and right, the pedals and
// the wheel along the bottom, the sensor panel and the level's banner along the top.
constexpr float kLeftMargin = 270, kRightMargin = 300, kTopMargin = 130, kBottomMargin = 240;
constexpr Vec2 kReference{1280, 720};

}  // namespace

void TargetCue::onCreate() {
  arrowShown = false;
  Entity& g = addNode(entity(), "BayGlow");
  MeshRenderer* m = addPart<MeshRenderer>(g, "MeshRenderer");
  m->mesh = "plane";
  m->texture = "glow";
  m->emissive = true;
  m->color = {0.35f, 0.9f, 1.0f, 0.5f};
  glow_ = g.ref();
  g.setActive(false);
  Entity* hud = entity().findChild("Hud");
  if (!hud) return;
  Entity& a = addNode(*hud, "TargetArrow");
  UiRect* r = addPart<UiRect>(a, "UiRect");
  r->size = {kArrowSize, kArrowSize};
  Image* im = addPart<Image>(a, "Image");
  im->texture = "arrow";
  arrow_ = a.ref();
  a.setActive(false);
}

void TargetCue::findGoals() {
  found_ = true;
  goal_ = {};
  runtime().forEachEntity([&](Entity& e) {
    const std::string& tag = e.tag();
    if (tag.size() == 6 && tag.starts_with("Check") && tag[5] >= '1' && tag[5] <= '3')
      checkpoints_.emplace_back(tag[5] - '0', e.ref());
    else if (tag == "checkpoint")
      gates_.push_back(e.ref());
    else if (tag == "complete" && !finish_)
      finish_ = e.ref();
    if (auto* bay = e.get<ParkingBay>()) bays_.push_back(refTo(bay));
  });
}

ParkingBay* TargetCue::liveBay() const {
  for (const Ref<ParkingBay>& b : bays_)
    if (b && b->live()) return b.get();
  return nullptr;
}

const TargetCue::Goal& TargetCue::goal() const {
  const std::uint64_t changes = runtime().liveChanges();
  if (goal_.liveChanges == changes && goal_.checkpoint == Parkingg::counterCheckPoint &&
      (!goal_.bay || goal_.counted == goal_.bay->counted()))
    return goal_;
  goal_.liveChanges = changes;
  goal_.checkpoint = Parkingg::counterCheckPoint;
  goal_.bay = liveBay();
  goal_.counted = goal_.bay && goal_.bay->counted();
  goal_.target = findTarget();
  return goal_;
}

Entity* TargetCue::target() const { return goal().target; }

Entity* TargetCue::findTarget() const {
  // Parking levels: the checkpoints in their order, those not yet passed.
  Entity* next = nullptr;
  int nextNumber = 4;
  for (const auto& [n, c] : checkpoints_)
    if (c && c->activeInScene() && n > Parkingg::counterCheckPoint && n < nextNumber) {
      next = c.get();
      nextNumber = n;
    }
  if (next) return next;
  // Missions: gates go once passed, so the first one left is the next.
  for (const Ref<Entity>& g : gates_)
    if (g && g->activeInScene()) return g.get();
  if (ParkingBay* bay = liveBay(); bay && !bay->counted()) return &bay->entity();
  return finish_ && finish_->activeInScene() ? finish_.get() : nullptr;
}

void TargetCue::onFrame() {
  if (!found_) findGoals();
  glow();
  point(playerDriving(runtime()) ? target() : nullptr);
}

void TargetCue::glow() {
  Entity* g = glow_.get();
  if (!g) return;
  ParkingBay* bay = goal().bay;
  const bool on = bay && !bay->counted();
  g->setActive(on);
  if (!on) return;
  Entity& b = bay->entity();
  const Vec3 bayAt = b.position();
  const Quat bayTurn = b.rotation();
  const Vec2 size{bay->width + 1.2f, bay->length + 1.2f};
  if (laid_.bay != &b || bayAt != laid_.bayAt || bayTurn != laid_.bayTurn ||
      size.x != laid_.size.x || size.y != laid_.size.y || g->position() != laid_.at ||
      g->rotation() != laid_.turn) {
    g->setPosition(bayAt + Vec3{0, 0.025f, 0});
    g->setRotation(bayTurn);
    g->setLocalScale({size.x, 1, size.y});
    laid_ = {&b, bayAt, g->position(), bayTurn, g->rotation(), size};
  }
  const float pulse = 0.5f + 0.5f * std::sin(float(runtime().clock().realTime) * 3.2f);
  if (MeshRenderer* m = glowLook_.of(*g)) m->color.a = 0.3f + 0.35f * pulse;
}

void TargetCue::point(Entity* goal) {
  arrowShown = false;
  Camera* cam = drawingCamera(runtime());
  if (!arrow_) return;
  if (!goal || !cam) {
    arrow_->setActive(false);
    return;
  }
  const Entity& eye = cam->entity();
  const Vec3 local = eye.rotation().conjugate().rotate(goal->position() - eye.position());
  if (cam->fov != fovSeen_) {
    fovSeen_ = cam->fov;
    tanHalfFov_ = std::tan(0.5f * cam->fov * kDegToRad);
  }
  const float tanV = tanHalfFov_;
  const float tanH = tanV * (kReference.x / kReference.y);
  const bool inView = local.z > 0.1f && std::fabs(local.x / local.z) < tanH * 0.92f &&
                      std::fabs(local.y / local.z) < tanV * 0.92f;
  arrowShown = !inView;
  arrow_->setActive(!inView);
  if (inView) return;
  // On screen, +x is right and +y up; a target behind reads by its side alone.
  Vec2 dir{local.x, local.y};
  if (local.z <= 0) dir.y = std::min(dir.y, 0.0f);
  const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (len < 1e-4f)
    dir = {0, -1};
  else
    dir = {dir.x / len, dir.y / len};
  // Out along that direction, from the middle of the clear rectangle, to its rim.
  const float left = kLeftMargin - 0.5f * kReference.x, right = 0.5f * kReference.x - kRightMargin;
  const float up = 0.5f * kReference.y - kTopMargin, down = kBottomMargin - 0.5f * kReference.y;
  const Vec2 mid{0.5f * (left + right), 0.5f * (up + down)};
  const float hx = 0.5f * (right - left), hy = 0.5f * (up - down);
  const float s = std::min(std::fabs(dir.x) > 1e-4f ? hx / std::fabs(dir.x) : 1e9f,
                           std::fabs(dir.y) > 1e-4f ? hy / std::fabs(dir.y) : 1e9f);
  if (UiRect* r = arrowRect_.of(*arrow_)) r->offset = {mid.x + dir.x * s, -(mid.y + dir.y * s)};
  // The arrow texture points up the screen; turn it clockwise to the direction.
  const float clockwise = std::atan2(dir.x, dir.y) * kRadToDeg;
  arrow_->setLocalRotation(Quat::axisAngle({0, 0, 1}, -clockwise));
}

void TargetCue::describe(ClassBuilder<TargetCue>& c) {
  c.global("arrowShown", &TargetCue::arrowShown);
}

}  // namespace ks
