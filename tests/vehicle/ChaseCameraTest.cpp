#include <gtest/gtest.h>

#include "vehicle/ChaseCamera.h"

namespace ks {
namespace {

TEST(ChaseCamera, SnapsBehindAndAboveTheTargetFacingIt) {
  ChaseCamera cam;
  cam.distance = 6;
  cam.height = 2;
  const CameraPose& p = cam.update({10, 0, 10}, Quat::euler(0, 90, 0), 0.02f);
  EXPECT_NEAR(p.position.x, 4.0f, 1e-4f);  // facing +X, so behind is -X
  EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
  EXPECT_NEAR(p.position.z, 10.0f, 1e-4f);
  Vec3 f = p.rotation.forward();
  EXPECT_GT(f.x, 0.9f);
  EXPECT_LT(f.y, 0.0f);  // looking slightly down at the car
}

TEST(ChaseCamera, EasingIsTheSameAtAnyFrameRate) {
  auto run = [](int frames) {
    ChaseCamera cam;
    cam.update({0, 0, 0}, {}, 0);
    for (int i = 0; i < frames; ++i) cam.update({0, 0, 20}, {}, 1.0f / frames);
    return cam.pose().position;
  };
  Vec3 a = run(10), b = run(240);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
  EXPECT_GT(a.z, -6.5f + 5.0f);  // moved a good way after one second
  EXPECT_LT(a.z, 20.0f - 6.5f);  // but has not arrived
}

TEST(ChaseCamera, SwingsRoundBehindATurnedTargetTheShortWay) {
  ChaseCamera cam;
  cam.update({0, 0, 0}, Quat::euler(0, 170, 0), 0);
  for (int i = 0; i < 300; ++i) cam.update({0, 0, 0}, Quat::euler(0, -170, 0), 0.02f);
  Vec3 p = cam.pose().position;
  Vec3 behind = -Quat::euler(0, -170, 0).forward() * cam.distance;
  EXPECT_NEAR(p.x, behind.x, 1e-2f);
  EXPECT_NEAR(p.z, behind.z, 1e-2f);
  cam.reset();
  EXPECT_FALSE(cam.placed());
  cam.update({50, 0, 0}, {}, 0.02f);
  EXPECT_NEAR(cam.pose().position.x, 50.0f, 1e-4f);  // snapped to the new target
}

TEST(ChaseCamera, ParkingViews) {
  // Top-down: straight above, looking down with north up the screen.
  ChaseCamera top;
  top.topDown = true;
  top.height = 19;
  const CameraPose& t = top.update({3, 0, 4}, Quat::euler(0, 70, 0), 0.02f);
  EXPECT_NEAR(t.position.x, 3.0f, 1e-4f);
  EXPECT_NEAR(t.position.y, 19.0f, 1e-4f);
  EXPECT_NEAR(t.rotation.forward().y, -1.0f, 1e-4f);
  EXPECT_NEAR(t.rotation.up().z, 1.0f, 1e-4f);

  // Rear view: in front of a reversing car, looking back over it; behind it otherwise.
  ChaseCamera rear;
  rear.lookBackWhenReversing = true;
  rear.distance = 6;
  const CameraPose& r = rear.update({0, 0, 0}, Quat{}, 0.02f, true);
  EXPECT_NEAR(r.position.z, 6.0f, 1e-4f);
  EXPECT_LT(r.rotation.forward().z, 0.0f);
  for (int i = 0; i < 200; ++i) rear.update({0, 0, 0}, Quat{}, 0.02f, false);
  EXPECT_NEAR(rear.pose().position.z, -6.0f, 0.05f);

  // High chase: small turns of the car leave it where it is; a big one swings it round.
  ChaseCamera high;
  high.deadBand = 25;
  high.update({0, 0, 0}, Quat{}, 0.02f);
  for (int i = 0; i < 200; ++i) high.update({0, 0, 0}, Quat::euler(0, 20, 0), 0.02f);
  EXPECT_NEAR(high.pose().position.x, 0.0f, 1e-3f);
  for (int i = 0; i < 400; ++i) high.update({0, 0, 0}, Quat::euler(0, 90, 0), 0.02f);
  EXPECT_LT(high.pose().position.x, -3.0f);  // swung round behind the car, which faces +X
}

}  // namespace
}  // namespace ks
