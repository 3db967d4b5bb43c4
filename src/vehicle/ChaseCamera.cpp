/*
 * Keeps a camera pose trailing a target. Each update eases the stored yaw toward the heading
 * first, then eases the position toward the place that yaw gives, and aims last from the new
 * position. The first update after construction or reset snaps instead, because there is no
 * earlier pose to ease from.
 */
#include "vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

namespace ks {

Vec3 ChaseCamera::desiredPosition(const Vec3& target) const {
  if (topDown) return target + Vec3{0, height, 0};
  float yaw = yawDeg_ * kDegToRad;
  Vec3 behind{-std::sin(yaw), 0, -std::cos(yaw)};
  return target + behind * distance + Vec3{0, height, 0};
}

float ChaseCamera::wantedYaw(const Quat& targetRotation, bool reversing) const {
  float yaw = targetRotation.yawDegrees();
  return reversing && lookBackWhenReversing ? yaw + 180.0f : yaw;
}

void ChaseCamera::aim(const Vec3& target) {
  if (topDown) {
    pose_.rotation = lookRotation({0, -1, 0}, {0, 0, 1});
    return;
  }
  Vec3 look = target + Vec3{0, lookHeight, 0} - pose_.position;
  // With the camera on the aim point there is no direction to look in, so the last rotation stays.
  if (length(look) > 1e-4f) pose_.rotation = lookRotation(look);
}

void ChaseCamera::snap(const Vec3& targetPosition, const Quat& targetRotation, bool reversing) {
  yawDeg_ = wantedYaw(targetRotation, reversing);
  pose_.position = desiredPosition(targetPosition);
  aim(targetPosition);
  placed_ = true;
}

const CameraPose& ChaseCamera::update(const Vec3& targetPosition, const Quat& targetRotation,
                                      float dt, bool reversing) {
  if (!placed_) {
    snap(targetPosition, targetRotation, reversing);
    return pose_;
  }
  if (dt > 0) {
    // Frames of one length ease by the same fractions: worked out when the length changes.
    if (dt != ease_.dt || turnRate != ease_.turnRate || followRate != ease_.followRate)
      ease_ = {dt, turnRate, followRate, 1 - std::exp(-turnRate * dt),
               1 - std::exp(-followRate * dt)};
    // The remainder picks the shorter way round: from yaw 170 to heading -170 the difference -340
    // becomes +20.
    float turn = std::remainder(wantedYaw(targetRotation, reversing) - yawDeg_, 360.0f);
    // Only the part beyond the dead band turns the camera: 12 degrees with a band of 5 leaves 7.
    // deadBand must not be negative, since clamp needs its bounds in order.
    float excess = turn - std::clamp(turn, -deadBand, deadBand);
    yawDeg_ += excess * ease_.turn;
    Vec3 want = desiredPosition(targetPosition);
    pose_.position += (want - pose_.position) * ease_.follow;
  }
  aim(targetPosition);
  return pose_;
}

}  // namespace ks
