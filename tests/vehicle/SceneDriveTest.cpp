/*
 * Drives a car through a scene in a headless runtime and checks what the scripts, physics, wheels,
 * lamps and camera show afterwards. The car moves along +z under a held throttle, so objects are
 * met in order of their z, and the z given to driveTo says how far past them it goes. A held input
 * stays in force until a test replaces it, and the simulation advances only when frames are run.
 */
#include <gtest/gtest.h>

#include "SceneRuntimeFixture.h"
#include "vehicle/CarLights.h"
#include "vehicle/FollowCamera.h"

namespace ks {
namespace {

using test::SceneRuntime;

// GoogleTest builds a new fixture for each test, so each starts with a freshly loaded scene and
// empty call lists.
class SceneDrive : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise look up
    // objects in a scene that did not load.
    ASSERT_TRUE(s.loaded);
    s.frames(30);  // settle on the wheels
    s.vehicle->holdInput(DriveInput{0.6f, 0, 0, 0});
  }
  SceneRuntime s{"zone_drive.json"};
};

TEST_F(SceneDrive, ZoneCallsReachTheScriptsOfBothObjects) {
  // driveTo gives up after 1800 frames, 30 simulated seconds, without reporting it; a car that
  // stalls shows up in the checks below.
  s.driveTo(22);
  EXPECT_EQ(s.probe("/Zones/Gate").calls, (std::vector<std::string>{"enter Car", "leave Car"}));
  test::ZoneProbe& car = s.probe("/Car");
  EXPECT_EQ(car.count("enter Gate"), 1);
  EXPECT_EQ(car.count("leave Gate"), 1);
}

TEST_F(SceneDrive, DeactivatedZoneNeverFiresAgain) {
  Entity& coin = s.at("/Zones/Coin");
  coin.setActive(false);
  s.driveTo(36);
  coin.setActive(true);  // behind the car now: nothing to report either
  s.frames(30);
  EXPECT_TRUE(s.probe("/Zones/Coin").calls.empty());
  EXPECT_EQ(s.probe("/Car").count("enter Coin"), 0);
  EXPECT_EQ(s.probe("/Car").count("leave Coin"), 0);
}

TEST_F(SceneDrive, DestroyedZoneNeverFiresAndLeavesNoBody) {
  // Taken before the destroy, since the checks below look for exactly one body and one Bullet
  // object fewer.
  std::size_t bodies = s.physics->world().bodyCount();
  int objects = s.physics->world().bulletObjectCount();
  s.rt->destroy(s.at("/Zones/Doomed"));
  s.frames(2);
  EXPECT_EQ(s.rt->findPath("/Zones/Doomed"), nullptr);
  EXPECT_EQ(s.physics->world().bodyCount(), bodies - 1);
  EXPECT_EQ(s.physics->world().bulletObjectCount(), objects - 1);
  s.driveTo(50);
  EXPECT_EQ(s.probe("/Car").count("enter Doomed"), 0);
}

TEST_F(SceneDrive, CollisionsNameTheOtherObject) {
  s.driveTo(64);
  s.frames(30);
  EXPECT_GE(s.probe("/Cone").count("hit Car"), 1);
  EXPECT_GE(s.probe("/Car").count("hit Cone"), 1);
  EXPECT_GT(s.at("/Cone").position().z, 60.5f);  // knocked along
}

TEST_F(SceneDrive, CarValuesWheelsAndCameraFollowTheSimulation) {
  s.driveTo(10);
  CarController& car = s.car();
  EXPECT_GT(car.speed(), 10.0f);
  EXPECT_GE(car.driveDirection(), 1);
  // No frame runs between setting and reading, so the held throttle cannot alter the value.
  car.setSpeed(10);
  EXPECT_NEAR(car.speed(), 10.0f, 1e-3f);
  // The object moved with its body, the wheels sit at the corners.
  EXPECT_NEAR(car.entity().position().z, car.model()->position().z, 1e-4f);
  Entity* wheel = car.entity().findChild("WheelFL");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->localPosition().z, 0.5f * car.model()->handling().wheelBase, 1e-3f);
  EXPECT_NEAR(wheel->localPosition().y, car.model()->handling().wheelRadius, 0.03f);
  // The follow camera sits behind the car.
  Entity& cam = s.at("/Camera");
  EXPECT_LT(cam.position().z, car.entity().position().z - 3.0f);
  EXPECT_GT(cam.position().y, 1.5f);
}

TEST_F(SceneDrive, BrakingWhileReversingLightsTheBrakeAndReversingLamps) {
  // Replaces the throttle before any frame has used it, so the car has not set off yet and 120
  // frames of brake pedal back it up.
  s.vehicle->holdInput(DriveInput{0, 1, 0, 0});
  s.frames(120);
  CarController& car = s.car();
  EXPECT_LT(car.driveDirection(), 1);
  EXPECT_LT(car.model()->forwardSpeed(), -0.5f);
  s.vehicle->holdInput(DriveInput{1, 0, 0, 0});  // the throttle brakes while reversing
  // A tenth of a second, kept short so that the car is still rolling back and both pairs of lamps
  // are lit.
  s.frames(6);
  EXPECT_GT(car.brakeInput(), 0.5f);
  auto* lights = car.entity().get<CarLights>();
  ASSERT_NE(lights, nullptr);
  EXPECT_EQ(lights->brakeLamps(), 2u);
  EXPECT_EQ(lights->reverseLamps(), 2u);
  EXPECT_TRUE(lights->brakeLit());
  EXPECT_TRUE(lights->reverseLit());
  EXPECT_TRUE(car.entity().findChild("BrakeLightL")->activeSelf());
  EXPECT_TRUE(car.entity().findChild("ReverseLightR")->activeSelf());
  // Stopped, the pedal let go and pressed afresh: driving forward again, the reversing lamps go
  // dim, and so do the brake lamps once the pedal is off.
  s.frames(60);
  s.vehicle->holdInput(DriveInput{});
  s.frames(3);
  s.vehicle->holdInput(DriveInput{1, 0, 0, 0});
  s.frames(60);
  EXPECT_GE(car.driveDirection(), 1);
  EXPECT_FALSE(lights->brakeLit());
  EXPECT_FALSE(lights->reverseLit());
  // The model's lamps sit over its tail lights: unlit, they are hidden again.
  EXPECT_FALSE(car.entity().findChild("BrakeLightL")->activeSelf());
  EXPECT_FALSE(car.entity().findChild("ReverseLightR")->activeSelf());
}

TEST_F(SceneDrive, TeleportPutsTheCarAtRestAtATarget) {
  s.driveTo(8);
  Entity& target = s.at("/Zones/Coin");
  EXPECT_EQ(s.vehicle->teleport(target), "");
  // Without this the held throttle would push the car off the target during the next frames.
  s.vehicle->holdInput(std::nullopt);
  s.frames(3);
  Vec3 p = s.car().entity().position();
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_NEAR(p.z, 30.0f, 0.05f);
  EXPECT_LT(s.car().speed(), 0.5f);
}

TEST_F(SceneDrive, KinematicRigidBodyFreezesTheCarAndReleasesItAtRest) {
  s.driveTo(8);
  RigidBody* rb = s.car().entity().get<RigidBody>();
  ASSERT_NE(rb, nullptr);
  rb->setKinematic(true);
  s.frames(2);
  Vec3 frozen = s.car().entity().position();
  s.frames(30);
  EXPECT_NEAR(s.car().entity().position().z, frozen.z, 1e-4f);
  // The throttle goes before the release; otherwise the next frame would mix fresh acceleration
  // into the speed being checked.
  s.vehicle->holdInput(std::nullopt);
  rb->setKinematic(false);
  s.frames(1);
  EXPECT_LT(s.car().speed(), 1.0f);
}

}  // namespace
}  // namespace ks
