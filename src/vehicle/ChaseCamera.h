#pragma once
#include "engine/Math.h"

namespace ks {

/// A camera placement.
struct CameraPose {
  Vec3 position{};
  Quat rotation{};
};

/// Third-person follow maths: the camera sits `distance` behind and `height` above its target,
/// swings round behind the target's heading and eases after it. The easing is exponential in
/// time, so the camera ends up in the same place at any frame rate.
class ChaseCamera {
 public:
  float distance = 6.5f;
  float height = 2.6f;
  float lookHeight = 1.0f;  ///< Aim this far above the target's origin.
  float followRate = 6.0f;  ///< 1/s: how fast the position eases in.
  float turnRate = 4.0f;    ///< 1/s: how fast the camera swings behind the heading.
  /// Degrees the heading may wander before the camera swings after it: a high chase that
  /// does not swing with every steering input.
  float deadBand = 0;
  /// Straight down on the target from `height`, north (+Z) up the screen.
  bool topDown = false;
  /// While the target reverses, swing round to its front and look back over it.
  bool lookBackWhenReversing = false;

  /// Moves the camera toward its place behind the target; the first call snaps there.
  const CameraPose& update(const Vec3& targetPosition, const Quat& targetRotation, float dt,
                           bool reversing = false);
  /// Jumps straight to the place behind the target (a new target, a respawn).
  void snap(const Vec3& targetPosition, const Quat& targetRotation, bool reversing = false);
  const CameraPose& pose() const { return pose_; }
  bool placed() const { return placed_; }
  /// Forgets the current place, so the next update snaps.
  void reset() { placed_ = false; }

 private:
  Vec3 desiredPosition(const Vec3& target) const;
  float wantedYaw(const Quat& targetRotation, bool reversing) const;
  void aim(const Vec3& target);
  CameraPose pose_;
  float yawDeg_ = 0;
  bool placed_ = false;
  struct Ease {
    float dt = -1, turnRate = 0, followRate = 0;
    float turn = 0, follow = 0;  ///< the fractions of the way eased in a frame of dt
  };
  Ease ease_;
};

}  // namespace ks
