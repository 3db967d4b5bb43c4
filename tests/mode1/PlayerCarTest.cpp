// The player's car is looked up by many scripts every frame and its answer kept between
// frames: a car swapped mid-level, a camera given another target or hidden must show at once.
#include "Mode1Fixture.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/PlayerCar.h"

namespace ks::test {
namespace {

TEST_F(Mode1Test, ThePlayersCarFollowsSwapsTargetsAndCameras) {
  rt->prefs().setInt("Tutorial1", 1);
  enterLevel(1);
  CarController* first = car().get<CarController>();
  ASSERT_EQ(playerCar(*rt), first);
  FollowCamera* cam = rt->findComponent<FollowCamera>();
  ASSERT_TRUE(cam && cam->live());
  CarController* other = nullptr;
  rt->forEachComponent<CarController>([&](CarController& c) {
    if (&c != first && !other) other = &c;
  });
  ASSERT_NE(other, nullptr);
  cam->target = refTo(other);  // a hidden car: the camera's choice does not count
  EXPECT_EQ(playerCar(*rt), first);
  other->entity().setActive(true);  // now it does
  EXPECT_EQ(playerCar(*rt), other);
  cam->setTarget(first);  // a new target, nothing shown or hidden
  EXPECT_EQ(playerCar(*rt), first);
  first->entity().setActive(false);  // the camera's car gone: the first live one
  EXPECT_EQ(playerCar(*rt), other);
  first->entity().setActive(true);
  cam->entity().setActive(false);  // no camera: the first live car in scene order
  CarController* firstLive = nullptr;
  rt->forEachComponent<CarController>([&](CarController& c) {
    if (c.live() && !firstLive) firstLive = &c;
  });
  EXPECT_EQ(playerCar(*rt), firstLive);
  rt->destroy(other->entity());
  frames(1);
  cam->entity().setActive(true);
  EXPECT_EQ(playerCar(*rt), first);
}

}  // namespace
}  // namespace ks::test
