#include "game/menus/RotateCar.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace ks {

void RotateCar::onFrame() {
  if (!isBool) return;
  Entity& e = entity();
  // Split the local rotation into a heading about the vertical axis and the rest (pitch, roll),
  // interpolate the heading and put the rest back unchanged.
  const Vec3 up{0, 1, 0};
  float heading = e.localRotation().yawDegrees();
  Quat rest = Quat::axisAngle(up, heading).conjugate() * e.localRotation();
  float from = heading, to = heading + 180.0f;
  float turned = from + (to - from) * std::clamp(t, 0.0f, 1.0f);
  e.setLocalRotation((Quat::axisAngle(up, turned) * rest).normalized());
  t += float(runtime().clock().frameTime) * 0.5f;
}

}  // namespace ks
