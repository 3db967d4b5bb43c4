/*
 * Animates an effect's child objects by computing each pose afresh from the elapsed time and the
 * poses first read from the scene, so errors do not build up from frame to frame. Time starts at
 * minus the delay whenever the object is enabled, and onFrame advances it and hands it to pose.
 */
#include "game/cosmetics/EffectMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/Entity.h"
#include "engine/Runtime.h"

namespace ks {

namespace {

Vec3 scaled(const Vec3& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

}  // namespace

// The children must still stand in their scene pose here, because pose overwrites it and these
// values are the base for every later frame.
void EffectMotion::remember() {
  Entity& e = entity();
  pieces_.clear();
  for (size_t i = 0; i < e.childCount(); ++i) {
    const Entity& c = e.child(i);
    Vec3 d = c.localPosition();
    const float n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A piece at the centre has no direction, so it goes straight up instead of dividing by a
    // length near zero.
    d = n > 1e-4f ? scaled(d, 1.0f / n) : Vec3{0, 1, 0};
    pieces_.push_back(Piece{d, c.localPosition(), c.localScale()});
  }
}

void EffectMotion::onFrame() {
  elapsed_ += float(runtime().clock().frameTime);
  pose(elapsed_);
}

void EffectMotion::pose(float t) {
  // True on the first call, when nothing is remembered yet, and whenever children were added or
  // removed.
  if (pieces_.size() != entity().childCount()) remember();
  // The floor keeps a zero duration from dividing by zero below.
  const float cycle = std::max(0.05f, duration);
  Entity& e = entity();
  const size_t n = pieces_.size();
  for (size_t i = 0; i < n; ++i) {
    Entity& c = e.child(i);
    const Piece& p = pieces_[i];
    Vec3 at = c.localPosition();
    Vec3 size = p.scale;
    if (t < 0) {  // not yet started
      // Hidden by zero scale during the delay; the position stays as it is.
      size = {0, 0, 0};
    } else if (kind == "burst") {
      // Out fast, slowing, growing and then shrinking away; gone after one cycle.
      const float u = loop ? std::fmod(t, cycle) / cycle : std::min(t / cycle, 1.0f);
      const float fall = u * cycle;
      // Speed falls evenly to zero at the end of the cycle: with speed 8 and a cycle of 1, a piece
      // is 3 m out at half time and 4 m at the end.
      at = scaled(p.direction, speed * cycle * (u - 0.5f * u * u));
      at.y -= 0.15f * gravity * fall * fall;
      size = scaled(p.scale, u >= 1 ? 0 : (0.6f + 2.4f * u) * (1 - u));
    } else if (kind == "smoke") {
      // Puffs rise and swell, each one its own share of the cycle behind the one before.
      const float phase = std::fmod(t + cycle * float(i) / float(n), cycle);
      const float u = phase / cycle;
      // Height comes from speed alone; the sideways drift widens from 0.4 to 1.6 times the
      // direction's horizontal part.
      at = {p.direction.x * (0.4f + 1.2f * u), speed * phase, p.direction.z * (0.4f + 1.2f * u)};
      size = scaled(p.scale, (0.5f + 1.8f * u) * (1.0f - 0.6f * u));
    } else if (kind == "fireworks") {
      // A shell climbs for the first third, then its sparks fly out and fall.
      const float phase = loop ? std::fmod(t, cycle) : std::min(t, cycle);
      // While climbing, all pieces sit together at one point; the sparks then start from the same
      // height, rise, so there is no jump. Without loop the phase holds at cycle, where the scale
      // is zero, and the sparks stay gone.
      const float climb = cycle * 0.3f;
      if (phase < climb) {
        at = {0, rise * phase / climb, 0};
        size = scaled(p.scale, 0.5f);
      } else {
        const float s = phase - climb;
        const float u = s / (cycle - climb);
        at = scaled(p.direction, speed * s * (1 - 0.35f * u));
        at.y += rise - 0.5f * gravity * s * s;
        size = scaled(p.scale, 1.2f * (1 - u));
      }
    } else {  // flames
      // Each piece flickers at its own rate and offset, so they do not move in step.
      const float w = 9.0f + 1.3f * float(i);
      const float f = 0.75f + 0.3f * std::sin(t * w + 1.7f * float(i));
      // Height varies between 0.45 and 1.05 of the scene scale, and a taller flame is drawn
      // thinner.
      size = {p.scale.x * (1.1f - 0.2f * f), p.scale.y * f, p.scale.z * (1.1f - 0.2f * f)};
      // The centre is raised by half the current height, which keeps the foot of a centred,
      // one-unit-tall mesh at zero.
      at = {p.base.x, p.scale.y * f * 0.5f, p.base.z};
    }
    c.setLocalPosition(at);
    c.setLocalScale(size);
  }
}

void EffectMotion::describe(ClassBuilder<EffectMotion>& c) {
  c.field("kind", &EffectMotion::kind)
      .field("duration", &EffectMotion::duration)
      .field("speed", &EffectMotion::speed)
      .field("gravity", &EffectMotion::gravity)
      .field("rise", &EffectMotion::rise)
      .field("delay", &EffectMotion::delay)
      .field("loop", &EffectMotion::loop);
}

}  // namespace ks
