#include "vehicle/ReversePath.h"

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

/// The rear axle's centre and heading in the car's frame.
struct AxlePose {
  float x = 0, z = 0, yaw = 0;  ///< yaw in radians, positive turning right
  Vec3 point(float lateral, float along) const {
    const float s = std::sin(yaw), c = std::cos(yaw);
    return {x + c * lateral + s * along, 0, z - s * lateral + c * along};
  }
};

}  // namespace

GuidePath reversePath(const CarHandling& car, float steerDeg, float length, float spacing) {
  GuidePath out;
  spacing = std::max(spacing, 0.05f);
  length = std::max(length, 0.0f);
  const float halfW = 0.5f * car.width();
  const float overhang = -(0.5f * car.length() + car.rearAxleZ());  // bumper behind the axle
  const float curvature =
      std::tan(std::clamp(steerDeg, -80.0f, 80.0f) * kDegToRad) / std::max(car.wheelBase, 0.1f);
  // Backing up along a circle of curvature k: after s metres the heading has turned by -k s
  // and the axle has gone (1 - cos ks) / k sideways and sin(ks) / k back (series near k = 0).
  auto axleAt = [&](float dist) {
    const float u = curvature * dist;
    float side, back;
    if (std::fabs(u) < 1e-3f) {
      side = dist * (0.5f * u - u * u * u / 24);
      back = dist * (1 - u * u / 6);
    } else {
      side = (1 - std::cos(u)) / curvature;
      back = std::sin(u) / curvature;
    }
    return AxlePose{side, car.rearAxleZ() - back, -u};
  };
  const int points = int(std::ceil(length / spacing - 1e-4f));
  for (int i = 0; i <= points; ++i) {
    const AxlePose axle = axleAt(std::min(float(i) * spacing, length));
    out.left.push_back(axle.point(-halfW, overhang));
    out.right.push_back(axle.point(halfW, overhang));
  }
  for (float mark : kGuideMarks) {
    if (mark > length + 1e-4f) break;
    const AxlePose axle = axleAt(mark);
    out.marks.push_back({mark, axle.point(-halfW, overhang), axle.point(halfW, overhang)});
  }
  return out;
}

}  // namespace ks
