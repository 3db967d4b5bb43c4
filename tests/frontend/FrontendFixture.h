#pragma once
// The game's real front-end scenes on a runtime with every component and script registered,
// a fresh in-memory store and the class-level fields back at their start values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameLayers.h"
#include "app/VehicleModels.h"
#include "engine/BuildList.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu0.h"
#include "game/menus/SceneLink.h"
#include "game/selection/LevelSelection2.h"
#include "game/state/BuildSettings.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/VehicleLayer.h"

namespace ks::test {

class Frontend : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override {
    controlLayout() = ControlLayout::Buttons;

    RuntimeOptions o;
    o.assetDir = KERBSIDE_ASSET_DIR;
    o.headless = true;
    rt_ = std::make_unique<Runtime>(std::move(o));
    rt_->log().setEcho(false);
    loadGameData(*rt_);
    registerAllTypes(rt_->types());
    rt_->types().resetGlobals();  // every class-level field as a fresh program has it
    vehicles_ = std::make_unique<VehiclePrefabs>(*rt_);  // the showroom's and levels' cars
  }

  Runtime& rt() { return *rt_; }
  PrefStore& prefs() { return rt_->prefs(); }

  void enter(const std::string& scene) { ASSERT_TRUE(rt_->enterSceneNow(scene)) << lastLog(); }
  /// Enters a scene file of tests/frontend/data (not in the build).
  void enterData(const std::string& file) {
    auto rel = std::filesystem::relative(std::string(KERBSIDE_TEST_DIR) + "/frontend/data/" + file,
                                         rt_->assetDir());
    ASSERT_TRUE(rt_->enterSceneFile(rel.string(), file)) << lastLog();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt_->frame(kFrame);
  }
  /// Runs frames until `seconds` of game time have passed (the time scale must not be 0).
  void gameSeconds(double seconds) {
    double until = rt_->clock().time + seconds;
    for (int guard = 0; rt_->clock().time + 1e-9 < until && guard < 100000; ++guard)
      rt_->frame(kFrame);
  }

  Entity& at(const std::string& path) {
    Entity* e = rt_->findPath(path);
    if (!e) throw std::runtime_error("no object at " + path);
    return *e;
  }
  bool active(const std::string& path) { return at(path).activeInScene(); }
  std::string text(const std::string& path) { return at(path).get<Text>()->text; }
  /// A player's press; false when the button is not live and pressable.
  bool press(const std::string& path) { return at(path).get<Button>()->press(); }
  bool pressable(const std::string& path) {
    auto* b = at(path).get<Button>();
    return b->live() && b->pressable;
  }
  template <class T>
  T& script(const std::string& path) {
    T* s = at(path).get<T>();
    if (!s) throw std::runtime_error("no such script on " + path);
    return *s;
  }
  std::string lastLog() const {
    auto& l = rt_->log().lines();
    return l.empty() ? std::string() : l.back();
  }
  bool logged(const std::string& line) const { return rt_->log().contains(line); }

 private:
  std::unique_ptr<Runtime> rt_;
  std::unique_ptr<VehiclePrefabs> vehicles_;  // released before the runtime
};

/// The main menu scene: helpers for its screens (children of /MainMenu by index).
class MainMenuTest : public Frontend {
 protected:
  static constexpr const char* kScreens[12] = {"TopShade",      "HomePanel",     "MissionPanel",
                                               "ExitPanel",     "SettingsPanel", "ConsentPanel",
                                               "ShowroomPanel", "ModePanel",     "ParkingPanelB",
                                               "ParkingPanelA", "LoadingPanelA", "LoadingPanelB"};

  MainMenu& menu() { return script<MainMenu>("/MainMenu"); }
  bool shown(int child) { return menu().screen(child).activeInScene(); }
  /// Screens 1..11 shown now, as a sorted list of indices.
  std::vector<int> shownScreens() {
    std::vector<int> v;
    for (int i = 1; i <= 11; ++i)
      if (shown(i)) v.push_back(i);
    return v;
  }
  /// Click sounds asked for on the menu object since the last call.
  int clicks() {
    auto& reqs = at("/MainMenu").get<AudioSource>()->requests;
    int n = 0;
    for (auto& r : reqs) n += r.kind == AudioSource::Request::Play;
    reqs.clear();
    return n;
  }
  void command(const std::string& c) { menu().MenuSelection(c); }
};

}  // namespace ks::test
