#pragma once
// The guide lines of a reversing camera: where the rear corners of a car will go if it backs up
// with the steering held as it is now.
#include <vector>

#include "engine/Math.h"
#include "vehicle/CarHandling.h"

namespace ks {

/// Two lines on the ground, the car's width apart, from the rear bumper backwards, and cross
/// marks at set distances. Points are in the car's own frame (origin on the ground under the
/// middle of the body, +Z forward), y = 0.
struct GuidePath {
  std::vector<Vec3> left, right;  ///< one point every `spacing` metres, the bumper first
  struct Mark {
    float distance = 0;  ///< metres travelled backwards
    Vec3 left, right;
  };
  std::vector<Mark> marks;
};

/// The path for a front-wheel angle of `steerDeg` (positive to the right), `length` metres back,
/// with marks at 0.5, 1 and 2 m. The rear axle follows the circle its steering sets (a car
/// does not slide at parking pace), so a wheel turned right takes the tail to the right.
GuidePath reversePath(const CarHandling& car, float steerDeg, float length = 3.0f,
                      float spacing = 0.25f);

/// The distances the marks stand at, metres.
inline constexpr float kGuideMarks[] = {0.5f, 1.0f, 2.0f};

}  // namespace ks
