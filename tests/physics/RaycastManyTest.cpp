// Many segments in one query give what a filtered ray cast per segment gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  std::vector<PhysicsWorld::Segment> all = segments;
  // A box turned on the ground and a fan of rays from beside it, as a car's corner casts them:
  // rays that pass by its corners cross its bounding box but must miss the box itself.
  BodyDesc turned = test::solidBox(BodyType::Static, {-3, 1, -3}, {1.2f, 1, 0.4f}, 7);
  turned.rotation = Quat::euler(0, 35, 0);
  world.add(turned);
  world.step(0.02f);
  for (int deg = 0; deg < 360; deg += 9) {
    const float a = float(deg) * kDegToRad;
    all.push_back({{-1.5f, 1, -1.2f}, {-1.5f + 3 * std::sin(a), 1, -1.2f + 3 * std::cos(a)}});
  }
  std::vector<float> fractions(all.size());
  for (size_t group : {size_t(0), size_t(1), size_t(4), size_t(6)}) {
    SCOPED_TRACE(group);
    world.raycastMany(all, accept, fractions, group);
    int hitTurned = 0;
    for (size_t i = 0; i < all.size(); ++i) {
      SCOPED_TRACE(i);
      auto one = world.raycast(all[i].from, all[i].to, accept);
      if (one)
        EXPECT_NEAR(fractions[i], one->fraction, 1e-4f);
      else
        EXPECT_FLOAT_EQ(fractions[i], 1.0f);
      hitTurned += i >= segments.size() && one;
    }
    EXPECT_GT(hitTurned, 3);  // the fan does meet the turned box
  }
  EXPECT_NEAR(fractions[0], 4.8f / 8, 1e-3f);  // the wall, past the post
  EXPECT_LT(fractions[1], 1.0f);
  EXPECT_FLOAT_EQ(fractions[2], 1.0f);
  EXPECT_FLOAT_EQ(fractions[4], 1.0f);
  (void)wall;
}

// A caller that keeps a NearCache gets what a fresh query gets, while still bodies come, go,
// move and switch, moving bodies drive through, and its filter changes its mind.
TEST(RaycastMany, AKeptCacheFollowsTheWorld) {
  PhysicsWorld world;
  world.add(test::ground());
  BodyId wall = world.add(test::solidBox(BodyType::Static, {0, 1, 3}, {2, 1, 0.2f}, 2));
  BodyId skin = world.add(test::zoneBox({2, 1, 1}, {0.5f, 1, 0.5f}, 3));
  BodyId cart = world.add(test::solidBox(BodyType::Dynamic, {-2, 1.2f, 1}, {0.4f, 0.2f, 0.4f}, 4));
  world.step(0.02f);
  std::vector<PhysicsWorld::Segment> fan;  // a fan of rays from one point, as a sensor casts
  for (int deg = -60; deg <= 60; deg += 20) {
    const float a = float(deg) * kDegToRad;
    fan.push_back({{0, 1, 0}, {4 * std::sin(a), 1, 4 * std::cos(a)}});
  }
  bool skinCounts = true;
  auto accept = [&](BodyId b, bool zone) { return !zone || (b == skin && skinCounts); };
  PhysicsWorld::NearCache cache;
  std::vector<float> kept(fan.size()), fresh(fan.size());
  auto agree = [&](const char* what) {
    SCOPED_TRACE(what);
    world.raycastMany(fan, accept, kept, fan.size(), &cache);
    world.raycastMany(fan, accept, fresh, fan.size());
    for (size_t i = 0; i < fan.size(); ++i) EXPECT_FLOAT_EQ(kept[i], fresh[i]) << i;
    return kept;
  };
  const std::vector<float> first = agree("as built");
  EXPECT_LT(*std::min_element(first.begin(), first.end()), 0.5f);
  skinCounts = false;
  agree("the filter leaves the zone out");
  skinCounts = true;
  BodyId post = world.add(test::solidBox(BodyType::Static, {0, 1, 1}, {0.1f, 1, 0.1f}, 5));
  EXPECT_LT(agree("a post added in the way")[3], first[3]);
  world.setPose(wall, {0, 1, 2}, Quat{});
  agree("the wall placed nearer");
  world.setEnabled(post, false);
  agree("the post switched off");
  world.remove(post);
  agree("the post gone");
  world.setPose(cart, {0, 1.2f, 2}, Quat{});
  world.step(0.02f);
  agree("a moving body driven into the fan");
  // Segments that leave the region the cache gathered for.
  for (auto& s : fan) s = {s.from + Vec3{0, 0, 5}, s.to + Vec3{0, 0, 5}};
  agree("the fan somewhere else");
  PhysicsWorld other;
  other.add(test::ground());
  std::vector<float> elsewhere(fan.size());
  other.raycastMany(fan, accept, elsewhere, fan.size(), &cache);
  for (float f : elsewhere) EXPECT_FLOAT_EQ(f, 1.0f);  // another world: nothing of this one
}

}  // namespace
}  // namespace ks
