// Every vehicle is one thing: the physics body, the drawn model and the level checker agree on
// its size, and the car shown in the showroom is the car driven in the levels.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "app/GameLayers.h"
#include "app/VehicleModels.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "physics/PhysicsWorld.h"
#include "render/ModelFile.h"
#include "vehicle/CarController.h"
#include "vehicle/CarModel.h"
#include "vehicle/VehicleCatalog.h"

namespace ks {
namespace {

constexpr float kClose = 0.03f;  // metres: what a player cannot tell from a perfect fit

const VehicleCatalog& catalog() {
  static const VehicleCatalog cat = VehicleCatalog::load(KERBSIDE_ASSET_DIR);
  return cat;
}

/// The chassis body's box in the car's own space, from its collision shape.
render::Bounds physicsBounds(const CarHandling& car) {
  PhysicsWorld world;
  CarModel model(world, car, {}, {});
  render::Bounds b;
  auto* shape = static_cast<btCompoundShape*>(world.rigidBody(model.body())->getCollisionShape());
  btTransform com = world.rigidBody(model.body())->getCenterOfMassTransform();
  for (int i = 0; i < shape->getNumChildShapes(); ++i) {
    btVector3 mn, mx;
    shape->getChildShape(i)->getAabb(com * shape->getChildTransform(i), mn, mx);
    // A box's margin lies inside its extents: its bounds are the box as described.
    b.add({float(mn.x()), float(mn.y()), float(mn.z())});
    b.add({float(mx.x()), float(mx.y()), float(mx.z())});
  }
  return b;
}

/// Lines "NAME WIDTH LENGTH" a command prints.
std::map<std::string, std::pair<float, float>> run(const std::string& cmd) {
  std::map<std::string, std::pair<float, float>> out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[256];
  while (fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    std::string name;
    float w = 0, l = 0;
    if (in >> name >> w >> l) out[name] = {w, l};
  }
  pclose(p);
  return out;
}

/// The sizes the mode-1 level checker walks its routes with, as it prints them.
std::map<std::string, std::pair<float, float>> checkerSizes() {
  return run("python3 " + std::string(KERBSIDE_ASSET_DIR) + "/levels/mode1/make_levels.py --sizes");
}

TEST(VehicleAgreement, PhysicsModelAndLevelCheckerAgreeOnEverySize) {
  auto checker = checkerSizes();
  ASSERT_EQ(checker.size(), 5u) << "four cars and the size the check walks with";
  float widest = 0, longest = 0;
  for (const CarHandling& car : catalog().all()) {
    SCOPED_TRACE(car.file);
    render::Bounds body = physicsBounds(car);
    render::ModelFile model;
    std::string error;
    ASSERT_TRUE(readModelFile(std::string(KERBSIDE_ASSET_DIR) + "/" + car.model, model, error))
        << error;
    render::Bounds drawn = model.bounds();
    // Width and length: every part counts (bumpers, lamps, wheels).
    EXPECT_NEAR(drawn.size().x, body.size().x, kClose);
    EXPECT_NEAR(drawn.size().z, body.size().z, kClose);
    EXPECT_NEAR(drawn.min.x, body.min.x, kClose);
    EXPECT_NEAR(drawn.max.z, body.max.z, kClose);
    // The roof, and the wheels on the ground under the body.
    EXPECT_NEAR(drawn.max.y, body.max.y, kClose);
    EXPECT_NEAR(drawn.min.y, 0.0f, kClose);
    render::Bounds shell =
        model.boundsOf([](const render::ModelNode& n) { return n.name == "Body"; });
    EXPECT_NEAR(shell.min.y, body.min.y, kClose) << "the body's underside";
    if (car.number <= VehicleCatalog::kCars) {
      std::string name = "car" + std::to_string(car.number);
      ASSERT_TRUE(checker.count(name));
      EXPECT_NEAR(checker[name].first, body.size().x, kClose);
      EXPECT_NEAR(checker[name].second, body.size().z, kClose);
      widest = std::max(widest, body.size().x);
      longest = std::max(longest, body.size().z);
    }
  }
  // The checkers walk the widest and the longest car: mode 1's, and that of modes 2 and 3.
  EXPECT_NEAR(checker["checked"].first, widest, kClose);
  EXPECT_NEAR(checker["checked"].second, longest, kClose);
  auto course =
      run("python3 -c \"import sys; sys.path.insert(0, '" + std::string(KERBSIDE_ASSET_DIR) +
          "/../tools/levels'); import course; print('checked', course.CAR_W, course.CAR_L)\"");
  ASSERT_TRUE(course.count("checked"));
  EXPECT_NEAR(course["checked"].first, widest, kClose);
  EXPECT_NEAR(course["checked"].second, longest, kClose);
}

TEST(VehicleAgreement, WheelsAndLampsOfTheModelSitWhereTheDescriptionPutsThem) {
  for (const CarHandling& car : catalog().all()) {
    SCOPED_TRACE(car.file);
    render::ModelFile model;
    std::string error;
    ASSERT_TRUE(readModelFile(std::string(KERBSIDE_ASSET_DIR) + "/" + car.model, model, error));
    // glTF's x is the car's left: the loader mirrors it, so the front-left wheel is at -x.
    int fl = model.find("WheelFL"), rr = model.find("WheelRR");
    ASSERT_GE(fl, 0);
    ASSERT_GE(rr, 0);
    Vec3 a = model.nodes[size_t(fl)].position, b = model.nodes[size_t(rr)].position;
    EXPECT_NEAR(a.x, -0.5f * car.track, 1e-3f);
    EXPECT_NEAR(a.z, 0.5f * car.wheelBase, 1e-3f);
    EXPECT_NEAR(b.x, 0.5f * car.track, 1e-3f);
    EXPECT_NEAR(a.y, car.wheelRadius, 1e-3f);
    auto wheel = model.boundsOf([](const render::ModelNode& n) { return n.name == "WheelFL"; });
    EXPECT_NEAR(wheel.size().y, 2 * car.wheelRadius, 0.01f);
    for (const char* lamp : {"BrakeLightL", "BrakeLightR", "ReverseLightL", "ReverseLightR",
                             "HeadLightL", "HeadLightR"})
      EXPECT_GE(model.find(lamp), 0) << lamp;
    int brake = model.find("BrakeLightR");
    EXPECT_NEAR(model.nodes[size_t(brake)].position.x, car.brakeLights.at.x, 1e-3f);
    EXPECT_LT(model.nodes[size_t(brake)].position.z, -0.45f * car.length()) << "at the back";
  }
}

class VehicleScenes : public ::testing::Test {
 protected:
  void SetUp() override { rt = openQuietGame(KERBSIDE_ASSET_DIR, systems); }
  void TearDown() override {
    systems = GameSystems();
    rt.reset();
  }
  std::string bodyMesh(const std::string& car) {
    Entity* body = rt->findPath(car + "/Body");
    return body && body->get<MeshRenderer>() ? body->get<MeshRenderer>()->mesh : "(none)";
  }
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
};

TEST_F(VehicleScenes, EachShowroomCarIsTheCarDrivenInTheLevels) {
  std::map<int, std::string> shown, driven;
  ASSERT_TRUE(rt->enterSceneNow("MainMenu"));
  for (int n = 1; n <= 4; ++n) shown[n] = bodyMesh("/Showroom/Turntable/Car" + std::to_string(n));
  for (const char* scene : {"ParkingMode1", "CarSelection"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(rt->enterSceneNow(scene));
    for (int n = 1; n <= 4; ++n) {
      std::string path = std::string(scene) == "ParkingMode1" ? "/Cars/Car" : "/Car";
      path += std::to_string(n);
      Entity* car = rt->findPath(path);
      ASSERT_NE(car, nullptr) << path;
      ASSERT_NE(car->get<CarController>(), nullptr) << path;
      // The model drawn is the model of the description the car drives with.
      EXPECT_EQ(car->get<CarController>()->carNumber, n) << path;
      EXPECT_EQ(bodyMesh(path), catalog().car(n).model + "#Body") << path;
      EXPECT_EQ(bodyMesh(path), shown[n]) << path;
    }
  }
}

TEST(VehicleModels, AModelMadeElsewhereShowsAndDrivesWithTheDescriptionsCollisionSize) {
  // Car 2's model replaced by a file of another shape (data/made-elsewhere.gltf: every part
  // under one root node, a body far larger than the car, lamps and wheels of its own).
  namespace fs = std::filesystem;
  fs::path assets = fs::temp_directory_path() / "ks-made-elsewhere-assets";
  fs::remove_all(assets);
  fs::copy(KERBSIDE_ASSET_DIR, assets, fs::copy_options::recursive);
  fs::copy_file(std::string(KERBSIDE_TEST_DIR) + "/vehicles/data/made-elsewhere.gltf",
                assets / "vehicles" / "car2.gltf", fs::copy_options::overwrite_existing);
  {
    GameSystems systems;
    std::unique_ptr<Runtime> game = openQuietGame(assets.string(), systems);
    Runtime& rt = *game;
    rt.prefs().setInt("CarNum", 2);
    for (const char* scene : {"MainMenu", "ParkingMode1"}) {
      SCOPED_TRACE(scene);
      ASSERT_TRUE(rt.enterSceneNow(scene));
      std::string car =
          std::string(scene) == "MainMenu" ? "/Showroom/Turntable/Car2" : "/Cars/Car2";
      // The model's own tree, with the wheels and lamps lifted to the car for posing.
      ASSERT_NE(rt.findPath(car + "/Car/Body"), nullptr);
      for (const char* part : {"WheelFL", "WheelRR", "BrakeLightL"})
        EXPECT_NE(rt.findPath(car + "/" + part), nullptr) << part;
    }
    rt.frame(1.0 / 60);
    CarController* driven = rt.findPath("/Cars/Car2")->get<CarController>();
    ASSERT_NE(driven->model(), nullptr);
    const CarHandling& described = catalog().car(2);
    render::Bounds body = physicsBounds(driven->model()->handling());
    EXPECT_NEAR(body.size().x, described.width(), 1e-3f) << "the description's width, not 3 m";
    EXPECT_NEAR(body.size().z, described.length(), 1e-3f) << "the description's length, not 6 m";
    // The front-left wheel sits where the simulation puts it, not where the file had it.
    Entity* wheel = rt.findPath("/Cars/Car2/WheelFL");
    EXPECT_NEAR(wheel->localPosition().x, -0.5f * described.track, 0.01f);
    EXPECT_NEAR(wheel->localPosition().z, 0.5f * described.wheelBase, 0.01f);
    systems = GameSystems();
  }
  fs::remove_all(assets);
}

}  // namespace
}  // namespace ks
