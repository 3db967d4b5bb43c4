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

// Fans handed over as fans (a start and a run per ray) give what a cast per ray gives, against
// boxes turned alike and turned otherwise, a shape that is no box, a moving body and a zone.
TEST(RaycastMany, FansAgreeWithOneCastPerRay) {
  PhysicsWorld world;
  world.add(test::ground());
  world.add(test::solidBox(BodyType::Static, {0, 1, 4}, {3, 1, 0.2f}, 2));     // a wall
  world.add(test::solidBox(BodyType::Static, {3, 1, 1}, {0.2f, 1, 0.8f}, 3));  // square to it
  BodyDesc turned = test::solidBox(BodyType::Static, {-3, 1, 1}, {1, 1, 0.3f}, 4);
  turned.rotation = Quat::euler(0, 35, 0);
  world.add(turned);
  BodyDesc ball = test::solidBox(BodyType::Static, {0, 1, -3}, {1, 1, 1}, 5);
  ball.shape = Shape::sphere(0.5f);
  world.add(ball);
  world.add(test::solidBox(BodyType::Dynamic, {1.5f, 1.2f, -2}, {0.4f, 0.2f, 0.4f}, 6));
  BodyId skin = world.add(test::zoneBox({-1.5f, 1, -2}, {0.4f, 1, 0.4f}, 7));
  world.step(0.02f);
  auto accept = [&](BodyId b, bool zone) { return !zone || b == skin; };
  std::vector<PhysicsWorld::RayFan> fans;
  for (const Vec3 from :
       {Vec3{0, 1, 1}, Vec3{1, 1, 0}, Vec3{-1, 1, -0.5f}, Vec3{0.5f, 1, -1}, Vec3{0, 1, 3.2f}})
    for (float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
      PhysicsWorld::RayFan f;
      f.from = from;
      f.count = 6;
      for (size_t k = 0; k < f.count; ++k) {
        const float a = (turn - 30 + 22 * float(k)) * kDegToRad;
        f.x[k] = 3 * std::sin(a), f.y[k] = 0, f.z[k] = 3 * std::cos(a);
      }
      fans.push_back(f);
    }
  PhysicsWorld::NearCache cache;
  auto agree = [&](size_t first, size_t count) {
    const std::span<const PhysicsWorld::RayFan> some(fans.data() + first, count);
    std::vector<float> fractions(count * PhysicsWorld::RayFan::kMaxRays, -1);
    world.raycastFans(some, accept, fractions, &cache);
    int hits = 0;
    for (size_t f = 0; f < some.size(); ++f)
      for (size_t k = 0; k < some[f].count; ++k) {
        SCOPED_TRACE(testing::Message() << "fan " << first + f << " ray " << k);
        const Vec3 to = some[f].from + Vec3{some[f].x[k], some[f].y[k], some[f].z[k]};
        const float got = fractions[f * PhysicsWorld::RayFan::kMaxRays + k];
        if (auto one = world.raycast(some[f].from, to, accept)) {
          EXPECT_NEAR(got, one->fraction, 1e-4f);
          ++hits;
        } else {
          EXPECT_FLOAT_EQ(got, 1.0f);
        }
      }
    return hits;
  };
  for (size_t first = 0; first < fans.size(); first += 4) EXPECT_GT(agree(first, 4), 3);
  // All twenty in one query: more than one pass of the query takes at once.
  EXPECT_GT(agree(0, fans.size()), 20);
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
