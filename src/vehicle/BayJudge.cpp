#include "vehicle/BayJudge.h"

#include <algorithm>
#include <cmath>

#include "physics/PhysicsWorld.h"
#include "vehicle/CarModel.h"

namespace ks {

namespace {

/// Heading of a direction about Y, degrees.
float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * kRadToDeg; }

/// Metres added to a car's reach for the rounding of poses far from the origin.
constexpr float kReachSlack = 0.01f;

float score(float off, float slack) {
  return slack > 1e-3f ? std::clamp(1 - std::abs(off) / slack, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

float stopAccuracy(const Vec3& offset, const Vec2& slack, float headingOff, float tolerance) {
  float straight = score(headingOff, tolerance);
  float across = score(offset.x, slack.x);
  float along = score(offset.z, slack.y);
  return 100 * (0.4f * straight + 0.4f * across + 0.2f * along);
}

BayVerdict judgeBay(const BayShape& bay, const Vec3& position, const Quat& rotation,
                    const CarModel& car) {
  BayVerdict out;
  Quat toBay = rotation.normalized().conjugate();
  // A car with every tyre out of reach of the lines is outside and judged no further: most
  // steps judge a car nowhere near the bay.
  const Vec3 centre = toBay.rotate(car.position() - position);
  const float reach = car.reach() + kReachSlack;
  if (std::abs(centre.x) > 0.5f * bay.width + reach ||
      std::abs(centre.z) > 0.5f * bay.length + reach)
    return out;

  Quat carRot = car.rotation();
  const CarHandling& h = car.handling();
  float off = std::remainder(yawOf(carRot.forward()) - yawOf(rotation.forward()), 360.0f);
  float offAbs = std::abs(off);
  if (bay.eitherWay) offAbs = std::min(offAbs, 180.0f - offAbs);
  out.headingOff = offAbs;
  out.aligned = offAbs <= bay.headingTolerance;
  Vec3 v = car.linearVelocity();
  out.stopped = std::hypot(v.x, v.z) * 3.6f < bay.stoppedKmh;

  // Every tyre, seen from above, is a rectangle: its width across the car, its diameter along.
  out.inside = true;
  Vec3 across = carRot.right() * (0.5f * h.wheelWidth);
  Vec3 along = carRot.forward() * h.wheelRadius;
  const std::array<Vec3, CarModel::kWheels> wheels = car.wheelPositions();
  for (int i = 0; i < CarModel::kWheels && out.inside; ++i) {
    Vec3 c = wheels[static_cast<std::size_t>(i)];
    for (float a : {-1.0f, 1.0f})
      for (float b : {-1.0f, 1.0f}) {
        Vec3 p = toBay.rotate(c + across * a + along * b - position);
        if (std::abs(p.x) > 0.5f * bay.width || std::abs(p.z) > 0.5f * bay.length)
          out.inside = false;
      }
  }

  // The footprint's centre is the middle of the four wheels.
  Vec3 mid{};
  for (const Vec3& w : wheels) mid = mid + w;
  Vec3 offset = toBay.rotate(mid * (1.0f / CarModel::kWheels) - position);
  Vec2 slack{0.5f * (bay.width - h.width()), 0.5f * (bay.length - h.length())};
  out.accuracy = stopAccuracy(offset, slack, offAbs, bay.headingTolerance);
  return out;
}

}  // namespace ks
