#pragma once
// Camera placements beyond the chase camera: the driver's seat, a free orbit round the car, and
// a replay camera that films a car from spots beside its path, as television does.
#include "engine/Math.h"
#include "vehicle/CarHandling.h"
#include "vehicle/ChaseCamera.h"

namespace ks {

/// From the driver's seat (the left of the cabin), looking ahead and a little down.
CameraPose cockpitPose(const CarHandling& car, const Vec3& carPosition, const Quat& carRotation);

/// A camera that circles its target at a distance; the player turns it (a held key, a stick).
class OrbitRig {
 public:
  float distance = 7.5f;
  float yawDeg = 180;   ///< about the target, relative to its heading; 180 looks from behind
  float pitchDeg = 22;  ///< above the horizon
  float minPitch = 5, maxPitch = 80;

  /// Turns by `yawRate` and `pitchRate` degrees per second for `dt` seconds.
  void turn(float yawRate, float pitchRate, float dt);
  CameraPose pose(const Vec3& targetPosition, const Quat& targetRotation) const;
};

/// The replay camera: it stands at a spot ahead of and beside the target's path, turns to
/// follow it as it passes, and moves to a new spot further on once the target is far from it;
/// its field of view narrows with the distance, so the car stays about the same size.
class CinematicRig {
 public:
  float lead = 9;          ///< metres ahead along the path a new spot is taken
  float side = 4.5f;       ///< metres beside the path
  float height = 1.6f;     ///< metres above the target
  float farAway = 16;      ///< beyond this the camera moves on
  float frameSize = 5.5f;  ///< metres of the scene the view spans at the target

  /// Follows a target moving with `velocity`; the first call (and a reset) takes a spot.
  void update(const Vec3& targetPosition, const Quat& targetRotation, const Vec3& velocity);
  void reset() { placed_ = false; }
  const CameraPose& pose() const { return pose_; }
  float fovY() const { return fov_; }
  /// How many spots it has taken since the last reset (tests, a replay's cut count).
  int cuts() const { return cuts_; }

 private:
  void takeSpot(const Vec3& target, const Vec3& heading);
  CameraPose pose_;
  Vec3 spot_{};
  float fov_ = 40;
  float sideSign_ = 1;
  bool placed_ = false;
  int cuts_ = 0;
};

}  // namespace ks
