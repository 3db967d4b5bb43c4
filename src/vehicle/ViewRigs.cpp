#include "vehicle/ViewRigs.h"

#include <algorithm>
#include <cmath>

namespace ks {

CameraPose cockpitPose(const CarHandling& car, const Vec3& carPosition, const Quat& carRotation) {
  // The eye just behind the windscreen: far enough forward that the bonnet fills only the
  // bottom of the view, as it does from a real driver's seat.
  const float eyeHeight = car.bodyBottom + car.bodySize.y + 0.6f * car.cabinSize.y;
  const Vec3 seat{-0.22f * car.width(), eyeHeight,
                  car.cabinOffsetZ + 0.5f * car.cabinSize.z - 0.3f};
  CameraPose p;
  p.position = carPosition + carRotation.rotate(seat);
  p.rotation = (carRotation * Quat::axisAngle({1, 0, 0}, 3)).normalized();
  return p;
}

void OrbitRig::turn(float yawRate, float pitchRate, float dt) {
  yawDeg = std::fmod(yawDeg + yawRate * dt, 360.0f);
  if (yawDeg < 0) yawDeg += 360;
  pitchDeg = std::clamp(pitchDeg + pitchRate * dt, minPitch, maxPitch);
}

CameraPose OrbitRig::pose(const Vec3& targetPosition, const Quat& targetRotation) const {
  const float heading = targetRotation.yawDegrees() + yawDeg;
  const float yaw = heading * kDegToRad, pitch = pitchDeg * kDegToRad;
  const Vec3 aim = targetPosition + Vec3{0, 1, 0};
  const Vec3 offset{std::sin(yaw) * std::cos(pitch) * distance, std::sin(pitch) * distance,
                    std::cos(yaw) * std::cos(pitch) * distance};
  CameraPose p;
  p.position = aim + offset;
  p.rotation = lookRotation(aim - p.position);
  return p;
}

void CinematicRig::takeSpot(const Vec3& target, const Vec3& heading) {
  Vec3 flat{heading.x, 0, heading.z};
  if (length(flat) < 1e-3f) flat = {0, 0, 1};
  flat = normalize(flat);
  const Vec3 across{flat.z, 0, -flat.x};
  sideSign_ = -sideSign_;  // alternate sides from cut to cut
  spot_ = target + flat * lead + across * (side * sideSign_) + Vec3{0, height, 0};
  placed_ = true;
  ++cuts_;
}

void CinematicRig::update(const Vec3& targetPosition, const Quat& targetRotation,
                          const Vec3& velocity) {
  // Film along the way it moves; a car at rest is filmed along its facing.
  const Vec3 heading = length(velocity) > 0.5f ? velocity : targetRotation.forward();
  if (!placed_) cuts_ = 0;
  if (!placed_ || length(targetPosition - spot_) > farAway) takeSpot(targetPosition, heading);
  const Vec3 aim = targetPosition + Vec3{0, 0.7f, 0};
  pose_.position = spot_;
  pose_.rotation = lookRotation(aim - spot_);
  const float d = std::max(length(aim - spot_), 1.0f);
  fov_ = std::clamp(2.0f * std::atan(0.5f * frameSize / d) * kRadToDeg, 12.0f, 70.0f);
}

}  // namespace ks
