/*
 * Runs whole scenes frame by frame and checks that the layout, the scene's buttons and the bot
 * work together. The fixture sets the shared layout before a test loads its scene and restores it
 * afterwards, so the order of tests does not matter. Probes on the walls and the bay record what
 * the car entered, and runBot returns an empty string on success or the reason it failed.
 */
#include <gtest/gtest.h>

#include "SceneRuntimeFixture.h"
#include "vehicle/Autopilot.h"
#include "vehicle/DriveControls.h"

namespace ks {
namespace {

using test::SceneRuntime;

class SceneCourse : public ::testing::TestWithParam<ControlLayout> {
 protected:
  void SetUp() override {
    saved_ = controlLayout();
    controlLayout() = GetParam();
  }
  void TearDown() override { controlLayout() = saved_; }
  ControlLayout saved_ = ControlLayout::Buttons;
};

// The steering that is not live for the layout is held hard left by code all the way.
TEST_P(SceneCourse, BotDrivesTheCorridorIntoTheBayWithoutTouchingAWall) {
  SceneRuntime s("course.json");
  ASSERT_TRUE(s.loaded);
  s.frames(2);
  DriveControls* controls = DriveControls::current(*s.rt);
  ASSERT_NE(controls, nullptr);
  // Only the layout's own steering group is shown.
  EXPECT_EQ(s.at("/Canvas/SteerButtons").activeSelf(), GetParam() == ControlLayout::Buttons);
  EXPECT_EQ(s.at("/Canvas/SteerWheel").activeSelf(), GetParam() == ControlLayout::Wheel);
  EXPECT_EQ(s.at("/Canvas/TiltHint").activeSelf(), GetParam() == ControlLayout::Tilt);
  // Set on the scene's own button, so the press has to travel through DriveControls as a player's
  // would.
  if (GetParam() != ControlLayout::Buttons) controls->leftButton->held = true;
  if (GetParam() != ControlLayout::Wheel)
    controls->controls().wheel().setAngle(-controls->controls().wheel().maxAngleDeg);
  if (GetParam() != ControlLayout::Tilt) controls->controls().tilt().setDeviceTilt(-90);

  // Comparing with an empty string makes a failure print the bot's reason.
  EXPECT_EQ(runBot(*s.rt, 90), "");
  for (int i = 0; i < 8; ++i)
    EXPECT_TRUE(s.probe("/Walls/Wall" + std::to_string(i)).calls.empty()) << "wall " << i;
  // The whole list is compared, so a second entry or a leave would fail too.
  EXPECT_EQ(s.probe("/Bay").calls, std::vector<std::string>{"enter Car"});
  Vec3 p = s.car().entity().position();
  EXPECT_NEAR(p.x, 25.0f, 0.35f);
  EXPECT_NEAR(p.z, 46.0f, 0.5f);
  EXPECT_LT(s.car().speed(), 1.0f);
}

std::string layoutName(const ::testing::TestParamInfo<ControlLayout>& info) {
  // The returned names become part of the test names, so they must be plain words and different
  // for each layout.
  switch (info.param) {
    case ControlLayout::Buttons:
      return "Buttons";
    case ControlLayout::Tilt:
      return "Tilt";
    case ControlLayout::Wheel:
      return "Wheel";
  }
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, SceneCourse,
                         ::testing::Values(ControlLayout::Buttons, ControlLayout::Tilt,
                                           ControlLayout::Wheel),
                         layoutName);

TEST(SceneControls, OnScreenPedalsHeldByCodeDriveAndBrakeTheCar) {
  SceneRuntime s("course.json");
  ASSERT_TRUE(s.loaded);
  s.frames(30);
  DriveControls* controls = DriveControls::current(*s.rt);
  ASSERT_NE(controls, nullptr);
  controls->throttleButton->held = true;
  s.frames(90);
  float fast = s.car().speed();
  EXPECT_GT(fast, 10.0f);
  controls->throttleButton->held = false;
  controls->brakeButton->held = true;
  s.frames(15);
  EXPECT_GT(s.car().brakeInput(), 0.9f);
  // At least 5 km/h must be lost within 15 frames, more than letting go of the throttle would be
  // expected to give.
  EXPECT_LT(s.car().speed(), fast - 5.0f);
  // Reassigned, the old throttle button no longer drives.
  controls->brakeButton->held = false;
  controls->handbrakeButton->held = true;
  s.frames(120);
  // The car has to be at rest before the next part, which judges the buttons by how far it moves.
  // If it is not, the test stops here.
  ASSERT_LT(s.car().speed(), 0.5f);
  // Released before the old button is tried; otherwise the handbrake could hold the car still and
  // hide a button that still drives.
  controls->handbrakeButton->held = false;
  Button* boost = s.at("/Canvas/Pedals/Boost").get<Button>();
  controls->setThrottleButton(boost);
  Button* old = s.at("/Canvas/Pedals/Gas").get<Button>();
  old->held = true;
  float before = s.car().entity().position().z;
  s.frames(60);
  // A small tolerance allows for leftover roll, while the new button must move the car more than 1
  // m.
  EXPECT_NEAR(s.car().entity().position().z, before, 0.2f);
  old->held = false;
  boost->held = true;  // now the gradual throttle
  s.frames(90);
  EXPECT_GT(s.car().entity().position().z, before + 1.0f);
}

TEST(SceneBot, ReportsWhyItCannotDrive) {
  SceneRuntime s("zone_drive.json");
  ASSERT_TRUE(s.loaded);
  // The exact text is compared, so rewording the message means changing it here too.
  EXPECT_EQ(runBot(*s.rt, 10), "the scene has no live route");
}

}  // namespace
}  // namespace ks
