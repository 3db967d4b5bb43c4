/*
 * Sends fast bodies through thin zones, where a single step can carry the body from one side to
 * the other, and expects one entry and one leave in that order. A jump by setPose over such a zone
 * must report nothing.
 */
#include <gtest/gtest.h>

#include "PhysicsTestWorld.h"

namespace ks {
namespace {

struct SweepCase {
  const char* name;
  Shape shape;
  float speed;      ///< m/s along +X
  float thickness;  ///< zone thickness along X
};

// GoogleTest finds this by name and uses it to print the parameter.
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class ZoneSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ZoneSweep, FastBodyCrossingAThinZoneEntersAndLeavesOnce) {
  const SweepCase& c = GetParam();
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  // The ball at 40 m/s moves 0.8 m a step, from x -0.4 to 0.4, but touches the 0.02 m zone only
  // between 0.02 and 0.24, so no step ends in contact.
  BodyId zone = world.add(test::zoneBox({0.13f, 1, 0}, {c.thickness * 0.5f, 2, 3}, 1));
  BodyDesc d;
  d.type = BodyType::Dynamic;
  d.shape = c.shape;
  d.position = {-10, 1, 0};
  d.owner = 2;
  BodyId body = world.add(d);
  world.setLinearVelocity(body, {c.speed, 0, 0});
  test::EventLog log;
  // Enough steps for 20 m and three more: at 30 m/s a step is 0.6 m, giving 33 + 3 = 36 steps.
  test::run(world, static_cast<int>(20.0f / (c.speed * 0.02f)) + 3, &log);
  ASSERT_GT(world.position(body).x, 5.0f);
  ASSERT_EQ(log.enters(), 1);
  ASSERT_EQ(log.leaves(), 1);
  EXPECT_EQ(log.all[0].type, PhysicsEventType::ZoneEnter);
  EXPECT_EQ(log.all[0].a, zone);
  EXPECT_EQ(log.all[0].b, body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZoneSweep,
    ::testing::Values(
        SweepCase{"CarBoxAtTopSpeed", Shape::box({0.9f, 0.6f, 2.2f}), 30, 0.3f},
        SweepCase{"CarSideways", Shape::box({2.2f, 0.6f, 0.9f}), 30, 0.3f},
        SweepCase{"SmallBallFast", Shape::sphere(0.1f), 60, 0.3f},
        SweepCase{"SmallBallPaperZone", Shape::sphere(0.1f), 40, 0.02f},
        SweepCase{"CompoundCar",
                  Shape::box({0.9f, 0.3f, 2.2f})
                      .add({ShapeKind::Box, {0.8f, 0.25f, 1.0f}, 0, 0, {0, 0.55f, -0.2f}, {}}),
                  45, 0.1f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZoneSweepTeleport, TeleportingAcrossAZoneIsNotAPassage) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  world.add(test::zoneBox({0, 1, 0}, {0.15f, 2, 3}, 1));
  BodyId body = world.add(test::solidBox(BodyType::Dynamic, {-10, 1, 0}, {0.1f, 0.1f, 0.1f}, 2));
  test::EventLog log;
  test::run(world, 2, &log);
  world.setPose(body, {10, 1, 0}, {});
  test::run(world, 3, &log);
  EXPECT_TRUE(log.all.empty());
}

}  // namespace
}  // namespace ks
