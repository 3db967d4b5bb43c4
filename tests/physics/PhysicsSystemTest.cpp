/*
 * Loads a small scene into a runtime with physics and checks that game objects and physics bodies
 * stay in step in both directions. Each test begins with the scene freshly entered, takes objects
 * by path, changes them or the world, and runs frames so that the change can cross over. Results
 * are then read from the other side: object poses after simulation, or body poses, enabled flags
 * and ray hits after a change to an object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "physics/PhysicsSystem.h"

namespace ks {
namespace {

/// A runtime with physics on tests/physics/data/bodies.json.
class PhysicsSystemTest : public ::testing::Test {
 protected:
  // Component types and physics are in place before the scene is entered, since the loaded objects
  // need both. A failed load is fatal here, so the test body is skipped.
  void SetUp() override {
    RuntimeOptions o;
    o.assetDir = std::string(KERBSIDE_TEST_DIR) + "/physics/data";
    rt_ = std::make_unique<Runtime>(std::move(o));
    rt_->log().setEcho(false);
    registerEngineComponents(rt_->types());
    physics_ = installPhysics(*rt_);
    ASSERT_TRUE(rt_->enterSceneFile("bodies.json", "Bodies"));
  }
  // Physics was built on the runtime, so it goes first.
  void TearDown() override {
    physics_.reset();
    rt_.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt_->frame(1.0 / 60);
  }
  Entity& at(const std::string& p) { return *rt_->findPath(p); }
  PhysicsWorld& world() { return physics_->world(); }

  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<PhysicsSystem> physics_;
};

TEST_F(PhysicsSystemTest, ChildCollidersJoinTheirBodyAndTheObjectFollowsIt) {
  EXPECT_TRUE(physics_->bodyOf(at("/Crate")).index != BodyId::kNone);
  // The lid's collider belongs to the crate's body, so the lid has none of its own.
  EXPECT_TRUE(physics_->bodyOf(at("/Crate/Lid")).isNone());
  // Three seconds: the fall from y 3 to 0.5 takes about 0.7 s, the rest is for settling.
  frames(180);
  // Resting on the ground: the box bottom at 0, so its centre at 0.5.
  EXPECT_NEAR(at("/Crate").position().y, 0.5f, 0.03f);
  EXPECT_NEAR(at("/Crate/Lid").position().y, 1.1f, 0.03f);
  EXPECT_EQ(physics_->entityOf(physics_->bodyOf(at("/Crate"))), &at("/Crate"));
}

TEST_F(PhysicsSystemTest, StaticCollidersTakeTheObjectsScale) {
  auto hit = world().raycast({10, 5, 0.9f}, {10, -5, 0.9f});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
  auto side = world().raycast({20, 0.5f, 0}, {10, 0.5f, 0});
  ASSERT_TRUE(side.has_value());
  EXPECT_NEAR(side->point.x, 12.0f, 1e-4f);  // 4 m wide: half is 2 m
}

TEST_F(PhysicsSystemTest, InactiveObjectsHaveNoBodyInTheWorldUntilShown) {
  BodyId hidden = physics_->bodyOf(at("/Hidden"));
  // The body exists from the start but is disabled, so the same handle serves before and after the
  // object is shown.
  ASSERT_TRUE(world().valid(hidden));
  EXPECT_FALSE(world().enabled(hidden));
  at("/Hidden").setActive(true);
  frames(2);
  EXPECT_TRUE(world().enabled(hidden));
}

TEST_F(PhysicsSystemTest, RotationFreezeFieldsHoldAndCanBeCleared) {
  frames(10);
  BodyId post = physics_->bodyOf(at("/Post"));
  // Pushes 0.9 m above the body's position would tip a free post. The y of the up vector is the
  // cosine of the tilt: above 0.9999 means less than about 0.8 degrees, below 0.99 more than 8.
  for (int i = 0; i < 5; ++i) {
    world().applyImpulse(post, {20, 0, 10}, world().position(post) + Vec3{0, 0.9f, 0});
    frames(2);
  }
  frames(60);
  EXPECT_GT(at("/Post").rotation().up().y, 0.9999f);
  at("/Post").get<RigidBody>()->clearConstraints();
  frames(1);
  world().applyImpulse(post, {20, 0, 0}, world().position(post) + Vec3{0, 0.9f, 0});
  frames(60);
  EXPECT_LT(at("/Post").rotation().up().y, 0.99f);  // tilted: free to turn again
}

TEST_F(PhysicsSystemTest, PosesWrittenByGameCodeMoveTheBody) {
  frames(60);
  at("/Crate").setPosition({5, 4, 5});
  frames(2);  // at least one physics step
  Vec3 p = world().position(physics_->bodyOf(at("/Crate")));
  EXPECT_NEAR(p.x, 5.0f, 1e-3f);
  EXPECT_NEAR(p.z, 5.0f, 1e-3f);
  // Two frames of falling cost about 5 mm, so a height near 4 shows the body was placed there.
  EXPECT_GT(p.y, 3.5f);
}

// Still objects are not looked at step by step: each way their pose or state can change must
// still reach their bodies, however long they lay still before.
TEST_F(PhysicsSystemTest, ChangesToStillObjectsReachTheirBodiesAfterIdleSteps) {
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec3 board, pad;  // where the bodies of /Shelf/Board and /Shelf/Pad should be
    bool boardOn = true, padOn = true;
  };
  // Looked up anew on each call, because every case enters the scene again.
  auto shelf = [this]() -> Entity& { return at("/Shelf"); };
  // With the shelf at (30, 0, 0) the board sits 1 m and the pad 3 m above it. Doubling y gives 2
  // and 6; a quarter turn about X swings both heights onto z, giving z 1 and 3.
  const Case cases[] = {
      {"the parent moves",
       [&] {
         shelf().setPosition({30, 0, 10});
       },
       {30, 1, 10},
       {30, 3, 10}},
      {"the parent is scaled",
       [&] {
         shelf().setLocalScale({1, 2, 1});
       },
       {30, 2, 0},
       {30, 6, 0}},
      {"the parent turns",
       [&] {
         shelf().setRotation(Quat::axisAngle({1, 0, 0}, 90));
       },
       {30, 0, 1},
       {30, 0, 3}},
      {"moved while hidden, then shown",
       [&] {
         shelf().setActive(false);
         frames(3);
         shelf().setPosition({30, 0, -10});
         frames(3);
         shelf().setActive(true);
       },
       {30, 1, -10},
       {30, 3, -10}},
      {"the board moves to another parent",
       [&] {
         Entity& board = at("/Shelf/Board");
         at("/Stand").addChild(shelf().detachChild(board));
       },
       {-30, 1, 0},
       {30, 3, 0}},
      {"the zone's collider is switched off",
       [&] { at("/Shelf/Pad").get<Collider>()->setEnabled(false); },
       {30, 1, 0},
       {30, 3, 0},
       true,
       false},
      {"the parent is hidden",
       [&] { shelf().setActive(false); },
       {30, 1, 0},
       {30, 3, 0},
       false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(rt_->enterSceneFile("bodies.json", "Bodies"));
    // Taken before the change: once the board hangs under the stand, its old path no longer finds
    // it.
    BodyId board = physics_->bodyOf(at("/Shelf/Board"));
    BodyId pad = physics_->bodyOf(at("/Shelf/Pad"));
    frames(120);
    c.change();
    frames(3);
    auto near = [](Vec3 a, Vec3 b) { return length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(world().position(board), c.board));
    EXPECT_TRUE(near(world().position(pad), c.pad));
    EXPECT_EQ(world().enabled(board), c.boardOn);
    EXPECT_EQ(world().enabled(pad), c.padOn);
  }
}

TEST_F(PhysicsSystemTest, AReleasedStillObjectLosesItsBody) {
  frames(120);
  BodyId board = physics_->bodyOf(at("/Shelf/Board"));
  rt_->destroy(at("/Shelf/Board"));
  frames(3);
  EXPECT_FALSE(world().valid(board));
  // The ray passes the board's old place at y 1 and ends above the ground.
  EXPECT_FALSE(world().raycast({30, 5, 0}, {30, 0.5f, 0}).has_value());
}

TEST_F(PhysicsSystemTest, FrozenTimeStopsTheWorld) {
  rt_->setTimeScale(0);
  frames(60);
  // Exact equality holds only if no step moved the crate at all.
  EXPECT_EQ(at("/Crate").position().y, 3.0f);
  rt_->setTimeScale(0.5);
  frames(60);  // one game second at half speed: half a second of fall
  float y = at("/Crate").position().y;
  // Half a second of fall is 1.23 m, so y should be about 1.77, still well above the resting
  // height of 0.5.
  EXPECT_LT(y, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f);
  EXPECT_GT(y, 3.0f - 0.5f * 9.81f * 0.25f - 0.2f);
}

TEST_F(PhysicsSystemTest, LeavingTheSceneRemovesItsBodies) {
  EXPECT_EQ(world().bodyCount(), 7u);
  ASSERT_TRUE(rt_->enterSceneFile("bodies.json", "Again"));
  EXPECT_EQ(world().bodyCount(), 7u);  // the new scene's bodies only
}

}  // namespace
}  // namespace ks
