/*
 * Builds a fixed set of strips once, hidden, then lays them afresh each frame while the player's
 * car is in reverse, along the path worked out from its steering angle. onCreate fills the left,
 * right and mark lists and fixes each colour by distance; onFrame matches path points to strips by
 * index. The static bend is written only while reversing, so it keeps its last value afterwards.
 */
#include "game/levels/aids/GuideLines.h"

#include <cmath>

#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/levels/aids/AidNodes.h"
#include "game/state/Options.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/ReversePath.h"

namespace ks {

namespace {

constexpr float kLength = 3.0f, kSpacing = 0.25f;
constexpr float kLineWidth = 0.07f, kLineLift = 0.03f;
constexpr int kSegments = int(kLength / kSpacing);

/// Red up to half a metre, amber to a metre, then green, as a reversing camera marks them.
Color bandColour(float distance) {
  if (distance < 0.5f) return {1.0f, 0.25f, 0.1f, 0.9f};
  if (distance < 1.0f) return {1.0f, 0.85f, 0.1f, 0.9f};
  return {0.25f, 0.95f, 0.45f, 0.85f};
}

Ref<Entity> strip(Entity& parent, const std::string& name, const Color& colour) {
  Entity& e = addNode(parent, name);
  MeshRenderer* m = addPart<MeshRenderer>(e, "MeshRenderer");
  m->mesh = "box";
  m->color = colour;
  m->emissive = true;
  return e.ref();
}

/// Lays a strip on the ground from `a` to `b` (world points).
void lay(Entity& e, const Vec3& a, const Vec3& b, float width) {
  Vec3 d = b - a;
  // The floor keeps the strip's length above zero when both points coincide.
  const float len = std::max(length(d), 1e-3f);
  e.setPosition((a + b) * 0.5f);
  e.setRotation(lookRotation({d.x, 0, d.z}));
  e.setLocalScale({width, 0.01f, len});
}

}  // namespace

void GuideLines::onCreate() {
  shown = false;
  bend = 0;
  Entity& lines = addNode(entity(), "GuideLines");
  lines_ = lines.ref();
  for (int i = 0; i < kSegments; ++i) {
    // The segment's middle picks the band: strip 1 at 0.375 m is red, strip 2 at 0.625 m amber,
    // strip 4 at 1.125 m green.
    const Color c = bandColour((float(i) + 0.5f) * kSpacing);
    left_.push_back(strip(lines, "L" + std::to_string(i), c));
    right_.push_back(strip(lines, "R" + std::to_string(i), c));
  }
  // Colours are looked up just short of the mark, so one at 0.5 m reads 0.49 and stays red.
  for (float d : kGuideMarks)
    marks_.push_back(strip(lines, "Mark" + std::to_string(int(d * 10)), bandColour(d - 0.01f)));
  lines.setActive(false);
}

void GuideLines::onFrame() {
  CarController* car = playerCar(runtime());
  const bool reversing =
      Options::of(runtime()).guideLines() && playerDriving(runtime()) && car->driveDirection() < 0;
  shown = reversing;
  if (lines_) lines_->setActive(reversing);
  if (!reversing) return;
  const CarModel& m = *car->model();
  const GuidePath path = reversePath(m.handling(), m.steerAngle(), kLength, kSpacing);
  const Vec3 at = m.position();
  const Quat turn = m.rotation();
  auto world = [&](const Vec3& p) { return at + turn.rotate({p.x, kLineLift, p.z}); };
  // A strip joins two neighbouring points, so 12 strips use 13 points; the left side's count
  // bounds the right side as well.
  for (size_t i = 0; i + 1 < path.left.size() && i < left_.size(); ++i) {
    if (left_[i]) lay(*left_[i], world(path.left[i]), world(path.left[i + 1]), kLineWidth);
    if (right_[i]) lay(*right_[i], world(path.right[i]), world(path.right[i + 1]), kLineWidth);
  }
  for (size_t i = 0; i < path.marks.size() && i < marks_.size(); ++i)
    if (marks_[i]) lay(*marks_[i], world(path.marks[i].left), world(path.marks[i].right), 0.09f);
  const Vec3 endL = path.left.back(), endR = path.right.back();
  bend = 0.5f * (endL.x + endR.x);
}

void GuideLines::describe(ClassBuilder<GuideLines>& c) {
  c.global("shown", &GuideLines::shown).global("bend", &GuideLines::bend);
}

}  // namespace ks
