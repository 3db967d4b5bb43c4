#include "game/selection/LevelSelection1.h"

#include "engine/Runtime.h"
#include "game/menus/SceneLink.h"

namespace ks {

void LevelSelection1::chooseLevel(int level) {
  selectBtn->setActive(true);
  // The mode-1 level scene reads its level from the main menu's choice; hand it over here too,
  // so the level the player picked on this grid is the one played.
  parking().setLevelGlobal(level - parking().keyOffset);
  SceneLink::levelScene = parking().scene;
}

void LevelSelection1::Select() {
  levelsPanel->setActive(false);
  loading->setActive(true);
  runtime().loadScene("CarSelection");
}

void LevelSelection1::describe(ClassBuilder<LevelSelection1>& c) {
  describeShared(c, false, true);
  describeLevels<LevelSelection1, 1>(c, "Level%02d", std::make_integer_sequence<int, 10>{});
  c.operation("Select", &LevelSelection1::Select);
}

}  // namespace ks
