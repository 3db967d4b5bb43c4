/*
 * Steps small worlds and collects their contact events in a log, to check when events are raised
 * and which bodies they name. A touching pair gives one begin, nothing more while it stays
 * together, and one end when it parts. The log keeps growing from run to run, so later counts
 * cover the whole test.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace ks {
namespace {

using test::EventLog;

TEST(ContactEvents, LandingReportsOneBeginWithBothOwnersAndRestingAddsNone) {
  PhysicsWorld world;
  BodyId ground = world.add(test::ground(7));
  BodyId box = world.add(test::solidBox(BodyType::Dynamic, {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 8));
  EventLog log;
  // The box's underside starts 1.5 above the ground, so it lands early and spends most of the
  // steps at rest, where a repeated begin would show.
  test::run(world, 300, &log);
  ASSERT_EQ(log.count(PhysicsEventType::ContactBegin), 1);
  EXPECT_EQ(log.count(PhysicsEventType::ContactEnd), 0);
  const PhysicsEvent& e = log.all[0];
  EXPECT_EQ(e.a, ground);
  EXPECT_EQ(e.b, box);
  EXPECT_EQ(e.ownerA, 7u);
  EXPECT_EQ(e.ownerB, 8u);
  EXPECT_NEAR(e.point.y, 0.0f, 0.05f);
  EXPECT_GT(e.impulse, 0.0f);
}

TEST(ContactEvents, TwoBodiesMeetingReportEachOtherAndEndWhenApart) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  BodyId a = world.add(test::solidBox(BodyType::Dynamic, {-2, 0, 0}, {0.5f, 0.5f, 0.5f}, 11));
  BodyId b = world.add(test::solidBox(BodyType::Dynamic, {2, 0, 0}, {0.5f, 0.5f, 0.5f}, 12));
  world.setLinearVelocity(a, {3, 0, 0});
  world.setLinearVelocity(b, {-3, 0, 0});
  EventLog log;
  // The facing sides start 3 apart and close at 6 per second, so they meet after half a second.
  test::run(world, 40, &log);
  ASSERT_EQ(log.count(PhysicsEventType::ContactBegin), 1);
  EXPECT_EQ(log.all[0].ownerA, 11u);
  EXPECT_EQ(log.all[0].ownerB, 12u);
  world.setLinearVelocity(a, {-3, 0, 0});
  world.setLinearVelocity(b, {3, 0, 0});
  test::run(world, 20, &log);
  EXPECT_EQ(log.count(PhysicsEventType::ContactEnd), 1);
  EXPECT_EQ(log.count(PhysicsEventType::ContactBegin), 1);
}

TEST(ContactEvents, KinematicBodyBlocksWithoutMovingAndIsReported) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  BodyId wall = world.add(test::solidBox(BodyType::Kinematic, {0, 0, 0}, {0.2f, 2, 2}, 21));
  BodyId ball = world.add(test::solidBox(BodyType::Dynamic, {-3, 0, 0}, {0.3f, 0.3f, 0.3f}, 22));
  world.setLinearVelocity(ball, {5, 0, 0});
  EventLog log;
  test::run(world, 60, &log);
  // The wall's face is at -0.2 and the ball's half width is 0.3, so its centre should stop near
  // -0.5; the limit leaves 0.1 for overlap.
  EXPECT_LT(world.position(ball).x, -0.4f);
  EXPECT_EQ(world.position(wall).x, 0.0f);
  ASSERT_EQ(log.count(PhysicsEventType::ContactBegin), 1);
  EXPECT_EQ(log.all[0].ownerA, 21u);
  EXPECT_EQ(log.all[0].ownerB, 22u);
}

TEST(ContactEvents, RemovingABodyInContactEndsSilently) {
  PhysicsWorld world;
  world.add(test::ground(1));
  BodyId box = world.add(test::solidBox(BodyType::Dynamic, {0, 0.6f, 0}, {0.5f, 0.5f, 0.5f}, 2));
  EventLog log;
  test::run(world, 30, &log);
  ASSERT_EQ(log.count(PhysicsEventType::ContactBegin), 1);
  world.remove(box);
  test::run(world, 30, &log);
  // Checks the whole log, not just the ends, so no event of another kind can follow the removal
  // either.
  EXPECT_EQ(log.all.size(), 1u);
}

}  // namespace
}  // namespace ks
