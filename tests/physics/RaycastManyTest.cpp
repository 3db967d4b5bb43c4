// Many segments in one query give what a filtered ray cast per segment gives.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsTestWorld.h"
#include "physics/PhysicsWorld.h"

namespace ks {
namespace {

TEST(RaycastMany, AgreesWithOneFilteredCastPerSegment) {
  PhysicsWorld world;
  world.add(test::ground());
  BodyId wall = world.add(test::solidBox(BodyType::Static, {0, 1, 5}, {2, 1, 0.2f}, 2));
  BodyId skin = world.add(test::zoneBox({3, 1, 2}, {0.5f, 1, 0.5f}, 3));
  world.add(test::zoneBox({-3, 1, 2}, {0.5f, 1, 0.5f}, 4));  // a zone the filter leaves out
  BodyDesc ball = test::solidBox(BodyType::Static, {0, 1, -4}, {1, 1, 1}, 5);
  ball.shape = Shape::sphere(0.6f);
  world.add(ball);
  BodyId ignored = world.add(test::solidBox(BodyType::Static, {0, 1, 2}, {0.3f, 1, 0.3f}, 6));
  world.step(0.02f);
  auto accept = [&](BodyId b, bool zone) { return b != ignored && (!zone || b == skin); };
  const std::vector<PhysicsWorld::Segment> segments = {
      {{0, 1, 0}, {0, 1, 8}},        // through the left-out post to the wall
      {{1, 1, 0}, {4, 1, 3}},        // into the accepted zone
      {{-1, 1, 0}, {-4, 1, 3}},      // through the left-out zone: nothing
      {{0, 1, 0}, {0, 1, -8}},       // the sphere
      {{0, 1.5f, 0}, {0, 1.5f, 3}},  // short of everything
      {{5, 1, 5}, {-5, 1, 5}},       // starts beside the wall, runs along inside it
  };
  std::vector<float> fractions(segments.size());
  world.raycastMany(segments, accept, fractions);
  for (size_t i = 0; i < segments.size(); ++i) {
    SCOPED_TRACE(i);
    auto one = world.raycast(segments[i].from, segments[i].to, accept);
    if (one)
      EXPECT_NEAR(fractions[i], one->fraction, 1e-4f);
    else
      EXPECT_FLOAT_EQ(fractions[i], 1.0f);
  }
  EXPECT_NEAR(fractions[0], 4.8f / 8, 1e-3f);  // the wall, past the post
  EXPECT_LT(fractions[1], 1.0f);
  EXPECT_FLOAT_EQ(fractions[2], 1.0f);
  EXPECT_FLOAT_EQ(fractions[4], 1.0f);
  (void)wall;
}

}  // namespace
}  // namespace ks
