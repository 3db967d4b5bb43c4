/*
 * Describes collision shapes as plain lists of parts: the factories fill in one part and wrap it
 * with single(), and add() appends more. Sizes are stored as given, without any clamping.
 */
#include "physics/Shape.h"

namespace ks {

namespace {
Shape single(ShapePart p) {
  Shape s;
  s.parts.push_back(p);
  return s;
}
}  // namespace

Shape Shape::box(const Vec3& halfExtents) {
  ShapePart p;
  p.kind = ShapeKind::Box;
  p.halfExtents = halfExtents;
  return single(p);
}

Shape Shape::sphere(float radius) {
  ShapePart p;
  p.kind = ShapeKind::Sphere;
  p.radius = radius;
  return single(p);
}

Shape Shape::capsule(float radius, float height) {
  ShapePart p;
  p.kind = ShapeKind::Capsule;
  p.radius = radius;
  p.height = height;
  return single(p);
}

Shape Shape::cylinder(float radius, float height) {
  ShapePart p;
  p.kind = ShapeKind::Cylinder;
  p.radius = radius;
  p.height = height;
  return single(p);
}

// Returns the shape itself so that calls can be chained.
Shape& Shape::add(const ShapePart& part) {
  parts.push_back(part);
  return *this;
}

}  // namespace ks
