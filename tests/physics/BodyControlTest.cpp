#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestWorld.h"

namespace ks {
namespace {

TEST(Kinematic, FreezesInPlaceAndReleasesWithoutAKick) {
  PhysicsWorld world;
  BodyId box = world.add(test::solidBox(BodyType::Dynamic, {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1));
  world.setLinearVelocity(box, {8, 3, -2});
  world.setAngularVelocity(box, {1, 2, 3});
  test::run(world, 5);
  world.setKinematic(box, true);
  EXPECT_TRUE(world.kinematic(box));
  Vec3 frozen = world.position(box);
  test::run(world, 50);
  EXPECT_EQ(world.position(box), frozen);
  // Moving a frozen body by hand must not store a velocity either.
  world.setPose(box, frozen + Vec3{0, 1, 0}, {});
  test::run(world, 5);
  world.setKinematic(box, false);
  EXPECT_FALSE(world.kinematic(box));
  EXPECT_EQ(world.linearVelocity(box), Vec3{});
  EXPECT_EQ(world.angularVelocity(box), Vec3{});
  test::run(world, 1);
  Vec3 v = world.linearVelocity(box);
  EXPECT_NEAR(v.x, 0.0f, 1e-5f);
  EXPECT_NEAR(v.z, 0.0f, 1e-5f);
  EXPECT_NEAR(v.y, -9.81f * 0.02f, 1e-3f);  // gravity only
  EXPECT_NEAR(world.position(box).x, frozen.x, 1e-4f);
}

TEST(Kinematic, CreatedKinematicBodyCanBeReleasedToFall) {
  PhysicsWorld world;
  BodyId box =
      world.add(test::solidBox(BodyType::Kinematic, {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1, 3.0f));
  test::run(world, 10);
  EXPECT_EQ(world.position(box).y, 5.0f);
  world.setKinematic(box, false);
  test::run(world, 10);
  EXPECT_LT(world.position(box).y, 4.9f);
}

struct LockCase {
  const char* name;
  bool x, y, z;
  bool expectTipped;
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class RotationLock : public ::testing::TestWithParam<LockCase> {};

// A tall box standing on the ground is shoved sideways near its top.
TEST_P(RotationLock, HoldsUnderASidewaysPush) {
  const LockCase& c = GetParam();
  PhysicsWorld world;
  world.add(test::ground());
  BodyId post = world.add(test::solidBox(BodyType::Dynamic, {0, 1, 0}, {0.25f, 1, 0.25f}, 2));
  world.setRotationLocks(post, c.x, c.y, c.z);
  test::run(world, 20);
  for (int i = 0; i < 10; ++i) {
    world.applyImpulse(post, {3, 0, 2}, world.position(post) + Vec3{0, 0.9f, 0});
    test::run(world, 2);
  }
  test::run(world, 100);
  float tilt = std::acos(std::clamp(world.rotation(post).up().y, -1.0f, 1.0f)) * kRadToDeg;
  if (c.expectTipped)
    EXPECT_GT(tilt, 20.0f);
  else
    EXPECT_LT(tilt, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotationLock,
                         ::testing::Values(LockCase{"NoLocks", false, false, false, true},
                                           LockCase{"LockXZ", true, false, true, false},
                                           LockCase{"LockAll", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RotationLockClear, ClearingTheLocksLetsTheBodyTurnAgain) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  BodyId box = world.add(test::solidBox(BodyType::Dynamic, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1));
  world.setRotationLocks(box, true, true, true);
  world.setAngularVelocity(box, {0, 2, 0});
  test::run(world, 10);
  EXPECT_NEAR(world.rotation(box).yawDegrees(), 0.0f, 1e-3f);
  world.clearRotationLocks(box);
  world.setAngularVelocity(box, {0, 2, 0});
  test::run(world, 10);
  EXPECT_GT(std::abs(world.rotation(box).yawDegrees()), 10.0f);
}

TEST(Pose, RoundTripsWithACentreOfMassOffset) {
  PhysicsWorld world;
  world.setGravity({0, 0, 0});
  BodyDesc d = test::solidBox(BodyType::Dynamic, {1, 2, 3}, {1, 0.5f, 2}, 1);
  d.centerOfMass = {0, -0.4f, 0.3f};
  d.rotation = Quat::euler(0, 90, 0);
  BodyId id = world.add(d);
  Vec3 p = world.position(id);
  EXPECT_NEAR(p.x, 1, 1e-5f);
  EXPECT_NEAR(p.y, 2, 1e-5f);
  EXPECT_NEAR(p.z, 3, 1e-5f);
  EXPECT_NEAR(world.rotation(id).yawDegrees(), 90, 1e-3f);
  world.setPose(id, {-4, 1, 0}, Quat::euler(0, -45, 0));
  test::run(world, 3);
  EXPECT_NEAR(world.position(id).x, -4, 1e-4f);
  EXPECT_NEAR(world.rotation(id).yawDegrees(), -45, 1e-3f);
}

// Poses are worked out once per state of the world: each way a body can move must show at once.
TEST(Pose, ReadsBackEveryKindOfMoveAtOnce) {
  PhysicsWorld world;
  BodyDesc d = test::solidBox(BodyType::Dynamic, {0, 5, 0}, {0.5f, 0.5f, 0.5f}, 1);
  d.centerOfMass = {0, -0.2f, 0};
  BodyId box = world.add(d);
  BodyId frozen = world.add(test::solidBox(BodyType::Kinematic, {3, 1, 0}, {1, 1, 1}, 2));
  struct Case {
    const char* move;
    std::function<void()> apply;
    BodyId* body;
    Vec3 expect;  // NaN: the body is below where it was
  };
  const float fell = std::nanf("");
  const Case cases[] = {
      {"teleported",
       [&] {
         world.setPose(box, {1, 6, 2}, Quat::euler(0, 30, 0));
       },
       &box,
       {1, 6, 2}},
      {"a step", [&] { world.step(0.02f); }, &box, {fell, fell, fell}},
      {"moved while kinematic",
       [&] {
         world.moveKinematic(frozen, {4, 1, 0}, {});
       },
       &frozen,
       {4, 1, 0}},
      {"teleported while kinematic",
       [&] {
         world.setPose(frozen, {5, 2, 0}, {});
       },
       &frozen,
       {5, 2, 0}},
      {"released and its slot reused",
       [&] {
         world.remove(box);
         box = world.add(test::solidBox(BodyType::Dynamic, {-7, 3, 1}, {1, 1, 1}, 3));
       },
       &box,
       {-7, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    const Vec3 before = world.position(*c.body);
    world.rotation(*c.body);
    c.apply();
    const Vec3 p = world.position(*c.body);
    if (std::isnan(c.expect.x)) {
      EXPECT_LT(p.y, before.y);
      continue;
    }
    EXPECT_NEAR(p.x, c.expect.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expect.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expect.z, 1e-4f);
  }
  world.setPose(box, {0, 9, 0}, Quat::euler(0, 90, 0));
  EXPECT_NEAR(world.rotation(box).yawDegrees(), 90, 1e-3f);
}

TEST(Removal, LeavesNoBulletObjectsAndStaleHandlesAreHarmless) {
  PhysicsWorld world;
  std::vector<BodyId> ids;
  for (BodyType t : {BodyType::Static, BodyType::Dynamic, BodyType::Kinematic, BodyType::Zone})
    ids.push_back(world.add(test::solidBox(t, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1)));
  ids.push_back(world.add(test::solidBox(BodyType::Dynamic, {0, 3, 0}, {0.5f, 0.5f, 0.5f}, 2)));
  world.setEnabled(ids.back(), false);
  EXPECT_EQ(world.bulletObjectCount(), 4);
  for (BodyId id : ids) world.remove(id);
  EXPECT_EQ(world.bulletObjectCount(), 0);
  EXPECT_EQ(world.bodyCount(), 0u);
  for (BodyId id : ids) {
    EXPECT_FALSE(world.valid(id));
    world.remove(id);
    world.setKinematic(id, true);
    world.setLinearVelocity(id, {1, 1, 1});
    EXPECT_EQ(world.rigidBody(id), nullptr);
  }
  test::run(world, 2);
}

// Two worlds live the same life; then one lets go of all its bodies at once (a scene going as
// a whole), the other one by one. What each then does with the same new bodies matches to
// the bit, pose for pose and event for event.
TEST(Removal, OfEveryBodyAtOnceLeavesTheWorldAsOneByOneDoes) {
  auto live = [](PhysicsWorld& w, std::vector<BodyId>& ids, test::EventLog* log) {
    ids.push_back(w.add(test::ground()));
    for (int i = 0; i < 30; ++i)
      ids.push_back(
          w.add(test::solidBox(BodyType::Static, {float(i % 6) * 1.5f, 0.5f, float(i / 6) * 1.5f},
                               {0.5f, 0.5f, 0.5f}, 10 + i)));
    for (int i = 0; i < 6; ++i)
      ids.push_back(w.add(test::solidBox(BodyType::Dynamic, {float(i) * 1.4f, 3, 1.2f},
                                         {0.4f, 0.4f, 0.4f}, 50 + i)));
    ids.push_back(w.add(test::zoneBox({3, 1, 3}, {2, 1, 2}, 99)));
    test::run(w, 60, log);  // they fall onto the boxes, touch and enter the zone
  };
  PhysicsWorld bulk, single;
  std::vector<BodyId> a, b;
  live(bulk, a, nullptr);
  live(single, b, nullptr);
  ASSERT_EQ(a, b);
  bulk.remove(a);
  for (BodyId id : b) single.remove(id);
  EXPECT_EQ(bulk.bulletObjectCount(), 0);
  EXPECT_EQ(bulk.bodyCount(), 0u);
  for (BodyId id : a) EXPECT_FALSE(bulk.valid(id));
  test::EventLog la, lb;
  std::vector<BodyId> a2, b2;
  live(bulk, a2, &la);
  live(single, b2, &lb);
  ASSERT_EQ(a2, b2);
  for (size_t i = 0; i < a2.size(); ++i) {
    EXPECT_EQ(bulk.position(a2[i]), single.position(b2[i])) << i;
    EXPECT_EQ(bulk.rotation(a2[i]), single.rotation(b2[i])) << i;
  }
  ASSERT_EQ(la.all.size(), lb.all.size());
  EXPECT_GT(la.count(PhysicsEventType::ContactBegin), 0);
  EXPECT_GT(la.enters(), 0);
  for (size_t i = 0; i < la.all.size(); ++i) {
    EXPECT_EQ(la.all[i].type, lb.all[i].type) << i;
    EXPECT_EQ(la.all[i].ownerA, lb.all[i].ownerA) << i;
    EXPECT_EQ(la.all[i].ownerB, lb.all[i].ownerB) << i;
  }
  // A body left out (a car its own package removes later) keeps the world whole.
  std::vector<BodyId> most(a2.begin(), a2.end() - 1);
  bulk.remove(most);
  EXPECT_EQ(bulk.bulletObjectCount(), 1);
  EXPECT_TRUE(bulk.valid(a2.back()));
  test::run(bulk, 2);
}

// A body's Bullet objects live in its slot, which the next body uses again: each new body
// there must stand alone in its own shape, whatever the one before it was (a compound with a
// part far off, another primitive), and must fall and rest as a fresh one does.
TEST(Removal, ASlotUsedAgainHoldsOnlyItsNewBodysShape) {
  struct Case {
    const char* name;
    Shape shape;
    float top;  // of the shape above its origin
  };
  // A low kerb with a block standing 5 m off to one side.
  Shape kerb = Shape::box({0.5f, 0.1f, 0.5f});
  kerb.add({ShapeKind::Box, {0.2f, 0.2f, 0.2f}, 0, 0, {5, 0.2f, 0}, {}});
  const Case cases[] = {
      {"box", Shape::box({0.5f, 0.3f, 0.5f}), 0.3f},
      {"compound", kerb, 0.1f},
      {"sphere", Shape::sphere(0.6f), 0.6f},
      {"capsule", Shape::capsule(0.3f, 1.6f), 0.8f},
      {"compound again", kerb, 0.1f},
      {"cylinder", Shape::cylinder(0.4f, 1.0f), 0.5f},
  };
  PhysicsWorld world;
  world.add(test::ground());
  BodyId last{};
  for (const Case& c : cases) {
    if (world.valid(last)) world.remove(last);
    BodyDesc d = test::solidBox(BodyType::Static, {0, 2, 0}, {1, 1, 1}, 7);
    d.shape = c.shape;
    BodyId id = world.add(d);
    if (last.generation) {
      EXPECT_EQ(id.index, last.index) << c.name;  // the same slot
    }
    last = id;
    auto hit = world.raycast({0, 10, 0}, {0, -10, 0});
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->body, id) << c.name;
    EXPECT_NEAR(hit->point.y, 2 + c.top, 2e-3f) << c.name;
    // Where a compound before it had its far part, only the ground is left.
    const bool far = c.shape.parts.size() > 1;
    auto aside = world.raycast({5, 10, 0}, {5, -10, 0});
    ASSERT_TRUE(aside.has_value()) << c.name;
    EXPECT_EQ(aside->body == id, far) << c.name;
    if (far) {
      EXPECT_NEAR(aside->point.y, 2.4f, 2e-3f) << c.name;
    }
  }
  // Moving again: a dynamic body in the used slot falls and comes to rest on the ground.
  world.remove(last);
  BodyDesc ball = test::solidBox(BodyType::Dynamic, {0, 3, 0}, {1, 1, 1}, 8);
  ball.shape = Shape::sphere(0.5f);
  BodyId b = world.add(ball);
  EXPECT_EQ(b.index, last.index);
  test::run(world, 150);
  EXPECT_NEAR(world.position(b).y, 0.5f, 0.05f);
}

TEST(Raycast, HitsSolidBodiesAndZonesOnlyWhenAsked) {
  PhysicsWorld world;
  BodyId zone = world.add(test::zoneBox({0, 0, 2}, {1, 1, 0.2f}, 1));
  BodyId wall = world.add(test::solidBox(BodyType::Static, {0, 0, 5}, {1, 1, 0.2f}, 2));
  auto solid = world.raycast({0, 0, 0}, {0, 0, 10});
  ASSERT_TRUE(solid.has_value());
  EXPECT_EQ(solid->body, wall);
  EXPECT_EQ(solid->owner, 2u);
  EXPECT_NEAR(solid->point.z, 4.8f, 1e-3f);
  auto any = world.raycast({0, 0, 0}, {0, 0, 10}, true);
  ASSERT_TRUE(any.has_value());
  EXPECT_EQ(any->body, zone);
  EXPECT_FALSE(world.raycast({0, 0, 0}, {0, 0, -10}).has_value());
}

TEST(Raycast, IsExactOnHugeBoxesAndCompoundChildren) {
  PhysicsWorld world;
  BodyId ground = world.add(test::solidBox(BodyType::Static, {0, -0.5f, 0}, {3000, 0.5f, 3000}, 1));
  BodyDesc kerb = test::solidBox(BodyType::Static, {0, 0, 0}, {1, 1, 1}, 2);
  kerb.shape = Shape::box({0.5f, 0.1f, 0.5f});
  kerb.shape.add({ShapeKind::Box, {0.2f, 0.2f, 0.2f}, 0, 0, {5, 0.2f, 0}, {}});
  kerb.position = {100, 0, 0};
  BodyId k = world.add(kerb);
  for (float x : {0.0f, 123.4f, -1500.0f, 2900.0f}) {
    auto hit = world.raycast({x, 0.5f, x * 0.5f}, {x, -0.5f, x * 0.5f});
    ASSERT_TRUE(hit.has_value()) << x;
    EXPECT_EQ(hit->body, ground);
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-5f);
  }
  auto child = world.raycast({105, 1, 0}, {105, -1, 0});
  ASSERT_TRUE(child.has_value());
  EXPECT_EQ(child->body, k);
  EXPECT_NEAR(child->point.y, 0.4f, 1e-4f);
}

}  // namespace
}  // namespace ks
