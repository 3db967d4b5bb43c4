#include "vehicle/ParkingSensors.h"

#include <algorithm>
#include <cmath>

#include "engine/Math.h"
#include "physics/PhysicsWorld.h"
#include "vehicle/CarModel.h"

namespace ks {

float SensorReadings::front() const { return std::min(gap[0], gap[1]); }
float SensorReadings::rear() const { return std::min(gap[2], gap[3]); }
float SensorReadings::nearest() const { return std::min(front(), rear()); }

SensorReadings ParkingSensors::read(const PhysicsWorld& world, const CarModel& car, Obstacle counts,
                                    unsigned ends) const {
  SensorReadings out;
  out.range = range;
  out.gap.fill(range);
  if (!(ends & kBothEnds)) return out;
  const CarHandling& h = car.handling();
  const Vec3 origin = car.position();
  const Quat turn = car.rotation();
  const Vec3 right = turn.right(), up = turn.up(), ahead = turn.forward();
  const BodyId own = car.body();
  if (own != nearOwn_) {  // another car: what counts as its own body has changed
    near_.clear();
    nearOwn_ = own;
  }
  // Rays start a little inside the body, so a thing touching the bumper still reads near 0.
  constexpr float kInset = 0.1f;
  const float halfW = 0.5f * h.width() - kInset, halfL = 0.5f * h.length() - kInset;
  const float y = h.bodyBottom + 0.5f * h.bodySize.y;
  // Negative angles look in across the bumper, so a post in front of the middle is seen too.
  static constexpr float kFanDeg[kRaysPerCorner] = {-30, 0, 20, 40, 60, 80};
  struct Fan {
    float sin[kRaysPerCorner], cos[kRaysPerCorner], inside[kRaysPerCorner];
  };
  static const Fan fan = [] {
    Fan f{};
    for (int i = 0; i < kRaysPerCorner; ++i) {
      const float a = kFanDeg[i] * kDegToRad;
      f.sin[i] = std::sin(a);
      f.cos[i] = std::cos(a);
      // How far the ray runs inside the body before it leaves it through the corner's faces.
      f.inside[i] =
          std::min(kInset / std::max(f.cos[i], 1e-3f), kFanDeg[i] > 0 ? kInset / f.sin[i] : 1e9f);
    }
    return f;
  }();
  auto accept = [&](BodyId b, bool zone) { return b != own && counts(b, zone); };

  // The fans of every corner read go in one query: the candidates near them are gathered once,
  // and each fan is tested only against what is near it. A ray's run is its direction times
  // its reach, the direction a mix of straight out from the end and out to the side.
  float outAt[kRaysPerCorner], onAt[kRaysPerCorner];
  for (int k = 0; k < kRaysPerCorner; ++k) {
    const float reach = fan.inside[k] + range;
    outAt[k] = fan.sin[k] * reach;
    onAt[k] = fan.cos[k] * reach;
  }
  int corners[4];
  size_t n = 0;
  const Vec3 middle = origin + up * y;
  for (int c = 0; c < 4; ++c) {
    const float along = c < 2 ? 1.0f : -1.0f;
    if (!(ends & (along > 0 ? kFrontEnd : kRearEnd))) continue;
    const float side = (c % 2 == 0) ? -1.0f : 1.0f;  // left corners at -X
    const Vec3 out = right * side, on = ahead * along;
    PhysicsWorld::RayFan& f = fans_[n];
    f.from = middle + out * halfW + on * halfL;
    f.count = kRaysPerCorner;
    for (int k = 0; k < kRaysPerCorner; ++k) {
      f.x[k] = out.x * outAt[k] + on.x * onAt[k];
      f.y[k] = out.y * outAt[k] + on.y * onAt[k];
      f.z[k] = out.z * outAt[k] + on.z * onAt[k];
    }
    corners[n++] = c;
  }
  constexpr size_t kLanes = PhysicsWorld::RayFan::kMaxRays;
  std::array<float, 4 * kLanes> fractions;
  world.raycastFans(std::span(fans_.data(), n), accept, fractions, &near_);
  for (size_t i = 0; i < n; ++i) {
    float& gap = out.gap[size_t(corners[i])];
    for (int k = 0; k < kRaysPerCorner; ++k) {
      const float f = fractions[i * kLanes + size_t(k)];
      if (f < 1) gap = std::min(gap, std::max(0.0f, f * (fan.inside[k] + range) - fan.inside[k]));
    }
  }
  return out;
}

float SensorBeeps::interval(float gap) const {
  if (!(gap < quiet)) return -1;
  if (gap < solid) return 0;
  const float t = (gap - solid) / std::max(quiet - solid, 1e-3f);  // 0 near .. 1 far
  return fastest + (slowest - fastest) * t;
}

bool BeepClock::advance(float dt, float interval) {
  if (interval <= 0) {
    wait_ = 0;  // silence or a continuous tone: the first beep after it comes at once
    return false;
  }
  wait_ = std::min(wait_, interval) - dt;
  if (wait_ > 0) return false;
  wait_ = interval;
  return true;
}

}  // namespace ks
