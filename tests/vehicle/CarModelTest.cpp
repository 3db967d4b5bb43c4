#include <gtest/gtest.h>

#include <vector>

#include "CarTestWorld.h"

namespace ks {
namespace {

using test::CarWorld;

TEST(CarModel, SettlesOnItsWheelsAtGroundLevel) {
  for (int n = 1; n <= 4; ++n) {
    CarWorld w(n);
    w.drive({}, 3);
    SCOPED_TRACE(n);
    EXPECT_NEAR(w.car->position().y, 0.0f, 0.03f);
    EXPECT_LT(w.car->speed(), 0.2f);
    for (int i = 0; i < CarModel::kWheels; ++i) {
      WheelPose p = w.car->wheelPose(i);
      EXPECT_TRUE(p.grounded);
      EXPECT_NEAR(p.position.y, w.car->handling().wheelRadius, 0.03f);
    }
  }
}

TEST(CarModel, ThrottleDrivesForwardAndSpeedTopsOut) {
  CarWorld w;
  w.drive({1, 0, 0, 0}, 2);
  EXPECT_GT(w.car->position().z, 3.0f);
  EXPECT_NEAR(w.car->position().x, 0.0f, 0.1f);
  EXPECT_GE(w.car->driveDirection(), 1);
  w.drive({1, 0, 0, 0}, 40);
  float top = w.car->handling().topSpeedKmh;
  EXPECT_GT(w.car->speed(), top * 0.9f);
  EXPECT_LT(w.car->speed(), top * 1.02f);
  EXPECT_EQ(w.car->driveDirection(), Gearbox::kForwardGears);
}

TEST(CarModel, SteeringRightTurnsRightAndNarrowsWithSpeed) {
  CarWorld w;
  w.drive({0.5f, 0, 1, 0}, 2);
  EXPECT_GT(w.car->position().x, 0.5f);
  EXPECT_GT(w.car->rotation().yawDegrees(), 10.0f);
  float slowAngle = w.car->steerAngle();
  CarWorld fast;
  fast.drive({1, 0, 0, 0}, 12);
  fast.drive({1, 0, 1, 0}, 1);
  EXPECT_GT(slowAngle, 0.0f);
  EXPECT_LT(fast.car->steerAngle(), slowAngle * 0.6f);
}

TEST(CarModel, WritingSpeedReadsBackAtOnce) {
  CarWorld w;
  w.drive({}, 1);
  w.car->setSpeed(10);
  EXPECT_NEAR(w.car->speed(), 10.0f, 1e-3f);
  w.world.step(0.02f);
  EXPECT_NEAR(w.car->speed(), 10.0f, 0.3f);
  Vec3 v = w.world.linearVelocity(w.car->body());
  EXPECT_GT(v.z, 0.0f);
  w.car->setSpeed(0);
  EXPECT_NEAR(w.car->speed(), 0.0f, 1e-4f);
}

TEST(CarModel, BrakingToAStandstillThenPressingAgainEngagesReverseAndBacksUp) {
  CarWorld w;
  w.drive({1, 0, 0, 0}, 2);
  ASSERT_GE(w.car->driveDirection(), 1);
  w.drive({0, 1, 0, 0}, 0.5f);
  EXPECT_GT(w.car->brakeInput(), 0.9f);
  float zStop = w.car->position().z;
  w.drive({0, 1, 0, 0}, 2);  // holding the brake: it stops and stands, braking
  EXPECT_GE(w.car->driveDirection(), 1);
  EXPECT_GT(w.car->brakeInput(), 0.9f);
  w.drive({}, 0.1f);
  w.drive({0, 1, 0, 0}, 3);  // pressed afresh at rest: reverse
  EXPECT_EQ(w.car->driveDirection(), -1);
  EXPECT_LT(w.car->position().z, zStop - 1.0f);
  EXPECT_LT(w.car->forwardSpeed(), -1.0f);
  EXPECT_LE(w.car->speed(), w.car->handling().reverseTopSpeedKmh * 1.02f);
  // In reverse the brake pedal drives, so no brake is applied.
  EXPECT_EQ(w.car->brakeInput(), 0.0f);
  // The throttle now brakes, and pressed afresh at a standstill engages drive again.
  w.drive({1, 0, 0, 0}, 0.3f);
  EXPECT_GT(w.car->brakeInput(), 0.9f);
  w.drive({1, 0, 0, 0}, 2);
  EXPECT_EQ(w.car->driveDirection(), -1);
  w.drive({}, 0.1f);
  w.drive({1, 0, 0, 0}, 3);
  EXPECT_GE(w.car->driveDirection(), 1);
  EXPECT_GT(w.car->forwardSpeed(), 1.0f);
}

TEST(CarModel, BrakingThroughAStopNeverBacksAwayByItself) {
  CarWorld w;
  w.drive({1, 0, 0, 0}, 2);
  // Brake to a stop and keep the pedal down a moment: the car stands in drive.
  int steps = 0;
  while (w.car->speed() > 0.2f && ++steps < 500) w.drive({0, 1, 0, 0}, 0.02f);
  w.drive({0, 1, 0, 0}, 0.3f);
  EXPECT_GE(w.car->driveDirection(), 1);
  EXPECT_GT(w.car->forwardSpeed(), -0.2f);
  // Let go: the automatic hold keeps it where it stands, nothing rolls on.
  float zStop = w.car->position().z;
  w.drive({}, 3);
  EXPECT_NEAR(w.car->position().z, zStop, 0.05f);
  EXPECT_TRUE(w.car->holding());
  EXPECT_GE(w.car->driveDirection(), 1);
  // Pressed again at rest, the brake pedal backs the car up.
  w.drive({0, 1, 0, 0}, 1);
  EXPECT_EQ(w.car->driveDirection(), -1);
  EXPECT_LT(w.car->position().z, zStop - 0.3f);
  // Released in reverse, it stops in a few metres and is held again.
  float zRelease = w.car->position().z;
  w.drive({}, 4);
  EXPECT_GT(w.car->position().z, zRelease - 2.0f);
  EXPECT_TRUE(w.car->holding());
}

TEST(CarModel, SpeedLimitsCapTheEngineEachWay) {
  CarWorld w;
  w.car->setSpeedLimits(25, 10);
  w.drive({1, 0, 0, 0}, 10);
  EXPECT_GT(w.car->speed(), 23.0f);
  EXPECT_LT(w.car->speed(), 25.5f);
  w.drive({0, 1, 0, 0}, 3);  // brake to a stop
  w.drive({}, 0.1f);
  w.drive({0, 1, 0, 0}, 6);  // pressed again: back up at the reverse limit
  EXPECT_EQ(w.car->driveDirection(), -1);
  EXPECT_GT(w.car->speed(), 8.5f);
  EXPECT_LT(w.car->speed(), 10.5f);
  w.car->setSpeedLimits(0, 0);  // the car's own top speed again
  EXPECT_EQ(w.car->forwardTopKmh(), w.car->handling().topSpeedKmh);
}

TEST(CarModel, HandbrakeStopsTheCarWithoutEngagingReverse) {
  CarWorld w;
  w.drive({1, 0, 0, 0}, 2);
  w.drive({0, 0, 0, 1}, 4);
  EXPECT_LT(w.car->speed(), 0.5f);
  EXPECT_GE(w.car->driveDirection(), 1);
}

TEST(CarModel, CarsOfDifferentNumbersHandleDifferently) {
  float reached[4];
  for (int n = 1; n <= 4; ++n) {
    CarWorld w(n);
    w.drive({1, 0, 0, 0}, 4);
    reached[n - 1] = w.car->speed();
  }
  EXPECT_GT(reached[2], reached[0]);  // the sports car pulls harder than the hatchback
  EXPECT_NE(reached[1], reached[3]);
  EXPECT_NE(test::catalog().car(1).mass, test::catalog().car(4).mass);
  EXPECT_NE(test::catalog().car(2).grip, test::catalog().car(3).grip);
  EXPECT_EQ(test::catalog().car(9).number, 4);
  EXPECT_EQ(test::catalog().car(-1).number, 1);
}

TEST(CarModel, InputIsReadOnlyInThePhysicsStep) {
  CarWorld w;
  w.drive({}, 1);
  Vec3 before = w.car->position();
  w.car->setInput({1, 0, 0, 0});
  EXPECT_EQ(w.car->position(), before);
  EXPECT_EQ(w.car->forwardSpeed(), 0.0f * w.car->forwardSpeed());  // nothing happened yet
  w.world.step(0.02f);
  EXPECT_GT(w.car->forwardSpeed(), 0.0f);
}

TEST(CarModel, UncontrollableCarIgnoresInputAndHolds) {
  CarWorld w;
  w.car->setControllable(false);
  w.drive({1, 0, 1, 0}, 2);
  EXPECT_LT(w.car->speed(), 0.3f);
  EXPECT_NEAR(w.car->position().z, 0.0f, 0.1f);
  w.car->setEngineRunning(false);
  EXPECT_EQ(w.car->driveDirection(), 0);
}

TEST(CarModel, PlaceRespawnsAtRest) {
  CarWorld w;
  w.drive({1, 0, 0.3f, 0}, 3);
  w.car->place({10, 0, -5}, Quat::euler(0, 90, 0));
  EXPECT_EQ(w.car->speed(), 0.0f);
  w.drive({}, 1);
  EXPECT_NEAR(w.car->position().x, 10.0f, 0.05f);
  EXPECT_NEAR(w.car->rotation().yawDegrees(), 90.0f, 0.5f);
}

TEST(CarModel, WheelsOnTheirCornersAndTheCarBodyIsAZoneTarget) {
  CarWorld w;
  w.drive({}, 1);
  const CarHandling& s = w.car->handling();
  WheelPose fl = w.car->wheelLocalPose(0), rr = w.car->wheelLocalPose(3);
  EXPECT_NEAR(fl.position.x, -0.5f * s.track, 1e-4f);
  EXPECT_NEAR(fl.position.z, 0.5f * s.wheelBase, 1e-4f);
  EXPECT_NEAR(rr.position.x, 0.5f * s.track, 1e-4f);
  EXPECT_NEAR(rr.position.z, -0.5f * s.wheelBase, 1e-4f);
  EXPECT_TRUE(fl.front);
  EXPECT_FALSE(rr.front);
  // A zone lying flat on the road does not lift the wheels, and sees the car's body.
  BodyDesc z;
  z.type = BodyType::Zone;
  z.shape = Shape::box({3, 0.3f, 1});
  z.position = {0, 0.3f, 8};
  z.owner = 77;
  w.world.add(z);
  int enters = 0;
  for (int i = 0; i < 250; ++i) {
    w.car->setInput({0.4f, 0, 0, 0});
    for (const PhysicsEvent& e : w.world.step(0.02f))
      if (e.type == PhysicsEventType::ZoneEnter && e.ownerA == 77 && e.ownerB == 42) ++enters;
    for (int k = 0; k < CarModel::kWheels; ++k) EXPECT_TRUE(w.car->wheelPose(k).grounded);
  }
  EXPECT_EQ(enters, 1);
  EXPECT_GT(w.car->position().z, 12.0f);
}

TEST(CarModel, WheelPositionsAreTheCentresOfTheWheelPoses) {
  CarWorld w;
  w.car->place({3, 0, -2}, Quat::euler(0, 35, 0));
  w.drive({0.5f, 0, 0.7f, 0}, 1);  // turning, suspension working
  std::array<Vec3, CarModel::kWheels> at = w.car->wheelPositions();
  for (int i = 0; i < CarModel::kWheels; ++i) {
    Vec3 p = w.car->wheelPose(i).position;
    EXPECT_EQ(at[static_cast<std::size_t>(i)].x, p.x) << i;
    EXPECT_EQ(at[static_cast<std::size_t>(i)].y, p.y) << i;
    EXPECT_EQ(at[static_cast<std::size_t>(i)].z, p.z) << i;
  }
}

// What the wheels stand on stands in for a ray down from the car (its shadow's) only where that
// ray must find the same: one level face of one convex body under all four wheels.
TEST(CarModel, LevelGroundIsWhatARayStraightDownFinds) {
  auto slab = [](const Vec3& at, const Vec3& half, const Quat& turn = {}) {
    BodyDesc d;
    d.type = BodyType::Static;
    d.shape = Shape::box(half);
    d.position = at;
    d.rotation = turn;
    d.owner = 7;
    return d;
  };
  struct Case {
    const char* ground;
    std::vector<BodyDesc> bodies;
    bool level;
  };
  BodyDesc offsetPart = slab({0, 0, 0}, {50, 0.5f, 50});
  offsetPart.shape = Shape{};
  offsetPart.shape.add({ShapeKind::Box, {50, 0.5f, 50}, 0, 0, {0, -0.5f, 0}, {}});
  BodyDesc twoParts = offsetPart;
  twoParts.shape.add({ShapeKind::Box, {1, 0.5f, 1}, 0, 0, {20, -0.5f, 0}, {}});
  const Case cases[] = {
      {"one wide box", {slab({0, -0.5f, 0}, {50, 0.5f, 50})}, true},
      {"a box of one offset part", {offsetPart}, true},
      {"a compound of two parts", {twoParts}, false},
      {"a seam under the car",
       {slab({-25, -0.5f, 0}, {25, 0.5f, 50}), slab({25, -0.5f, 0}, {25, 0.5f, 50})},
       false},
      {"a gentle slope", {slab({0, -0.5f, 0}, {50, 0.5f, 50}, Quat::euler(2, 0, 0))}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ground);
    PhysicsWorld world;
    for (const BodyDesc& b : c.bodies) world.add(b);
    CarModel car(world, test::catalog().car(1), {0, 0.3f, 0}, {}, 42);
    for (int i = 0; i < 100; ++i) world.step(0.02f);
    const Vec3 at = car.position();
    auto ray = world.raycast(at + Vec3{0, 0.6f, 0}, at - Vec3{0, 4, 0},
                             [&](BodyId b, bool zone) { return !zone && b != car.body(); });
    ASSERT_TRUE(ray);
    auto level = car.levelGround();
    ASSERT_EQ(bool(level), c.level);
    if (!level) continue;
    EXPECT_EQ(level->body, ray->body);
    EXPECT_NEAR(level->height, ray->point.y, 1e-5f);
    // Moved since the step, the car's wheels no longer tell; the next step they do again.
    car.place(at + Vec3{0, 0, 3}, {});
    EXPECT_FALSE(car.levelGround());
    world.step(0.02f);
    EXPECT_TRUE(car.levelGround());
  }
}

}  // namespace
}  // namespace ks
