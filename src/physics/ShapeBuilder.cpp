/*
 * Turns a list of parts into Bullet shapes held by a BuiltShape. primitive() picks the type and
 * clamps the sizes, while the maker passed to it decides the storage: in place for a lone part
 * sitting unrotated at the centre of mass, on the heap otherwise. `root` and `sweep` only point
 * into that storage, so they are valid until the next clear() or build.
 */
#include "physics/ShapeBuilder.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

#include "physics/BulletConvert.h"

namespace ks {

namespace {

constexpr float kMinSize = 0.001f;
constexpr float kDefaultMargin = 0.04f;

/// Makes the primitive of `p` through `make<T>(args...)`, which returns where it put it.
template <class Make>
btCollisionShape* primitive(const ShapePart& p, Make&& make) {
  float r = std::max(p.radius, kMinSize);
  switch (p.kind) {
    case ShapeKind::Box: {
      btVector3 h(std::max(p.halfExtents.x, kMinSize), std::max(p.halfExtents.y, kMinSize),
                  std::max(p.halfExtents.z, kMinSize));
      // A thinnest half extent of 0.05 gives a margin of 0.0125; one of 0.2 gets the full 0.04.
      btBoxShape* box = make.template operator()<btBoxShape>(h);
      // Thin boxes (walls, skins) need a margin smaller than their half thickness.
      box->setMargin(std::min(kDefaultMargin, 0.25f * h[h.minAxis()]));
      return box;
    }
    case ShapeKind::Sphere:
      return make.template operator()<btSphereShape>(r);
    // Radius 0.5 and height 2 leave a straight part of 1. A height below twice the radius leaves
    // 0, which is a sphere.
    case ShapeKind::Capsule:
      // Bullet measures the capsule's straight part only.
      return make.template operator()<btCapsuleShape>(r, std::max(p.height - 2 * r, 0.0f));
    case ShapeKind::Cylinder: {
      float hh = std::max(p.height * 0.5f, kMinSize);
      btCylinderShape* cyl = make.template operator()<btCylinderShape>(btVector3(r, hh, r));
      cyl->setMargin(std::min(kDefaultMargin, 0.25f * std::min(r, hh)));
      return cyl;
    }
  }
  return make.template operator()<btSphereShape>(r);
}

// The offset may differ from `com` by less than 1e-6 (the test is on the square), but the rotation
// must be exactly none. `w` is not checked, as both of its signs mean no rotation.
bool isIdentity(const ShapePart& p, const Vec3& com) {
  Vec3 d = p.offset - com;
  Quat q = p.rotation;
  return dot(d, d) < 1e-12f && q.x == 0 && q.y == 0 && q.z == 0;
}

}  // namespace

void BuiltShape::clear() {
  root = nullptr;
  sweep = nullptr;
  sweepLocal = btTransform::getIdentity();
  minExtent = 0;
  owned.clear();
  single.reset();
}

void buildShape(const Shape& shape, const Vec3& com, BuiltShape& out) {
  out.clear();
  auto inPlace = [&out]<class T>(auto&&... args) -> T* {
    return &out.single.emplace<T>(std::forward<decltype(args)>(args)...);
  };
  auto allocated = [&out]<class T>(auto&&... args) -> T* {
    auto made = std::make_unique<T>(std::forward<decltype(args)>(args)...);
    T* at = made.get();
    out.owned.push_back(std::move(made));
    return at;
  };
  // An empty shape becomes a tiny sphere, so the bounds below always have a root to measure.
  if (shape.parts.empty()) {
    ShapePart tiny;
    tiny.kind = ShapeKind::Sphere;
    tiny.radius = 0.01f;
    out.root = primitive(tiny, inPlace);
  } else if (shape.parts.size() == 1 && isIdentity(shape.parts[0], com)) {
    out.root = primitive(shape.parts[0], inPlace);
  } else {
    // Children are placed relative to `com`: an offset of 1 with the centre of mass at 0.25 lands
    // at 0.75. The compound does not own its children, so `owned` keeps them alive beside it.
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shape.parts.size()));
    for (const ShapePart& p : shape.parts)
      compound->addChildShape(toBt(p.offset - com, p.rotation.normalized()),
                              primitive(p, allocated));
    out.root = compound.get();
    out.owned.push_back(std::move(compound));
  }

  btVector3 lo, hi;
  out.root->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  out.minExtent = std::min({size.x(), size.y(), size.z()});
  if (out.root->isConvex()) {
    // sweepLocal keeps the identity that clear() gave it.
    out.sweep = static_cast<btConvexShape*>(out.root);
  } else {
    // A compound is not convex, so a box over its bounds stands in. Bounds from -1 to 3 on an axis
    // give a half size of 2 centred at 1.
    auto box = std::make_unique<btBoxShape>(size * 0.5f);
    out.sweep = box.get();
    out.sweepLocal.setOrigin((lo + hi) * 0.5f);
    out.owned.push_back(std::move(box));
  }
}

}  // namespace ks
