#pragma once
// Broadphase groups: who is tested against whom. Zones see moving bodies only; static and
// kinematic bodies never collide with each other.

namespace ks::collision {

constexpr int kDynamic = 1;
constexpr int kStatic = 2;
constexpr int kKinematic = 4;
constexpr int kZone = 8;
/// Group used by queries (ray casts, sweeps) so that every body type accepts them.
constexpr int kQuery = 16;

constexpr int kDynamicMask = kDynamic | kStatic | kKinematic | kZone | kQuery;
constexpr int kStaticMask = kDynamic | kQuery;
constexpr int kKinematicMask = kDynamic | kZone | kQuery;
constexpr int kZoneMask = kDynamic | kKinematic | kQuery;
/// Mask of a query that should hit solid bodies only.
constexpr int kSolidBodies = kDynamic | kStatic | kKinematic;

}  // namespace ks::collision
