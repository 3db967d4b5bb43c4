#include "vehicle/ChaseCamera.h"

#include <cmath>

namespace ks {

Vec3 ChaseCamera::desiredPosition(const Vec3& target) const {
  float yaw = yawDeg_ * kDegToRad;
  Vec3 behind{-std::sin(yaw), 0, -std::cos(yaw)};
  return target + behind * distance + Vec3{0, height, 0};
}

void ChaseCamera::aim(const Vec3& target) {
  Vec3 look = target + Vec3{0, lookHeight, 0} - pose_.position;
  if (length(look) > 1e-4f) pose_.rotation = lookRotation(look);
}

void ChaseCamera::snap(const Vec3& targetPosition, const Quat& targetRotation) {
  yawDeg_ = targetRotation.yawDegrees();
  pose_.position = desiredPosition(targetPosition);
  aim(targetPosition);
  placed_ = true;
}

const CameraPose& ChaseCamera::update(const Vec3& targetPosition, const Quat& targetRotation,
                                      float dt) {
  if (!placed_) {
    snap(targetPosition, targetRotation);
    return pose_;
  }
  if (dt > 0) {
    float turn = std::remainder(targetRotation.yawDegrees() - yawDeg_, 360.0f);
    yawDeg_ += turn * (1 - std::exp(-turnRate * dt));
    Vec3 want = desiredPosition(targetPosition);
    pose_.position += (want - pose_.position) * (1 - std::exp(-followRate * dt));
  }
  aim(targetPosition);
  return pose_;
}

}  // namespace ks
