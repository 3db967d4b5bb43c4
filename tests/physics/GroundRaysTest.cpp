// A car's wheel rays, cast against the bodies kept near them, meet exactly what the same rays
// cast over the whole world meet: the same body, fraction, point and normal to the bit, through
// seams where two bodies are hit at once, slopes, compounds, a round shape, zones, moving bodies,
// and every change of the world's layout while the kept bodies are in use.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "physics/CollisionGroups.h"
#include "physics/PhysicsWorld.h"
#include "physics/PreciseRayCallback.h"

namespace ks {
namespace {

/// A wheel's ray as the car sets it up: solid bodies only, never its own chassis.
PreciseRayCallback wheelRay(const btVector3& from, const btVector3& to, const btRigidBody* skip) {
  PreciseRayCallback ray(from, to, skip);
  ray.solidOnly = true;
  ray.m_collisionFilterGroup = collision::kQuery;
  ray.m_collisionFilterMask = collision::kSolidBodies;
  return ray;
}

bool same(const btVector3& a, const btVector3& b) {
  for (int i = 0; i < 3; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

struct Ground {
  PhysicsWorld world;
  BodyId chassis, seamA, seamB, plate, kerb, post, rolling, lift;
  PhysicsWorld::GroundCache cache;
  int hits = 0;  // rays that met something, over the whole test

  Ground() {
    world.add(test::ground());
    // Two slabs with one top height overlapping over half a metre: rays there meet both at
    // the same fraction.
    seamA = world.add(test::solidBox(BodyType::Static, {3, 0.1f, 0}, {1, 0.1f, 1}, 2));
    seamB = world.add(test::solidBox(BodyType::Static, {4.5f, 0.1f, 0}, {1, 0.1f, 1}, 3));
    // A kinematic plate level with the first slab where they overlap: a moving body and a
    // still one met at the same fraction.
    plate = world.add(test::solidBox(BodyType::Kinematic, {3, 0.1f, 1.2f}, {0.5f, 0.1f, 0.5f}, 12));
    BodyDesc ramp = test::solidBox(BodyType::Static, {-4, 0.2f, 0}, {1.5f, 0.3f, 1.5f}, 4);
    ramp.rotation = Quat::axisAngle({0, 0, 1}, 12.0f);
    world.add(ramp);
    BodyDesc kerbDesc = test::solidBox(BodyType::Static, {0, 0.1f, 4}, {2, 0.1f, 0.3f}, 5);
    kerbDesc.shape.add({ShapeKind::Box, {0.3f, 0.2f, 0.3f}, 0.5f, 1, {1.5f, 0.1f, 0}, {}});
    kerb = world.add(kerbDesc);
    BodyDesc postDesc;
    postDesc.shape = Shape::cylinder(0.4f, 1.0f);
    postDesc.position = {0, 0.5f, -4};
    postDesc.owner = 6;
    post = world.add(postDesc);
    world.add(test::zoneBox({0, 0.3f, 0}, {1, 0.3f, 1}, 7));
    rolling = world.add(test::solidBox(BodyType::Dynamic, {-2, 0.5f, -2}, {0.5f, 0.5f, 0.5f}, 8));
    lift = world.add(test::solidBox(BodyType::Kinematic, {2, 0.4f, -2}, {0.6f, 0.1f, 0.6f}, 9));
    chassis = world.add(test::solidBox(BodyType::Dynamic, {0, 3, 0}, {1, 0.3f, 2}, 10));
    world.setKinematic(chassis, true);  // hangs over the rays, which pass through it
    test::run(world, 4);
  }

  /// A field of short downward rays round `centre` (some slanted, as on a rolling car), each
  /// cast both ways and compared.
  void compare(const Vec3& centre, const std::string& when) {
    const btRigidBody* skip = world.rigidBody(chassis);
    for (float dx = -2.5f; dx <= 2.5f; dx += 0.125f)
      for (float dz = -2.5f; dz <= 2.5f; dz += 0.25f)
        for (float tilt : {0.0f, 0.15f}) {
          const btVector3 from(centre.x + dx, 1.2f, centre.z + dz);
          const btVector3 to = from + btVector3(tilt, -1.8f, -0.5f * tilt);
          PreciseRayCallback whole = wheelRay(from, to, skip), near = wheelRay(from, to, skip);
          whole.cast(world.bullet());
          world.castNear(near, cache);
          const std::string at = when + " at " + std::to_string(from.x()) + ", " +
                                 std::to_string(from.z()) + " tilt " + std::to_string(tilt);
          ASSERT_EQ(near.hasHit(), whole.hasHit()) << at;
          if (!whole.hasHit()) continue;
          ++hits;
          ASSERT_EQ(near.m_collisionObject, whole.m_collisionObject) << at;
          ASSERT_EQ(std::bit_cast<std::uint32_t>(near.m_closestHitFraction),
                    std::bit_cast<std::uint32_t>(whole.m_closestHitFraction))
              << at;
          ASSERT_TRUE(same(near.m_hitNormalWorld, whole.m_hitNormalWorld)) << at;
          ASSERT_TRUE(same(near.m_hitPointWorld, whole.m_hitPointWorld)) << at;
        }
  }
};

TEST(GroundRays, MeetWhatTheWholeWorldRaysMeetThroughEveryChange) {
  Ground g;
  // Across the seams, the slope, the kerb, the post and the moving bodies, the region kept
  // following the rays from one side of the world to the other.
  for (const Vec3& centre : {Vec3{3.5f, 0, 0}, Vec3{-4, 0, 0}, Vec3{0, 0, 4}, Vec3{0, 0, -4},
                             Vec3{0, 0, -2}, Vec3{60, 0, 60}, Vec3{3.5f, 0, 0}})
    g.compare(centre, "as built");

  // Bodies in motion: the loose box knocked across the field, the lift moved each step.
  g.world.setLinearVelocity(g.rolling, {6, 0, 2});
  for (int i = 0; i < 30; ++i) {
    g.world.moveKinematic(g.lift, {2 - 0.05f * static_cast<float>(i), 0.4f, -2}, {});
    test::run(g.world, 1);
    g.compare({0, 0, -2}, "moving, step " + std::to_string(i));
  }

  // The loose box comes to rest and sleeps: it joins the tree of still bodies, which is built
  // again and may now hand over the two slabs of the seam in the other order.
  g.compare({3.5f, 0, 0}, "before the box sleeps");
  test::run(g.world, 300);
  g.compare({3.5f, 0, 0}, "the box asleep");

  // The layout changing while the kept bodies are in use: a slab placed elsewhere, one
  // switched off and on, the kerb removed and a box added where it was.
  g.world.setPose(g.seamB, {3.2f, 0.15f, 0.5f}, Quat::axisAngle({0, 1, 0}, 30.0f));
  g.compare({3.5f, 0, 0}, "slab placed");
  g.world.setEnabled(g.seamA, false);
  g.compare({3.5f, 0, 0}, "slab off");
  g.world.setEnabled(g.seamA, true);
  g.compare({3.5f, 0, 0}, "slab on");
  g.world.remove(g.kerb);
  g.compare({0, 0, 4}, "kerb removed");
  g.world.add(test::solidBox(BodyType::Static, {0.5f, 0.3f, 4}, {1, 0.3f, 1}, 11));
  g.compare({0, 0, 4}, "box added");
  test::run(g.world, 3);  // the new bodies settle into the still tree
  g.compare({0, 0, 4}, "settled");
  g.world.setEnabled(g.post, false);
  g.compare({0, 0, -4}, "post off");
  EXPECT_GT(g.hits, 10000);
}

}  // namespace
}  // namespace ks
