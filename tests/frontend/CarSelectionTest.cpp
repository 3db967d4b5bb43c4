// The car selection scene: the stored car is shown and followed; drive goes to the chosen level.
#include "FrontendFixture.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks::test {
namespace {

// Enters the car selection scene with a prepared store or level choice, runs a frame so its
// scripts start, then reads back the car number, the visible car, the camera target or the scene
// name. The store is written before the scene is entered.
class CarSelectionScene : public Frontend {
 protected:
  // Gives 0 when no car is shown and -1 when more than one is, so a comparison with a number from
  // 1 to 4 also proves the other cars are hidden.
  int carShown() {
    int s = 0;
    for (int n = 1; n <= 4; ++n)
      if (active("/Car" + std::to_string(n))) s = s ? -1 : n;
    return s;
  }
  FollowCamera& camera() { return script<FollowCamera>("/Camera"); }
};

TEST_F(CarSelectionScene, ShowsAndFollowsTheStoredCar) {
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    prefs().setInt("CarNum", n);
    enter("CarSelection");
    frames(1);
    EXPECT_EQ(MainMenu::carNumber, n);
    EXPECT_EQ(carShown(), n);
    EXPECT_EQ(camera().target.get(), at("/Car" + std::to_string(n)).get<CarController>());
  }
}

TEST_F(CarSelectionScene, NoStoredCarChangesNothing) {
  enter("CarSelection");
  frames(1);
  EXPECT_EQ(MainMenu::carNumber, 0);
  EXPECT_EQ(carShown(), 1);  // as the scene has it
  EXPECT_EQ(camera().target.get(), nullptr);
}

TEST_F(CarSelectionScene, DriveGoesOnToTheLevelChosenOnTheGrid) {
  struct Case {
    const char* levelScene;
    const char* scene;
  } cases[] = {{"ParkingMode3", "ParkingMode3"}, {"", "ModeSelection"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.levelScene);
    SceneLink::levelScene = c.levelScene;
    enter("CarSelection");
    frames(1);
    EXPECT_TRUE(press("/CarSelectionUi/Drive"));
    // The scene name is read one frame after the press, as in the Back test below.
    frames(1);
    EXPECT_EQ(rt().sceneName(), c.scene);
  }
}

TEST_F(CarSelectionScene, BackReturnsToTheModeChoice) {
  enter("CarSelection");
  frames(1);
  EXPECT_TRUE(press("/CarSelectionUi/Back"));
  frames(1);
  EXPECT_EQ(rt().sceneName(), "ModeSelection");
}

}  // namespace
}  // namespace ks::test
