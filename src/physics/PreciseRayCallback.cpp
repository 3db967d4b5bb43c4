/*
 * Finds the closest hit of a segment on a Bullet world, with a slab test for boxes and Bullet's
 * own ray test for other shapes. cast() lets the broadphase pick candidates and hand them to
 * testObject(), which filters them, splits a compound into its children and passes the shapes to
 * testShape(); a caller can also call testObject() directly. The results build up in the callback
 * itself: an accepted hit lowers m_closestHitFraction, and a later one must be nearer to replace
 * it.
 */
#include "physics/PreciseRayCallback.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <algorithm>
#include <cmath>

namespace ks {

namespace {

/// Exact segment/box test in the box's frame: fraction along the segment and world normal.
bool rayBox(const btBoxShape& box, const btTransform& t, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
  return BoxFrame(box.getHalfExtentsWithMargin(), t).meets(from, to, fraction, normal);
}

struct Visitor : btBroadphaseRayCallback {
  Visitor(PreciseRayCallback& cb, void (*fn)(PreciseRayCallback&, const btCollisionObject*))
      : cb_(cb), fn_(fn) {
    const BroadphaseRay ray(cb.m_rayFromWorld, cb.m_rayToWorld);
    m_rayDirectionInverse = ray.inverse;
    for (int i = 0; i < 3; ++i) m_signs[i] = ray.signs[i];
    // In world units rather than a fraction, because the direction behind the inverse is
    // normalized.
    m_lambda_max = ray.length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // No hit can be nearer than fraction 0, so the remaining candidates are passed over.
    if (cb_.m_closestHitFraction == 0) return false;
    fn_(cb_, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  PreciseRayCallback& cb_;
  void (*fn_)(PreciseRayCallback&, const btCollisionObject*);
};

}  // namespace

BoxFrame::BoxFrame(const btVector3& halfExtents, const btTransform& t)
    : origin(t.getOrigin()), half(halfExtents), basis(t.getBasis()) {
  // The transpose is the inverse only for a pure rotation, so the basis must carry no scale.
  const btMatrix3x3 inverse = basis.transpose();
  for (int i = 0; i < 3; ++i) rows[i] = inverse[i];
}

bool BoxFrame::meets(const btVector3& from, const btVector3& to, btScalar& fraction,
                     btVector3& normal) const {
  const btVector3& h = half;
  const btVector3 p = local(from), q = local(to), d = q - p;
  // Starting from 0 and 1 clips the result to the segment. With half size 1 and a run along x from
  // -3 to 1, the x slab gives a = 0.5 and b = 1: the entry is halfway, through the face at -x.
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    // Dividing by so small a run could give infinity or NaN. Such a segment stays within this slab
    // or outside it for its whole length, so the start alone decides.
    if (std::abs(d[i]) < 1e-12f) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    btScalar a = (-h[i] - p[i]) / d[i], b = (h[i] - p[i]) / d[i];
    btScalar s = -1;
    // Running towards negative, the segment meets the high face first, so the order and the
    // normal's sign both flip.
    if (a > b) {
      std::swap(a, b);
      s = 1;
    }
    if (a > enter) {
      enter = a;
      axis = i;
      side = s;
    }
    leave = std::min(leave, b);
    // Also rejects boxes behind the start (leave is below 0) and past the end (enter is above 1).
    // On a miss the outputs stay unwritten.
    if (enter > leave) return false;
  }
  fraction = enter;
  if (axis < 0) {
    normal = -(to - from).normalized();  // started inside the box
  } else {
    btVector3 n(0, 0, 0);
    n[axis] = side;
    normal = basis * n;
  }
  return true;
}

BroadphaseRay::BroadphaseRay(const btVector3& a, const btVector3& b) : from(a) {
  btVector3 dir = (b - a).normalized();
  for (int i = 0; i < 3; ++i) {
    // A large finite value, unlike infinity, does not turn into NaN when multiplied by zero in the
    // box test.
    inverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    signs[i] = inverse[i] < 0;
  }
  length = dir.dot(b - a);
}

// A compound without children counts as made of boxes; one holding another compound does not.
bool madeOfBoxes(const btCollisionObject& o) {
  const btCollisionShape* shape = o.getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  return true;
}

bool PreciseRayCallback::needsCollision(btBroadphaseProxy* proxy) const {
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o == skip_) return false;
  if (solidOnly && !o->hasContactResponse()) return false;
  // This runs before the base class's group and mask test, so `accept` may be asked about objects
  // the mask would reject.
  if (accept && !accept(o)) return false;
  return ClosestRayResultCallback::needsCollision(proxy);
}

void PreciseRayCallback::cast(const btCollisionWorld& world) {
  Visitor v(*this, [](PreciseRayCallback& cb, const btCollisionObject* o) { cb.testObject(o); });
  // The broadphase is asked directly because the world's own rayTest() would run Bullet's shape
  // test on boxes too.
  const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(m_rayFromWorld, m_rayToWorld, v);
}

void PreciseRayCallback::testObject(const btCollisionObject* o) {
  // Filtering here covers direct callers as well. The proxy is dereferenced, so the object must
  // already be in a world.
  if (!needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle())) return;
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
      testShape(o, compound->getChildShape(i),
                o->getWorldTransform() * compound->getChildTransform(i));
  } else {
    testShape(o, shape, o->getWorldTransform());
  }
}

void PreciseRayCallback::testShape(const btCollisionObject* o, const btCollisionShape* shape,
                                   const btTransform& t) {
  if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
    btTransform from(btQuaternion::getIdentity(), m_rayFromWorld);
    btTransform to(btQuaternion::getIdentity(), m_rayToWorld);
    // Bullet reports hits back through this callback, so they compete with box hits for the same
    // m_closestHitFraction.
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), shape, t, *this);
    return;
  }
  btScalar fraction;
  btVector3 normal;
  if (!rayBox(*static_cast<const btBoxShape*>(shape), t, m_rayFromWorld, m_rayToWorld, fraction,
              normal) ||
      fraction >= m_closestHitFraction)
    return;
  // Equal fractions keep the earlier hit, since only a strictly smaller one gets here.
  m_closestHitFraction = fraction;
  m_collisionObject = o;
  m_hitNormalWorld = normal;
  m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
}

}  // namespace ks
