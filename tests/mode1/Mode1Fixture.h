#pragma once
// The real mode-1 scene on a runtime with physics and the car package, headless, with an
// in-memory store: what a level test drives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameLayers.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/levels/parking/CheckPointsG1.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/parking/ParkPointG1.h"
#include "game/levels/parking/Parkingg.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleLayer.h"

namespace ks::test {

class Mode1Test : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  GameSystems systems;

  void SetUp() override {
    rt = openQuietGame(KERBSIDE_ASSET_DIR, systems);
    MainMenu::levelNo2 = 1;
  }
  void TearDown() override {
    systems = GameSystems();
    rt.reset();
  }

  /// Enters the mode-1 scene at `level` (levelNo2) and runs its first frame.
  void enterLevel(int level) {
    MainMenu::levelNo2 = level;
    ASSERT_TRUE(rt->enterSceneNow("ParkingMode1")) << lastLog();
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(1.0 / 60);
  }
  /// Runs frames until `seconds` of game time have passed.
  void gameTime(double seconds) {
    double end = rt->clock().time + seconds;
    int guard = 0;
    while (rt->clock().time + 1e-9 < end && ++guard < 2000000) rt->frame(1.0 / 60);
  }
  /// Runs frames until `pred` holds (or `limit` game seconds pass); returns the game time then.
  template <class Pred>
  double until(Pred pred, double limit = 30) {
    double end = rt->clock().time + limit;
    while (!pred() && rt->clock().time < end) rt->frame(1.0 / 60);
    EXPECT_TRUE(pred()) << "not reached within " << limit << " s of game time";
    return rt->clock().time;
  }
  std::string lastLog() const { return rt->log().lines().empty() ? "" : rt->log().lines().back(); }

  GamePlay1& gp() { return *rt->findComponent<GamePlay1>(); }
  Entity& at(const std::string& path) {
    Entity* e = rt->findPath(path);
    if (!e) ADD_FAILURE() << "no object " << path;
    return *e;
  }
  bool active(const std::string& path) { return at(path).activeInScene(); }
  Entity& car() { return *gp().playerTag.get(); }
  /// The car enters (true) or leaves the zone object, as the physics system reports it.
  void touch(Entity& zone, bool entered = true) { rt->zoneCall(zone, car(), entered); }
  /// The first active object of the current level with this tag.
  Entity& tagged(const std::string& tag) {
    Entity* e = rt->findActiveByTag(tag);
    if (!e) ADD_FAILURE() << "no active object tagged " << tag;
    return *e;
  }
  bool carFrozen() { return car().get<RigidBody>()->kinematic; }
  std::string text(const std::string& path) { return at(path).get<Text>()->text; }
  void press(const std::string& path) {
    auto* b = at(path).get<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->press()) << path << " is not pressable";
  }
};

}  // namespace ks::test
