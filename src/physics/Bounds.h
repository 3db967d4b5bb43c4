#pragma once
// Internal to the physics layer: tests on axis-aligned boxes given by their corners.
#include <LinearMath/btVector3.h>

namespace ks {

/// True when the box lo1..hi1 lies within lo2..hi2.
inline bool boxInside(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
                      const btVector3& hi2) {
  return lo1.x() >= lo2.x() && lo1.y() >= lo2.y() && lo1.z() >= lo2.z() && hi1.x() <= hi2.x() &&
         hi1.y() <= hi2.y() && hi1.z() <= hi2.z();
}

/// True when the boxes lo1..hi1 and lo2..hi2 have no point in common.
inline bool boxesApart(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
                       const btVector3& hi2) {
  return lo1.x() > hi2.x() || lo2.x() > hi1.x() || lo1.y() > hi2.y() || lo2.y() > hi1.y() ||
         lo1.z() > hi2.z() || lo2.z() > hi1.z();
}

}  // namespace ks
