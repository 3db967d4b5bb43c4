// The mode-2 and mode-3 controllers on the real scenes: what differs from mode 1 (the car,
// the music, the bay flags, the layout toggle), and what every level group holds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "app/GameLayers.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/levels/parking/GamePlay2.h"
#include "game/levels/parking/GamePlay3.h"
#include "game/levels/parking/ParkPointG2.h"
#include "game/levels/parking/ParkPointG3.h"
#include "game/levels/parking/ParkingFlow.h"
#include "game/levels/parking/Parkingg.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu0.h"
#include "game/selection/LevelSelection2.h"
#include "vehicle/Autopilot.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/VehicleLayer.h"

namespace ks::test {

// Opens a quiet game for each test and keeps its systems beside it. The scene is not chosen here:
// a test sets the level globals first and then calls enter(), since the controllers read them on
// the way in.
class ModesTest : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt;
  GameSystems systems;

  void SetUp() override { rt = openQuietGame(KERBSIDE_ASSET_DIR, systems); }
  void TearDown() override {
    // The systems belong to the runtime and go with it, so the pointers to them are dropped before
    // it is.
    systems = GameSystems();
    rt.reset();
  }
  void enter(const std::string& scene) {
    // On failure the last log line becomes the message. ASSERT leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(rt->enterSceneNow(scene)) << rt->log().lines().back();
    // One frame runs after loading, so the tests see the scene as the controller has left it after
    // its first frame.
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt->frame(1.0 / 60);
  }
  Entity& at(const std::string& path) {
    Entity* e = rt->findPath(path);
    if (!e) ADD_FAILURE() << "no object " << path;
    return *e;
  }
};

// The stored car is 4, so a controller that followed the store would draw the same car for each
// seed and leave seen with one entry instead of four.
TEST_F(ModesTest, Mode2DrivesARandomCarWhateverTheShowroomHolds) {
  rt->prefs().setInt("CarNum", 4);
  LevelSelection2::LevelNo = 13;
  std::set<int> seen;
  for (unsigned seed = 1; seed <= 12; ++seed) {
    rt->seed(seed);
    enter("EasyStuntMode2");
    auto* gp = rt->findComponent<GamePlay2>();
    ASSERT_NE(gp, nullptr);
    seen.insert(gp->carcolor);
    // carcolor counts from 0 and the car objects from 1, so 0 is Car1 and 3 is Car4.
    Entity& driven = at("/Cars/Car" + std::to_string(gp->carcolor + 1));
    EXPECT_TRUE(driven.activeInScene());
    // The controller the completion slows down is the driven car's, not the one wired.
    EXPECT_EQ(gp->carController.get(), driven.get<CarController>());
    EXPECT_EQ(gp->playerTag.get(), &driven);
    int shown = 0;
    // Adds up the shown cars, so that the three not drawn are proved hidden.
    for (int i = 1; i <= 4; ++i) shown += at("/Cars/Car" + std::to_string(i)).activeInScene();
    EXPECT_EQ(shown, 1);
  }
  EXPECT_EQ(seen.size(), 4u) << "twelve seeds drew fewer than the four cars";
}

TEST_F(ModesTest, Mode2MusicFollowsTheTitleFlagOnStartButResumeAndReplayTurnItOn) {
  // Set before the scene is entered, because the track is switched on or left off at the start.
  MainMenu0::musicCheck = false;
  LevelSelection2::LevelNo = 11;
  enter("EasyStuntMode2");
  auto* gp = rt->findComponent<GamePlay2>();
  EXPECT_FALSE(at("/Music/Track1").activeInScene());
  gp->Pause();
  EXPECT_TRUE(at("/Canvas/PausePanel").activeInScene());
  // A pause slows time to a hundredth and does not stop it, so frames still move the clock a
  // little.
  EXPECT_DOUBLE_EQ(rt->timeScale(), 0.01);
  gp->Resume();
  // Resume switches the track on although the title flag is still false.
  EXPECT_TRUE(at("/Music/Track1").activeInScene());
  EXPECT_DOUBLE_EQ(rt->timeScale(), 1.0);
  MainMenu0::musicCheck = true;
  enter("EasyStuntMode2");
  EXPECT_TRUE(at("/Music/Track1").activeInScene());
  // The flag is class-level and outlives the test, so it is put back.
  MainMenu0::musicCheck = false;
}

// From Wheel, mode 2 goes through Buttons and Tilt back to Wheel. Mode 3 leaves Tilt out, so its
// second press is already back at Wheel and the third gives Buttons again.
TEST_F(ModesTest, LayoutTogglesCycleThreeStepsInMode2AndTwoInMode3) {
  struct Case {
    const char* scene;
    std::vector<ControlLayout> presses;
  } cases[] = {
      {"EasyStuntMode2", {ControlLayout::Buttons, ControlLayout::Tilt, ControlLayout::Wheel}},
      {"ParkingMode3", {ControlLayout::Buttons, ControlLayout::Wheel, ControlLayout::Buttons}},
  };
  LevelSelection2::LevelNo = 11;
  MainMenu::levelNo3 = 1;
  for (const Case& c : cases) {
    enter(c.scene);
    // Found by type name, because the two scenes have different controllers; the cast to their
    // shared base lets one loop press the toggle in both.
    auto* gp = dynamic_cast<ParkingFlow*>(rt->findComponentOfType(
        std::string(c.scene) == "ParkingMode3" ? "GamePlay3" : "GamePlay2"));
    ASSERT_NE(gp, nullptr);
    EXPECT_EQ(controlLayout(), ControlLayout::Wheel) << c.scene;
    for (ControlLayout want : c.presses) {
      gp->ControlChange();
      // The layout is read after a frame, so the choice must outlast the controller's own work in
      // that frame and not be turned back to Wheel.
      frames(1);
      EXPECT_EQ(controlLayout(), want) << c.scene;
    }
  }
}

// The store says 1 and the menu says 3, so the car that appears tells which of the two mode 3
// reads.
TEST_F(ModesTest, Mode3DrivesTheMenusCarAndLeavesTheStoredOneAlone) {
  rt->prefs().setInt("CarNum", 1);
  MainMenu::carNumber = 3;
  MainMenu::levelNo3 = 2;
  enter("ParkingMode3");
  EXPECT_TRUE(at("/Cars/Car3").activeInScene());
  EXPECT_FALSE(at("/Cars/Car1").activeInScene());
  EXPECT_EQ(MainMenu::carNumber, 3);
  EXPECT_EQ(rt->findComponent<GamePlay3>()->carController.get(),
            at("/Cars/Car3").get<CarController>());
  // A level entered without the menus (car number 0) drives car 1.
  MainMenu::carNumber = 0;
  enter("ParkingMode3");
  EXPECT_TRUE(at("/Cars/Car1").activeInScene());
}

TEST_F(ModesTest, BaysOfModes2And3ForgetTheCarWhenItLeaves) {
  struct Case {
    const char* scene;
    // Each bay script has a class-level flag of its own, so the row points to the one its scene
    // must change.
    bool* flag;
  } cases[] = {{"EasyStuntMode2", &ParkPointG2::isCollided},
               {"ParkingMode3", &ParkPointG3::isCollided}};
  LevelSelection2::LevelNo = 16;
  MainMenu::levelNo3 = 6;
  for (const Case& c : cases) {
    enter(c.scene);
    Entity* bay = rt->findActiveByTag("ParkPoint");
    ASSERT_NE(bay, nullptr) << c.scene;
    Entity* car = rt->findActiveByTag("Player");
    ASSERT_NE(car, nullptr);
    // No frame runs between entering and leaving, so the controller has no chance to act on the
    // flag: it is the leave call alone that clears it.
    rt->zoneCall(*bay, *car, true);
    EXPECT_TRUE(*c.flag) << c.scene;
    rt->zoneCall(*bay, *car, false);
    EXPECT_FALSE(*c.flag) << c.scene;
  }
}

TEST_F(ModesTest, TheFirstJumpIsFlownNotRolledAcross) {
  // Level 15: a kicker rising to 1.6 m ends at z = 37, a 3.1 m gap over the pit, a landing
  // 0.25 m lower. The car leaves the lip fast and stays above the landing's height until it
  // is over the landing, with every car.
  for (int car = 1; car <= 4; ++car) {
    LevelSelection2::LevelNo = 15;
    bool drawn = false;
    // The car is drawn at random and cannot be asked for, so seeds are tried until the wanted one
    // comes up. The loop stops before entering again, which leaves the scene with that car loaded
    // for the run below.
    for (unsigned seed = 1; seed < 100 && !drawn; ++seed) {
      rt->seed(seed);
      enter("EasyStuntMode2");
      drawn = rt->findComponent<GamePlay2>()->carcolor + 1 == car;
    }
    ASSERT_TRUE(drawn);
    auto* gp = rt->findComponent<GamePlay2>();
    VehicleLayer* layer = VehicleLayer::of(*rt);
    ASSERT_EQ(layer->autopilot().start(*rt), "");
    layer->setAutopilotActive(true);
    float lowest = 1e9f, lipSpeed = 0;
    // 720 frames of a sixtieth of a second, which is 12 s of game time.
    for (int i = 0; i < 60 * 12; ++i) {
      frames(1);
      Vec3 p = gp->playerTag->position();
      // The highest speed within half a metre of the lip at z = 37. It stays 0 if the car never
      // gets that far, and the speed check then fails.
      if (p.z > 36.5 && p.z < 37.5) lipSpeed = std::max(lipSpeed, gp->carController->speed());
      // The gap runs from 37.0 to 40.1, its 3.1 m. Only heights in between count, so neither the
      // ramp before it nor the landing after it affects the lowest one.
      if (p.z > 37.0 && p.z < 40.1) lowest = std::min(lowest, p.y);
    }
    layer->setAutopilotActive(false);
    EXPECT_GT(lipSpeed, 40.0f) << "car " << car;
    EXPECT_GT(lowest, 1.1f) << "car " << car << " dropped into the gap";
    EXPECT_EQ(Parkingg::counterr, 0) << "car " << car;
  }
}

namespace {

// Visits an object before its children, at any depth. It does not ask whether an object is active,
// so the parts of hidden groups are visited too.
void walk(Entity& e, const std::function<void(Entity&)>& fn) {
  fn(e);
  for (size_t i = 0; i < e.childCount(); ++i) walk(e.child(i), fn);
}

}  // namespace

// All the groups of a scene are checked after entering it once, shown or not. Mode 3's levels 1 to
// 15 are the groups lv21 to lv35.
TEST_F(ModesTest, EveryLevelGroupHoldsItsPartsAndTheModesBayScript) {
  struct Case {
    const char* scene;
    int first, last;
    const char* bayScript;
  } cases[] = {{"EasyStuntMode2", 11, 20, "ParkPointG2"}, {"ParkingMode3", 21, 35, "ParkPointG3"}};
  LevelSelection2::LevelNo = 11;
  MainMenu::levelNo3 = 1;
  for (const Case& c : cases) {
    enter(c.scene);
    for (int n = c.first; n <= c.last; ++n) {
      Entity& group = at("/Levels/lv" + std::to_string(n));
      int flares = 0, checks = 0, coins = 0, failed = 0, bays = 0, route = 0;
      walk(group, [&](Entity& e) {
        // Each comparison adds 0 or 1, so one walk fills all the counts.
        flares += e.tag() == "Flare";
        checks += e.tag() == "Check1" || e.tag() == "Check2" || e.tag() == "Check3";
        coins += e.tag() == "Coin";
        failed += e.tag() == "Failed";
        // activeSelf is asked rather than activeInScene: a bay in a group that is not shown would
        // never be active in the scene, and its count would stay 0. A bay switched off by itself
        // is not counted.
        if (e.tag() == "ParkPoint" && e.activeSelf()) {
          ++bays;
          bool script = false;
          // One match among the bay's components is enough, whatever else it carries.
          for (auto& comp : e.components()) script |= comp->type().name == c.bayScript;
          EXPECT_TRUE(script) << c.scene << " lv" << n;
        }
        route += e.name() == "Route";
      });
      std::string where = std::string(c.scene) + " lv" + std::to_string(n);
      // Single parts are checked exactly, since a second flare, bay or route would be as wrong as
      // none; coins and failure zones only need a minimum and may differ between levels.
      EXPECT_EQ(flares, 1) << where;
      EXPECT_EQ(checks, 3) << where;
      EXPECT_GE(coins, 3) << where;
      EXPECT_GE(failed, 5) << where;
      EXPECT_EQ(bays, 1) << where;
      EXPECT_EQ(route, 1) << where;
    }
  }
}

}  // namespace ks::test
