/*
 * Casts one wheel ray for Bullet's vehicle. castRay sets up the query's filters, the virtual cast
 * runs it, so a subclass can replace the search alone, and castRay then turns the hit into
 * Bullet's result.
 */
#include "vehicle/CarRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "physics/CollisionGroups.h"
#include "physics/PreciseRayCallback.h"

namespace ks {

void* CarRaycaster::castRay(const btVector3& from, const btVector3& to,
                            btVehicleRaycasterResult& result) {
  PreciseRayCallback ray(from, to, chassis_);
  ray.solidOnly = true;
  ray.m_collisionFilterGroup = collision::kQuery;
  ray.m_collisionFilterMask = collision::kSolidBodies;
  cast(ray);
  if (!ray.hasHit()) return nullptr;
  const btRigidBody* body = btRigidBody::upcast(ray.m_collisionObject);
  // A hit that is no rigid body counts as no ground, and result stays unwritten.
  if (!body) return nullptr;
  result.m_hitPointInWorld = ray.m_hitPointWorld;
  result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
  result.m_distFraction = ray.m_closestHitFraction;
  return const_cast<btRigidBody*>(body);
}

void CarRaycaster::cast(PreciseRayCallback& ray) { ray.cast(world_); }

}  // namespace ks
