#include <gtest/gtest.h>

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
  void SetUp() override {
    RuntimeOptions o;
    o.assetDir = std::string(KERBSIDE_TEST_DIR) + "/physics/data";
    rt_ = std::make_unique<Runtime>(std::move(o));
    rt_->log().setEcho(false);
    registerEngineComponents(rt_->types());
    physics_ = installPhysics(*rt_);
    ASSERT_TRUE(rt_->enterSceneFile("bodies.json", "Bodies"));
  }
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
  EXPECT_TRUE(physics_->bodyOf(at("/Crate/Lid")).isNone());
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
  ASSERT_TRUE(world().valid(hidden));
  EXPECT_FALSE(world().enabled(hidden));
  at("/Hidden").setActive(true);
  frames(2);
  EXPECT_TRUE(world().enabled(hidden));
}

TEST_F(PhysicsSystemTest, RotationFreezeFieldsHoldAndCanBeCleared) {
  frames(10);
  BodyId post = physics_->bodyOf(at("/Post"));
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
  EXPECT_GT(p.y, 3.5f);
}

TEST_F(PhysicsSystemTest, FrozenTimeStopsTheWorld) {
  rt_->setTimeScale(0);
  frames(60);
  EXPECT_EQ(at("/Crate").position().y, 3.0f);
  rt_->setTimeScale(0.5);
  frames(60);  // one game second at half speed: half a second of fall
  float y = at("/Crate").position().y;
  EXPECT_LT(y, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f);
  EXPECT_GT(y, 3.0f - 0.5f * 9.81f * 0.25f - 0.2f);
}

TEST_F(PhysicsSystemTest, LeavingTheSceneRemovesItsBodies) {
  EXPECT_EQ(world().bodyCount(), 5u);
  ASSERT_TRUE(rt_->enterSceneFile("bodies.json", "Again"));
  EXPECT_EQ(world().bodyCount(), 5u);  // the new scene's bodies only
}

}  // namespace
}  // namespace ks
