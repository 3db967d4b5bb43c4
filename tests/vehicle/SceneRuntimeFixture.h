#pragma once
// A headless runtime with physics and the vehicle layer on a scene file of tests/vehicle/data
// (prefabs come from the game's assets), and a script that records zone and collision calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/Script.h"
#include "engine/components/World.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleLayer.h"

namespace ks::test {

/// Records "enter X", "leave X" and "hit X" calls.
class ZoneProbe : public Script {
 public:
  std::vector<std::string> calls;
  void onZoneEntered(Entity& o) override { calls.push_back("enter " + o.name()); }
  void onZoneLeft(Entity& o) override { calls.push_back("leave " + o.name()); }
  void onCollided(Entity& o) override { calls.push_back("hit " + o.name()); }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  static void describe(ClassBuilder<ZoneProbe>&) {}
};

/// The car package's view of a body model, without drawing: the nodes it poses and lights.
/// (The game makes "vehicles/NAME" from the glTF files; this layer's tests do without them.)
inline Json bareVehicleModel(const std::string&) {
  Json children = Json::array();
  for (const char* w : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
    children.push_back({{"name", w}});
  for (const char* l : {"BrakeLightL", "BrakeLightR", "ReverseLightL", "ReverseLightR"})
    children.push_back({{"name", l}, {"active", false}});
  return {{"name", "Model"}, {"children", children}};
}

class SceneRuntime {
 public:
  explicit SceneRuntime(const std::string& file) {
    RuntimeOptions o;
    o.assetDir = KERBSIDE_ASSET_DIR;
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    registerEngineComponents(rt->types());
    registerVehicleComponents(rt->types());
    registerScript<ZoneProbe>(rt->types(), "ZoneProbe");
    physics = installPhysics(*rt);
    vehicle = installVehicle(*rt);
    rt->setPrefabMaker("vehicles/", bareVehicleModel);
    std::string path = std::string(KERBSIDE_TEST_DIR) + "/vehicle/data/" + file;
    loaded = rt->enterSceneFile(path, "Test");
  }
  ~SceneRuntime() {
    vehicle.reset();
    physics.reset();
    rt.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(1.0 / 60);
  }
  Entity& at(const std::string& path) {
    Entity* e = rt->findPath(path);
    if (!e) throw std::runtime_error("no object " + path);
    return *e;
  }
  ZoneProbe& probe(const std::string& path) { return *at(path).get<ZoneProbe>(); }
  CarController& car() { return *at("/Car").get<CarController>(); }
  /// Runs frames until the car's z passes `z` (or a time limit).
  void driveTo(float z) {
    for (int i = 0; i < 60 * 30 && car().entity().position().z < z; ++i) frames(1);
  }

  std::unique_ptr<Runtime> rt;
  std::unique_ptr<PhysicsSystem> physics;
  std::unique_ptr<VehicleLayer> vehicle;
  bool loaded = false;
};

}  // namespace ks::test
