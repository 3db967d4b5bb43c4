#include "game/selection/LevelSelection3.h"

#include "engine/Runtime.h"
#include "game/menus/SceneLink.h"

namespace ks {

void LevelSelection3::chooseLevel(int level) {
  selectBtn->setActive(true);
  // The mode-3 level scene reads its level (1..15) from the main menu's choice; hand the level
  // picked here over too, so it is the one played.
  parking().setLevelGlobal(level - parking().keyOffset);
  SceneLink::levelScene = parking().scene;
}

void LevelSelection3::Select() {
  levelsPanel->setActive(false);
  loading->setActive(true);
  runtime().loadScene("CarSelection");
}

Sequence LevelSelection3::Scene1() {
  co_await wait(2);
  runtime().loadScene("CarSelection");
}

void LevelSelection3::describe(ClassBuilder<LevelSelection3>& c) {
  describeShared(c, true, true);
  describeLevels<LevelSelection3, 21>(c, "Level%d", std::make_integer_sequence<int, 15>{});
  c.operation("Select", &LevelSelection3::Select)
      .operation("Button", &LevelSelection3::Button)
      .operation("Tilt", &LevelSelection3::Tilt)
      .operation("Steer", &LevelSelection3::Steer);
  c.sequence("Scene1", &LevelSelection3::Scene1);
}

}  // namespace ks
