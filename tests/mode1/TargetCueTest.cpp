// The target cue works out its goal and lays its glow only when something changed: whatever
// changes in between must still show on the next frame.
#include <cmath>

#include "Mode1Fixture.h"
#include "game/levels/aids/TargetCue.h"
#include "vehicle/ParkingBay.h"

namespace ks::test {
namespace {

class TargetCueTest : public Mode1Test {
 protected:
  void SetUp() override {
    Mode1Test::SetUp();
    rt->prefs().setInt("Tutorial1", 1);
  }
  TargetCue& cue() { return *rt->findComponent<TargetCue>(); }
  ParkingBay& bay() {
    ParkingBay* live = nullptr;
    rt->forEachComponent<ParkingBay>([&](ParkingBay& b) {
      if (b.live() && !live) live = &b;
    });
    EXPECT_NE(live, nullptr);
    return *live;
  }
  /// The glow lies over the bay, turned with it and a little larger.
  void expectGlowOverBay() {
    Entity& glow = at("/DrivingAids/BayGlow");
    Entity& b = bay().entity();
    EXPECT_TRUE(glow.activeInScene());
    EXPECT_LT(length(glow.position() - (b.position() + Vec3{0, 0.025f, 0})), 1e-3f);
    EXPECT_NEAR(glow.rotation().yawDegrees(), b.rotation().yawDegrees(), 0.01f);
    EXPECT_NEAR(glow.localScale().x, bay().width + 1.2f, 1e-4f);
  }
};

TEST_F(TargetCueTest, TheGlowFollowsItsBayWhateverMoves) {
  enterLevel(4);
  expectGlowOverBay();
  bay().entity().setPosition(bay().entity().position() + Vec3{2, 0, -1});
  frames(1);
  expectGlowOverBay();
  bay().entity().setRotation(Quat::euler(0, 30, 0) * bay().entity().rotation());
  frames(1);
  expectGlowOverBay();
  bay().width += 0.5f;
  frames(1);
  expectGlowOverBay();
  Entity& aids = at("/DrivingAids");  // the glow's parent
  aids.setPosition(aids.position() + Vec3{0, 0, 5});
  frames(1);
  expectGlowOverBay();
}

TEST_F(TargetCueTest, TheNextGoalFollowsTheCheckpointsAndTheBay) {
  enterLevel(4);
  EXPECT_EQ(cue().target(), &tagged("Check1"));
  Parkingg::counterCheckPoint = 1;  // a plain count: nothing shown or hidden
  EXPECT_EQ(cue().target(), &tagged("Check2"));
  Entity& three = tagged("Check3");
  tagged("Check2").setActive(false);
  EXPECT_EQ(cue().target(), &three);
  Parkingg::counterCheckPoint = 3;
  EXPECT_EQ(cue().target(), &bay().entity());
  ASSERT_EQ(systems.vehicle->teleport(bay().entity()), "");
  gameTime(3);
  EXPECT_TRUE(bay().counted());
  EXPECT_NE(cue().target(), &bay().entity());
  EXPECT_FALSE(active("/DrivingAids/BayGlow"));
}

}  // namespace
}  // namespace ks::test
