/*
 * Checks when a zone reports that a body entered or left it, and that it stays silent otherwise.
 * The fixture tests drive a floating box in and out of one zone with moveTo, or switch, move and
 * remove one of the two, while a shared log gathers the events for counting. The free tests build
 * their own worlds for sleeping, static and kinematic bodies and for repeatability.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace ks {
namespace {

using test::EventLog;

constexpr std::uint64_t kZoneOwner = 100;
constexpr std::uint64_t kCarOwner = 200;

/// A 2 m zone at the origin and a floating box that the test moves by velocity.
class ZoneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without gravity the mover keeps the zone's height, so a velocity along x carries it straight
    // through.
    world.setGravity({0, 0, 0});
    zone = world.add(test::zoneBox({0, 1, 0}, {1, 1, 1}, kZoneOwner));
    BodyDesc b = test::solidBox(BodyType::Dynamic, {-5, 1, 0}, {0.4f, 0.4f, 0.4f}, kCarOwner);
    // Keeps the mover simulated while it stands still between moves.
    b.alwaysAwake = true;
    mover = world.add(b);
  }
  /// Drives the mover to x at 5 m/s and stops it there.
  void moveTo(float x) {
    // A step covers 0.1 m, as wide as the stop window of 0.05 to either side. The cap of 400
    // steps, 40 m of travel, ends the loop if the target is never reached.
    for (int i = 0; i < 400; ++i) {
      float dx = x - world.position(mover).x;
      if (std::abs(dx) < 0.05f) break;
      world.setLinearVelocity(mover, {dx > 0 ? 5.0f : -5.0f, 0, 0});
      log.take(world.step(0.02f));
    }
    world.setLinearVelocity(mover, {0, 0, 0});
    // A few steps at rest let events from the last movement reach the log.
    test::run(world, 3, &log);
  }

  PhysicsWorld world;
  BodyId zone, mover;
  EventLog log;
};

TEST_F(ZoneFixture, InOutAndInAgainCountsTwoEntries) {
  // The zone reaches x 1 and the box extends 0.4 from its centre, so they overlap within 1.4 of
  // the origin: 0 is well inside and 5 well outside.
  moveTo(0);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 0);
  moveTo(5);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 1);
  moveTo(0);
  EXPECT_EQ(log.enters(), 2);
  EXPECT_EQ(log.leaves(), 1);
}

TEST_F(ZoneFixture, EventsNameTheZoneAndTheBodyWithTheirOwners) {
  moveTo(0);
  moveTo(5);
  // Exactly two, so nothing else was reported; it also guards the indexing below.
  ASSERT_EQ(log.all.size(), 2u);
  for (const PhysicsEvent& e : log.all) {
    EXPECT_EQ(e.a, zone);
    EXPECT_EQ(e.b, mover);
    EXPECT_EQ(e.ownerA, kZoneOwner);
    EXPECT_EQ(e.ownerB, kCarOwner);
  }
  EXPECT_EQ(log.all[0].type, PhysicsEventType::ZoneEnter);
  EXPECT_EQ(log.all[1].type, PhysicsEventType::ZoneLeave);
}

TEST_F(ZoneFixture, ZoneHasNoContactResponse) {
  world.setLinearVelocity(mover, {5, 0, 0});
  test::run(world, 100, &log);  // 10 m: straight through
  EXPECT_GT(world.position(mover).x, 4.5f);
  // An unchanged speed shows that the zone neither pushed nor slowed the box.
  EXPECT_NEAR(world.linearVelocity(mover).x, 5.0f, 1e-3f);
  EXPECT_EQ(log.count(PhysicsEventType::ContactBegin), 0);
}

TEST_F(ZoneFixture, DisabledWhileOverlappingStaysSilentAndCannotBeEnteredAgain) {
  moveTo(0);
  ASSERT_EQ(log.enters(), 1);
  world.setEnabled(zone, false);
  // These moves would give two leaves and an entry if the zone were on.
  moveTo(5);
  moveTo(0);
  moveTo(5);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 0);
  EXPECT_FALSE(world.enabled(zone));
}

TEST_F(ZoneFixture, ReenabledWhileOverlappingEntersAgainWithoutASpuriousLeave) {
  moveTo(0);
  // Switching off drops the overlap without an event, so switching on again counts as a second
  // entry.
  world.setEnabled(zone, false);
  test::run(world, 5, &log);
  world.setEnabled(zone, true);
  test::run(world, 5, &log);
  EXPECT_EQ(log.enters(), 2);
  EXPECT_EQ(log.leaves(), 0);
}

TEST_F(ZoneFixture, DisablingTheBodyInsideProducesNoLeave) {
  moveTo(0);
  world.setEnabled(mover, false);
  test::run(world, 10, &log);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 0);
}

TEST_F(ZoneFixture, RemovedZoneNeverFiresAndLeavesNoBulletObject) {
  moveTo(0);
  int before = world.bulletObjectCount();
  world.remove(zone);
  EXPECT_FALSE(world.valid(zone));
  // One fewer object in Bullet shows the zone's own object was taken out, not merely ignored.
  EXPECT_EQ(world.bulletObjectCount(), before - 1);
  moveTo(5);
  moveTo(0);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 0);
  // Calls on the stale handle are harmless.
  world.setEnabled(zone, true);
  world.setPose(zone, {0, 1, 0}, {});
  test::run(world, 5, &log);
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(world.bulletObjectCount(), before - 1);
}

TEST_F(ZoneFixture, ReusedSlotGetsAFreshHandle) {
  world.remove(zone);
  BodyId other = world.add(test::zoneBox({0, 1, 0}, {1, 1, 1}, 300));
  // The slot index is used again, yet the handles differ, so an old handle is not mistaken for the
  // new body.
  EXPECT_EQ(other.index, zone.index);
  EXPECT_NE(other, zone);
  EXPECT_FALSE(world.valid(zone));
  moveTo(0);
  ASSERT_EQ(log.enters(), 1);
  EXPECT_EQ(log.all[0].a, other);
  EXPECT_EQ(log.all[0].ownerA, 300u);
}

TEST_F(ZoneFixture, ZoneMovedOntoTheBodyIsEntered) {
  // Here the zone moves and the box stands still; that too must bring an event.
  world.setPose(zone, {-5, 1, 0}, {});
  test::run(world, 3, &log);
  EXPECT_EQ(log.enters(), 1);
  world.setPose(zone, {20, 1, 0}, {});
  test::run(world, 3, &log);
  EXPECT_EQ(log.leaves(), 1);
}

TEST(ZoneEvents, BodyFallingAsleepInsideAZoneStaysInside) {
  PhysicsWorld world;
  world.add(test::ground());
  BodyId zone = world.add(test::zoneBox({0, 0.5f, 0}, {1, 0.5f, 1}, 5));
  // Falls from 1.5 and rests with its centre at 0.25, inside the zone's height of 0 to 1.
  world.add(test::solidBox(BodyType::Dynamic, {0, 1.5f, 0}, {0.25f, 0.25f, 0.25f}, 6));
  EventLog log;
  test::run(world, 600, &log);  // long enough for the box to fall asleep
  EXPECT_EQ(log.enters(), 1);
  EXPECT_EQ(log.leaves(), 0);
  // A zone moved onto a sleeping body still sees it.
  world.setPose(zone, {10, 0.5f, 0}, {});
  test::run(world, 2, &log);
  EXPECT_EQ(log.leaves(), 1);
  world.setPose(zone, {0, 0.5f, 0}, {});
  test::run(world, 2, &log);
  EXPECT_EQ(log.enters(), 2);
}

TEST(ZoneEvents, ZonesIgnoreStaticBodiesAndOtherZones) {
  PhysicsWorld world;
  world.add(test::zoneBox({0, 0, 0}, {1, 1, 1}, 1));
  world.add(test::zoneBox({0.5f, 0, 0}, {1, 1, 1}, 2));
  world.add(test::solidBox(BodyType::Static, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 3));
  EventLog log;
  test::run(world, 10, &log);
  EXPECT_TRUE(log.all.empty());
}

TEST(ZoneEvents, KinematicBodiesEnterZones) {
  PhysicsWorld world;
  BodyId zone = world.add(test::zoneBox({0, 0, 0}, {1, 1, 1}, 1));
  BodyId k = world.add(test::solidBox(BodyType::Kinematic, {5, 0, 0}, {0.5f, 0.5f, 0.5f}, 2));
  EventLog log;
  test::run(world, 2, &log);
  world.setPose(k, {0, 0, 0}, {});
  test::run(world, 2, &log);
  ASSERT_EQ(log.enters(), 1);
  EXPECT_EQ(log.all[0].a, zone);
  EXPECT_EQ(log.all[0].b, k);
}

TEST(ZoneEvents, TwoIdenticalWorldsReportTheSameEventsInTheSameOrder) {
  // Zones stand 1 m apart with half width 0.6, so neighbours overlap by 0.2 and a box can be in
  // several at once; that makes the order of events worth comparing.
  auto build = [](PhysicsWorld& w) {
    w.add(test::ground());
    for (int i = 0; i < 6; ++i)
      w.add(test::zoneBox({static_cast<float>(i % 3) - 1, 0.5f, static_cast<float>(i / 3)},
                          {0.6f, 0.5f, 0.6f}, 10 + i));
    for (int i = 0; i < 5; ++i)
      w.add(test::solidBox(BodyType::Dynamic, {0.3f * i - 0.6f, 2.0f + i, 0.5f}, {0.2f, 0.2f, 0.2f},
                           50 + i));
  };
  PhysicsWorld a, b;
  build(a);
  build(b);
  EventLog la, lb;
  test::run(a, 200, &la);
  test::run(b, 200, &lb);
  ASSERT_EQ(la.all.size(), lb.all.size());
  ASSERT_FALSE(la.all.empty());
  for (std::size_t i = 0; i < la.all.size(); ++i) {
    EXPECT_EQ(la.all[i].type, lb.all[i].type);
    EXPECT_EQ(la.all[i].ownerA, lb.all[i].ownerA);
    EXPECT_EQ(la.all[i].ownerB, lb.all[i].ownerB);
  }
}

}  // namespace
}  // namespace ks
