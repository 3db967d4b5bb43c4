// Brake lights, scrolling textures, random road textures and the shown car, on small scenes
// with the real car package.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/cosmetics/BLights.h"
#include "game/cosmetics/ChangeTextures.h"
#include "game/menus/MainMenu.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

namespace {

class CosmeticsTest : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  GameSystems systems;

  void SetUp() override {
    RuntimeOptions o;
    o.assetDir = KERBSIDE_ASSET_DIR;
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    registerAllTypes(rt->types());
    rt->types().resetGlobals();  // every class-level field as a fresh program has it
    MainMenu::carNumber = 1;
    systems = installSystems(*rt, false);
  }
  void TearDown() override {
    systems = GameSystems();
    rt.reset();
  }
  void enter(const std::string& json) {
    // One file per test: CTest runs the tests of this binary in parallel processes.
    std::string file = testing::TempDir() + "/cosmetics-" +
                       testing::UnitTest::GetInstance()->current_test_info()->name() + ".json";
    FILE* f = std::fopen(file.c_str(), "w");
    std::fputs(json.c_str(), f);
    std::fclose(f);
    ASSERT_TRUE(rt->enterSceneFile(file, "Cosmetics")) << rt->log().lines().back();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(1.0 / 60);
  }
  Entity& at(const std::string& p) { return *rt->findPath(p); }
  /// Holds the player's pedals, as a driver would.
  void pedals(float throttle, float brake) {
    systems.vehicle->holdInput(DriveInput{throttle, brake, 0, 0});
  }
};

// Entry 0 of `drive` is never used: entry carNumber is the chosen car.
const char* kBrakeScene = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "Collider", "size": [400, 1, 400]}]},
  {"name": "Car", "prefab": "prefabs/car", "position": [0, 0.1, 0]},
  {"name": "L1", "active": false, "components": [{"type": "LensFlare", "brightness": 0}]},
  {"name": "L2", "active": false},
  {"name": "Lights", "components": [{"type": "BLights", "drive": ["/Car", "/Car"],
                                     "B_Light": ["/L1", "/L2"]}]}]})";

TEST_F(CosmeticsTest, BrakeLightsFollowThePedalWhileDrivingForwardOnly) {
  enter(kBrakeScene);
  auto& lights = *at("/Lights").get<BLights>();
  auto& car = *at("/Car").get<CarController>();
  frames(30);  // settle on the ground

  // Driving forward at 40: the pedal lights both, the flare at 0.5.
  pedals(1, 0);
  for (int i = 0; i < 600 && car.speed() < 40; ++i) frames(1);
  ASSERT_GE(car.speed(), 39.0f);
  pedals(0, 1);
  frames(1);
  lights.BrakePress();
  EXPECT_TRUE(at("/L1").activeSelf());
  EXPECT_TRUE(at("/L2").activeSelf());
  EXPECT_FLOAT_EQ(at("/L1").get<LensFlare>()->brightness, 0.5f);

  // Released while still fast: they stay on until the car is below 5 km/h.
  pedals(0, 0);
  frames(2);
  EXPECT_GT(car.speed(), 5.0f);
  EXPECT_TRUE(at("/L1").activeSelf());
  car.setSpeed(3);
  frames(1);
  EXPECT_FALSE(at("/L1").activeSelf());
  EXPECT_FALSE(at("/L2").activeSelf()) << "a light without a flare is still hidden";
  EXPECT_FLOAT_EQ(at("/L1").get<LensFlare>()->brightness, 0.0f);
}

TEST_F(CosmeticsTest, BrakeHeldAtAStandstillKeepsTheLightsOn) {
  enter(kBrakeScene);
  auto& lights = *at("/Lights").get<BLights>();
  auto& car = *at("/Car").get<CarController>();
  frames(30);
  pedals(1, 0);
  for (int i = 0; i < 300 && car.speed() < 20; ++i) frames(1);
  pedals(0, 1);
  frames(1);
  lights.BrakePress();
  ASSERT_TRUE(at("/L1").activeSelf());
  // Down to a standstill with the pedal still held: the lights stay on all the way.
  int i = 0;
  for (; i < 300 && car.speed() >= 0.5f; ++i) {
    frames(1);
    ASSERT_TRUE(at("/L1").activeSelf()) << "frame " << i << " at " << car.speed() << " km/h";
  }
  EXPECT_LT(car.speed(), 0.5f);
  EXPECT_GE(car.brakeInput(), 0.5f);
  frames(120);  // two seconds at rest with the pedal down
  EXPECT_GE(car.brakeInput(), 0.5f);
  EXPECT_TRUE(at("/L1").activeSelf());
}

TEST_F(CosmeticsTest, BrakeLightsStayOutWhenNotDrivingForwardOrTheCarIsOutOfRange) {
  enter(kBrakeScene);
  auto& lights = *at("/Lights").get<BLights>();
  auto& car = *at("/Car").get<CarController>();
  frames(30);
  // Reverse engaged: pressing the pedal lights nothing.
  // Brake at rest, let go and press again, as a driver engages reverse.
  for (int i = 0; i < 600 && car.driveDirection() >= 1; ++i) {
    pedals(0, (i / 30) % 2 ? 0.0f : 1.0f);
    frames(1);
  }
  ASSERT_LT(car.driveDirection(), 1);
  lights.BrakePress();
  EXPECT_FALSE(at("/L1").activeSelf());

  MainMenu::carNumber = 5;  // beyond `drive`: nothing happens, no crash
  at("/L1").setActive(true);
  frames(1);
  lights.BrakePress();
  EXPECT_TRUE(at("/L1").activeSelf());
}

// At a standstill the lights are put out every frame; the ones already out are left alone,
// but not once something has shown one again or the list names other objects.
TEST_F(CosmeticsTest, BrakeLightsPutOutAgainWhateverShowedThemWhileTheCarStands) {
  enter(kBrakeScene);
  auto& lights = *at("/Lights").get<BLights>();
  frames(30);  // settled, at rest, the lights out
  ASSERT_FALSE(at("/L1").activeSelf());
  at("/L1").setActive(true);
  at("/L2").setActive(true);
  frames(1);
  EXPECT_FALSE(at("/L1").activeSelf());
  EXPECT_FALSE(at("/L2").activeSelf());

  // Another object named in the list: it is put out on the next frame as well.
  Entity& l3 = *rt->scene()->roots.emplace_back(std::make_unique<Entity>(*rt, "L3"));
  l3.initActiveFlags(true);
  frames(1);
  ASSERT_TRUE(l3.activeSelf());
  lights.B_Light[1] = l3.ref();
  frames(1);
  EXPECT_FALSE(l3.activeSelf());
}

TEST_F(CosmeticsTest, ScrollingTexturesFollowGameTimeAndStandStillAtTimeScaleZero) {
  enter(R"({"objects": [
    {"name": "Water", "components": [{"type": "MeshRenderer", "texture": "stripes"},
                                     {"type": "MovingTextures", "speed": 0.5}]},
    {"name": "Belt", "components": [{"type": "MeshRenderer", "texture": "stripes"},
                                    {"type": "MovingTextures_2", "speed": 2}]},
    {"name": "Fan", "components": [{"type": "Wheels"}]}]})");
  frames(59);
  double t = rt->clock().time;
  auto* water = at("/Water").get<MeshRenderer>();
  auto* belt = at("/Belt").get<MeshRenderer>();
  EXPECT_NEAR(water->textureOffset.y, t * 0.5, 1e-4);
  EXPECT_FLOAT_EQ(water->textureOffset.x, 0);
  EXPECT_NEAR(belt->textureOffset.x, -t * 2, 1e-4);
  EXPECT_FLOAT_EQ(belt->textureOffset.y, 0);

  rt->setTimeScale(0);
  float yaw = at("/Fan").rotation().yawDegrees();
  Vec2 before = water->textureOffset;
  frames(10);
  EXPECT_FLOAT_EQ(water->textureOffset.y, before.y) << "scaled time stands still";
  EXPECT_NEAR(at("/Fan").rotation().yawDegrees() - yaw, 10.0f, 1e-3f) << "Wheels turns on";
}

TEST_F(CosmeticsTest, ChangeTexturesPicksEachRoadTextureAboutAThirdOfTheTime) {
  const std::string scene = R"({"objects": [
    {"name": "Road", "components": [{"type": "Material", "texture": "asphalt"}]},
    {"name": "Street", "components": [{"type": "MeshRenderer", "material": "/Road"}]},
    {"name": "Pick", "components": [{"type": "ChangeTextures", "road": "/Road",
                                     "_texure": ["asphalt", "lines", "checker"]}]}]})";
  int counts[3] = {0, 0, 0};
  const int runs = 300;
  for (int seed = 1; seed <= runs; ++seed) {
    rt->seed(unsigned(seed));
    enter(scene);
    int n = at("/Pick").get<ChangeTextures>()->num;
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    ++counts[n];
    const char* names[] = {"asphalt", "lines", "checker"};
    EXPECT_EQ(at("/Street").get<MeshRenderer>()->textureName(), names[n])
        << "every renderer of the shared material shows the pick";
  }
  for (int c : counts) EXPECT_NEAR(c, runs / 3, runs / 10);

  enter(R"({"objects": [
    {"name": "Road", "components": [{"type": "Material", "texture": "asphalt"}]},
    {"name": "Pick", "components": [{"type": "ChangeTextures", "road": "/Road", "_texure": []}]}]})");
  EXPECT_EQ(at("/Road").get<Material>()->texture, "asphalt") << "no textures: road kept";
}

TEST_F(CosmeticsTest, SampleShowsOnlyTheChosenCar) {
  const std::string scene = R"({"objects": [
    {"name": "C0"}, {"name": "C1"}, {"name": "C2"}, {"name": "C3"}, {"name": "C4"},
    {"name": "Show", "components": [{"type": "Sample",
                                     "car": ["/C0", "/C1", "/C2", "/C3", "/C4"]}]}]})";
  MainMenu::carNumber = 2;
  enter(scene);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(at("/C" + std::to_string(i)).activeSelf(), i == 2) << "car object " << i;
  MainMenu::carNumber = 7;
  enter(scene);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(at("/C" + std::to_string(i)).activeSelf());
}

}  // namespace

}  // namespace ks
