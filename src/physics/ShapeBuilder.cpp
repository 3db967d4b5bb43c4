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

std::unique_ptr<btCollisionShape> primitive(const ShapePart& p) {
  float r = std::max(p.radius, kMinSize);
  switch (p.kind) {
    case ShapeKind::Box: {
      btVector3 h(std::max(p.halfExtents.x, kMinSize), std::max(p.halfExtents.y, kMinSize),
                  std::max(p.halfExtents.z, kMinSize));
      auto box = std::make_unique<btBoxShape>(h);
      // Thin boxes (walls, skins) need a margin smaller than their half thickness.
      box->setMargin(std::min(kDefaultMargin, 0.25f * h[h.minAxis()]));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(r);
    case ShapeKind::Capsule:
      // Bullet measures the capsule's straight part only.
      return std::make_unique<btCapsuleShape>(r, std::max(p.height - 2 * r, 0.0f));
    case ShapeKind::Cylinder: {
      float hh = std::max(p.height * 0.5f, kMinSize);
      auto cyl = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
      cyl->setMargin(std::min(kDefaultMargin, 0.25f * std::min(r, hh)));
      return cyl;
    }
  }
  return std::make_unique<btSphereShape>(r);
}

bool isIdentity(const ShapePart& p, const Vec3& com) {
  Vec3 d = p.offset - com;
  Quat q = p.rotation;
  return dot(d, d) < 1e-12f && q.x == 0 && q.y == 0 && q.z == 0;
}

}  // namespace

BuiltShape buildShape(const Shape& shape, const Vec3& com) {
  BuiltShape out;
  if (shape.parts.empty()) {
    ShapePart tiny;
    tiny.kind = ShapeKind::Sphere;
    tiny.radius = 0.01f;
    out.owned.push_back(primitive(tiny));
    out.root = out.owned.back().get();
  } else if (shape.parts.size() == 1 && isIdentity(shape.parts[0], com)) {
    out.owned.push_back(primitive(shape.parts[0]));
    out.root = out.owned.back().get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(shape.parts.size()));
    for (const ShapePart& p : shape.parts) {
      out.owned.push_back(primitive(p));
      compound->addChildShape(toBt(p.offset - com, p.rotation.normalized()),
                              out.owned.back().get());
    }
    out.root = compound.get();
    out.owned.push_back(std::move(compound));
  }

  btVector3 lo, hi;
  out.root->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 size = hi - lo;
  out.minExtent = std::min({size.x(), size.y(), size.z()});
  if (out.root->isConvex()) {
    out.sweep = static_cast<btConvexShape*>(out.root);
  } else {
    auto box = std::make_unique<btBoxShape>(size * 0.5f);
    out.sweep = box.get();
    out.sweepLocal.setOrigin((lo + hi) * 0.5f);
    out.owned.push_back(std::move(box));
  }
  return out;
}

}  // namespace ks
