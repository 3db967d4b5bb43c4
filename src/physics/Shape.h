#pragma once
#include <vector>

#include "engine/Math.h"

namespace ks {

enum class ShapeKind { Box, Sphere, Capsule, Cylinder };

/// One primitive of a collision shape, placed relative to the body's origin.
struct ShapePart {
  ShapeKind kind = ShapeKind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  ///< Box only.
  float radius = 0.5f;                 ///< Sphere, capsule, cylinder.
  float height = 1.0f;                 ///< Capsule and cylinder: full height along local Y.
  Vec3 offset{};
  Quat rotation{};
};

/// A collision shape: one primitive, or a compound of several with child offsets.
struct Shape {
  std::vector<ShapePart> parts;

  static Shape box(const Vec3& halfExtents);
  static Shape sphere(float radius);
  /// Capsule along Y; `height` is the full height including both caps.
  static Shape capsule(float radius, float height);
  /// Cylinder along Y.
  static Shape cylinder(float radius, float height);
  /// Adds a primitive at an offset, making this a compound.
  Shape& add(const ShapePart& part);
};

}  // namespace ks
