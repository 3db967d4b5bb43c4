// The car package's parking aids: corner sensors in a real physics world, the beep rhythm, the
// reversing path and the replay camera's cuts.
#include <gtest/gtest.h>

#include <cmath>

#include "CarTestWorld.h"
#include "vehicle/ParkingSensors.h"
#include "vehicle/ReversePath.h"
#include "vehicle/ViewRigs.h"

namespace ks {
namespace {

using test::CarWorld;

/// A box of `size` standing on the ground at `at` (x, z), solid or a zone.
BodyId addBlock(PhysicsWorld& w, Vec3 at, Vec3 size, BodyType type = BodyType::Static,
                std::uint64_t owner = 7) {
  BodyDesc d;
  d.type = type;
  d.shape = Shape::box(size * 0.5f);
  d.position = {at.x, 0.5f * size.y, at.z};
  d.owner = owner;
  return w.add(d);
}

struct SensorRig {
  CarWorld cw;
  ParkingSensors sensors;
  SensorRig() { cw.world.step(0.02f); }
  SensorReadings read(const ParkingSensors::Obstacle& counts = [](BodyId, bool zone) {
    return !zone;
  }) {
    return sensors.read(cw.world, *cw.car, counts);
  }
  float halfLength() const { return 0.5f * cw.car->handling().length(); }
  float halfWidth() const { return 0.5f * cw.car->handling().width(); }
};

TEST(ParkingSensors, GapsToAWallAheadAndBehind) {
  // A wall across the car's path at several gaps: the front corners read the gap, the rear
  // corners see nothing; the same wall behind the car reads at the rear only.
  for (float gap : {0.05f, 0.4f, 1.0f, 1.7f}) {
    SCOPED_TRACE(gap);
    SensorRig rig;
    const float z = rig.halfLength() + gap + 0.1f;  // the wall is 0.2 m thick
    BodyId wall = addBlock(rig.cw.world, {0, 0, z}, {6, 2, 0.2f});
    SensorReadings r = rig.read();
    EXPECT_NEAR(r.at(SensorCorner::FrontLeft), gap, 0.03f);
    EXPECT_NEAR(r.at(SensorCorner::FrontRight), gap, 0.03f);
    EXPECT_FLOAT_EQ(r.rear(), rig.sensors.range);
    rig.cw.world.remove(wall);
    addBlock(rig.cw.world, {0, 0, -z}, {6, 2, 0.2f});
    r = rig.read();
    EXPECT_NEAR(r.rear(), gap, 0.03f);
    EXPECT_FLOAT_EQ(r.front(), rig.sensors.range);
    // A reading of one end leaves the other's corners clear.
    auto solid = [](BodyId, bool zone) { return !zone; };
    EXPECT_NEAR(rig.sensors.read(rig.cw.world, *rig.cw.car, solid, kRearEnd).rear(), gap, 0.03f);
    EXPECT_FLOAT_EQ(rig.sensors.read(rig.cw.world, *rig.cw.car, solid, kFrontEnd).rear(),
                    rig.sensors.range);
  }
}

TEST(ParkingSensors, APostBesideOneCornerIsSeenByThatCornerOnly) {
  SensorRig rig;
  // A thin post a little ahead of and beside the front right corner (+X is the car's right).
  addBlock(rig.cw.world, {rig.halfWidth() + 0.45f, 0, rig.halfLength() + 0.2f}, {0.1f, 1.5f, 0.1f});
  SensorReadings r = rig.read();
  EXPECT_LT(r.at(SensorCorner::FrontRight), 0.8f);
  EXPECT_FLOAT_EQ(r.at(SensorCorner::FrontLeft), rig.sensors.range);
  EXPECT_FLOAT_EQ(r.rear(), rig.sensors.range);
}

TEST(ParkingSensors, ZonesCountOnlyWhenTheFilterSaysSoAndTheCarNever) {
  SensorRig rig;
  BodyId zone =
      addBlock(rig.cw.world, {0, 0, rig.halfLength() + 0.6f}, {4, 2, 0.2f}, BodyType::Zone, 9);
  rig.cw.world.step(0.02f);
  EXPECT_FLOAT_EQ(rig.read().front(), rig.sensors.range);  // a checkpoint is no obstacle
  SensorReadings skin = rig.read([&](BodyId b, bool isZone) { return !isZone || b == zone; });
  EXPECT_NEAR(skin.front(), 0.5f, 0.03f);  // a failure skin is
  // Even a filter that takes everything never reports the car's own body.
  BodyId own = rig.cw.car->body();
  bool ownOffered = false;
  rig.read([&](BodyId b, bool) {
    ownOffered |= b == own;
    return true;
  });
  EXPECT_FALSE(ownOffered);
}

TEST(SensorBeeps, RhythmQuickensAsTheGapClosesAndTurnsContinuous) {
  SensorBeeps beeps;
  EXPECT_LT(beeps.interval(beeps.quiet), 0);  // silent at and beyond the quiet distance
  EXPECT_LT(beeps.interval(5), 0);
  EXPECT_EQ(beeps.interval(0.29f), 0);  // one tone below 0.3 m
  EXPECT_EQ(beeps.interval(0), 0);
  float last = beeps.interval(1.49f);
  EXPECT_NEAR(last, beeps.slowest, 0.02f);
  for (float gap : {1.2f, 0.9f, 0.6f, 0.31f}) {
    const float now = beeps.interval(gap);
    EXPECT_GT(now, 0) << gap;
    EXPECT_LT(now, last) << gap;
    last = now;
  }
  EXPECT_NEAR(last, beeps.fastest, 0.02f);
}

TEST(SensorBeeps, ClockBeepsAtTheIntervalAndCutsAWaitShortWhenItSpeedsUp) {
  BeepClock clock;
  auto count = [&](float seconds, float interval) {
    int n = 0;
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i)
      n += clock.advance(1.0f / 60, interval);
    return n;
  };
  EXPECT_EQ(count(2.0f, 0.5f), 4);  // the first at once, then every half second
  EXPECT_EQ(count(1.0f, -1), 0);    // silence
  EXPECT_EQ(count(1.0f, 0), 0);     // the continuous tone is not a beep
  // Mid-wait of a slow rhythm, a fast one starts within its own interval, not the old one.
  clock.reset();
  count(0.1f, 1.0f);
  EXPECT_EQ(count(0.2f, 0.15f), 1);
}

TEST(ReversePath, StartsAtTheBumperTheCarsWidthApartAndBendsWithTheSteering) {
  const CarHandling& car = test::catalog().car(1);
  struct Case {
    float steer;
    int side;  // where the far end lies: -1 left, 0 straight back, +1 right
  };
  for (Case c : {Case{0, 0}, Case{25, 1}, Case{-25, -1}, Case{36, 1}}) {
    SCOPED_TRACE(c.steer);
    GuidePath p = reversePath(car, c.steer, 3.0f, 0.25f);
    ASSERT_EQ(p.left.size(), 13u);
    ASSERT_EQ(p.right.size(), 13u);
    EXPECT_NEAR(p.left[0].z, -0.5f * car.length(), 1e-4f);
    EXPECT_NEAR(p.right[0].x - p.left[0].x, car.width(), 1e-4f);
    // The lines keep the car's width all along.
    EXPECT_NEAR(length(p.right.back() - p.left.back()), car.width(), 1e-3f);
    const float endX = 0.5f * (p.left.back().x + p.right.back().x);
    if (c.side == 0)
      EXPECT_NEAR(endX, 0, 1e-4f);
    else
      EXPECT_GT(endX * float(c.side), 0.3f);
    ASSERT_EQ(p.marks.size(), 3u);
    EXPECT_FLOAT_EQ(p.marks[0].distance, 0.5f);
    EXPECT_FLOAT_EQ(p.marks[2].distance, 2.0f);
    EXPECT_LT(p.marks[1].left.z, p.marks[0].left.z);  // further back
  }
  // Straight back, a mark stands exactly its distance behind the bumper.
  GuidePath straight = reversePath(car, 0);
  EXPECT_NEAR(straight.marks[1].left.z, -0.5f * car.length() - 1.0f, 1e-3f);
  // More lock bends harder.
  EXPECT_GT(reversePath(car, 30).left.back().x, reversePath(car, 10).left.back().x);
}

TEST(CinematicRig, HoldsItsSpotThenCutsAheadAndKeepsTheCarFramed) {
  CinematicRig rig;
  const Vec3 v{0, 0, 5};  // along +Z at 5 m/s
  rig.update({0, 0, 0}, Quat{}, v);
  EXPECT_EQ(rig.cuts(), 1);
  const Vec3 first = rig.pose().position;
  EXPECT_GT(first.z, 0);  // ahead of the car
  float fovNear = 0;
  for (float z = 0.5f; z < 30; z += 0.5f) {
    rig.update({0, 0, z}, Quat{}, v);
    // It always looks at the car.
    Vec3 look = rig.pose().rotation.forward();
    Vec3 toCar = normalize(Vec3{0, 0.7f, z} - rig.pose().position);
    EXPECT_GT(dot(look, toCar), 0.999f) << z;
    if (z == 8.0f) fovNear = rig.fovY();
  }
  EXPECT_GE(rig.cuts(), 2);
  EXPECT_NE(rig.pose().position.z, first.z);
  EXPECT_GT(fovNear, 0);
}

TEST(ViewRigs, CockpitSitsInTheCabinAndOrbitCirclesAtItsDistance) {
  const CarHandling& car = test::catalog().car(2);
  const Quat facing = Quat::axisAngle({0, 1, 0}, 90);  // facing +X
  CameraPose c = cockpitPose(car, {10, 0, 0}, facing);
  EXPECT_GT(c.position.y, car.bodyBottom + car.bodySize.y);
  EXPECT_LT(c.position.y, car.height());
  EXPECT_NEAR(c.position.x, 10, 0.5f * car.length());
  EXPECT_GT(dot(c.rotation.forward(), {1, 0, 0}), 0.95f);  // looking where the car faces

  OrbitRig orbit;
  CameraPose behind = orbit.pose({0, 0, 0}, facing);
  EXPECT_LT(behind.position.x, 0);  // starts behind the car
  EXPECT_NEAR(length(behind.position - Vec3{0, 1, 0}), orbit.distance, 1e-3f);
  orbit.turn(90, 0, 2);  // half a turn round
  EXPECT_GT(orbit.pose({0, 0, 0}, facing).position.x, 0);
  orbit.turn(0, 1000, 1);
  EXPECT_FLOAT_EQ(orbit.pitchDeg, orbit.maxPitch);
}

}  // namespace
}  // namespace ks
