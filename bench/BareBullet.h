#pragma once
// A bare Bullet world for the benchmarks' baselines: copies of another world's still bodies
// (static solids and zones, same shapes, poses, flags and collision filters) and one raycast
// vehicle with a car's handling, driven by fixed forces. No layer of ours runs in its step.
// `World` is Bullet's stock world, which visits every collision object several times a step
// whether it can move or not, or another world class with the same constructor.
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "vehicle/CarHandling.h"
#include "vehicle/CarRaycaster.h"

namespace ks::bench {

template <class World = btDiscreteDynamicsWorld>
class BareBulletOf {
 public:
  static constexpr float kStep = 0.02f;

  BareBulletOf() { world.setGravity(btVector3(0, -9.81f, 0)); }
  ~BareBulletOf() {
    if (vehicle) world.removeAction(vehicle.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  BareBulletOf(const BareBulletOf&) = delete;
  BareBulletOf& operator=(const BareBulletOf&) = delete;

  /// Copies every static body and zone of `from`, shapes too (ours may go while this runs).
  void copyStill(btDiscreteDynamicsWorld& from) {
    // Our world refreshes the bounds of still bodies only when they move; so does this one.
    world.setForceUpdateAllAabbs(false);
    auto& objects = from.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      if (!o->isStaticObject()) continue;
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, clone(o->getCollisionShape()));
      info.m_startWorldTransform = o->getWorldTransform();
      bodies.push_back(std::make_unique<btRigidBody>(info));
      btRigidBody* b = bodies.back().get();
      b->setCollisionFlags(o->getCollisionFlags());
      btBroadphaseProxy* p = o->getBroadphaseHandle();
      world.addRigidBody(b, p->m_collisionFilterGroup, p->m_collisionFilterMask);
    }
  }

  /// A raycast vehicle with `s`'s body and suspension at `at`, wheels cast with our exact ray
  /// test (as our car does), throttle and steering held.
  void addCar(const CarHandling& s, const Vec3& at, float throttle, float steer) {
    auto compound = std::make_unique<btCompoundShape>();
    btCollisionShape* lower = box(s.bodySize * 0.5f);
    btCollisionShape* cabin = box(s.cabinSize * 0.5f);
    compound->addChildShape(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(0, s.bodyBottom + 0.5f * s.bodySize.y - s.centerOfMassHeight, 0)),
        lower);
    compound->addChildShape(
        btTransform(
            btQuaternion::getIdentity(),
            btVector3(0, s.bodyBottom + s.bodySize.y + 0.5f * s.cabinSize.y - s.centerOfMassHeight,
                      s.cabinOffsetZ)),
        cabin);
    btVector3 inertia(0, 0, 0);
    compound->calculateLocalInertia(s.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(s.mass, nullptr, compound.get(), inertia);
    info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y + s.centerOfMassHeight, at.z));
    bodies.push_back(std::make_unique<btRigidBody>(info));
    chassis = bodies.back().get();
    shapes.push_back(std::move(compound));
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis);
    start = chassis->getWorldTransform();
    raycaster = std::make_unique<CarRaycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning t;
    t.m_suspensionStiffness = s.suspensionStiffness;
    t.m_suspensionCompression = s.dampingCompression;
    t.m_suspensionDamping = s.dampingRelaxation;
    t.m_maxSuspensionTravelCm = s.suspensionRest * 100;
    t.m_frictionSlip = s.grip;
    t.m_maxSuspensionForce = s.mass * 9.81f * 3;
    vehicle = std::make_unique<btRaycastVehicle>(t, chassis, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    float hang = s.wheelRadius + s.suspensionRest - 9.81f / (4 * s.suspensionStiffness) -
                 s.centerOfMassHeight;
    float x = 0.5f * s.track, z = 0.5f * s.wheelBase;
    btVector3 pts[4] = {{-x, hang, z}, {x, hang, z}, {-x, hang, -z}, {x, hang, -z}};
    for (int i = 0; i < 4; ++i)
      vehicle->addWheel(pts[i], {0, -1, 0}, {-1, 0, 0}, s.suspensionRest, s.wheelRadius, t, i < 2);
    world.addAction(vehicle.get());
    for (int i = 0; i < 2; ++i) {
      vehicle->setSteeringValue(steer * s.maxSteerDeg * kDegToRad, i);
      vehicle->applyEngineForce(throttle * s.maxDriveForce / 2, i);
    }
  }

  /// Puts the car back where it started, at rest.
  void restart() {
    if (!chassis) return;
    chassis->setWorldTransform(start);
    chassis->setInterpolationWorldTransform(start);
    chassis->setLinearVelocity(btVector3(0, 0, 0));
    chassis->setAngularVelocity(btVector3(0, 0, 0));
  }

  int step() { return world.stepSimulation(kStep, 0, kStep); }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};

 private:
  /// A copy of the primitives our shape builder makes, and of compounds of them.
  btCollisionShape* clone(const btCollisionShape* from) {
    std::unique_ptr<btCollisionShape> to;
    switch (from->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        to = std::make_unique<btBoxShape>(
            static_cast<const btBoxShape*>(from)->getHalfExtentsWithMargin());
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        to = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(from)->getRadius());
        break;
      case CAPSULE_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCapsuleShape*>(from);
        to = std::make_unique<btCapsuleShape>(c->getRadius(), 2 * c->getHalfHeight());
        break;
      }
      case CYLINDER_SHAPE_PROXYTYPE:
        to = std::make_unique<btCylinderShape>(
            static_cast<const btCylinderShape*>(from)->getHalfExtentsWithMargin());
        break;
      case COMPOUND_SHAPE_PROXYTYPE: {
        auto* c = static_cast<const btCompoundShape*>(from);
        auto compound = std::make_unique<btCompoundShape>(true, c->getNumChildShapes());
        for (int i = 0; i < c->getNumChildShapes(); ++i)
          compound->addChildShape(c->getChildTransform(i), clone(c->getChildShape(i)));
        to = std::move(compound);
        break;
      }
      default:
        std::fprintf(stderr, "bare Bullet: cannot copy a shape of type %d\n", from->getShapeType());
        std::exit(1);
    }
    to->setMargin(from->getMargin());
    shapes.push_back(std::move(to));
    return shapes.back().get();
  }

  btCollisionShape* box(const Vec3& h) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
    return shapes.back().get();
  }

  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* chassis = nullptr;
  btTransform start = btTransform::getIdentity();
};

using BareBullet = BareBulletOf<>;

}  // namespace ks::bench
