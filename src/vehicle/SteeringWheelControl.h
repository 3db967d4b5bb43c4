#pragma once
#include "engine/Math.h"

namespace ks {

/// The on-screen steering wheel: turned by dragging the pointer around its centre, it springs
/// back to the middle when let go. Pointer positions are in screen units, y down, so dragging
/// clockwise on screen steers right.
class SteeringWheelControl {
 public:
  float maxAngleDeg = 270;    ///< Wheel angle that gives full lock.
  float returnRateDeg = 540;  ///< Spring-back speed when released, degrees per second.

  void setCentre(const Vec2& centre) { centre_ = centre; }
  void grab(const Vec2& pointer);
  void drag(const Vec2& pointer);
  void release() { held_ = false; }
  /// Springs back while released.
  void advance(float dt);
  /// Sets the angle directly (scripts, tests).
  void setAngle(float degrees);

  bool held() const { return held_; }
  float angle() const { return angleDeg_; }
  /// -1 (left) .. 1 (right).
  float steer() const { return angleDeg_ / maxAngleDeg; }

 private:
  float pointerAngle(const Vec2& p) const;
  Vec2 centre_{};
  bool held_ = false;
  float angleDeg_ = 0;
  float lastPointerDeg_ = 0;
};

}  // namespace ks
