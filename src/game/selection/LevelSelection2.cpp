/*
 * Carries a level choice into the mode-2 scene: the panel gives way to the loading object, and
 * Scene1 changes the scene after its wait. LevelNo is static, so the choice outlives this scene's
 * objects.
 */
#include "game/selection/LevelSelection2.h"

#include "engine/Runtime.h"
#include "game/menus/MainMenu0.h"

namespace ks {

bool LevelSelection2::musicWanted() const { return MainMenu0::musicCheck; }

void LevelSelection2::chooseLevel(int level) {
  levelsPanel->setActive(false);
  loading->setActive(true);
  startSequence("Scene1");
  // Still set in time although the sequence is already started, because Scene1 waits before it
  // loads.
  LevelNo = level;
}

Sequence LevelSelection2::Scene1() {
  co_await wait(2);
  runtime().loadScene(parking().scene);
}

void LevelSelection2::describe(ClassBuilder<LevelSelection2>& c) {
  describeShared(c, true, false);
  describeLevels<LevelSelection2, 11>(c, "Level%d", std::make_integer_sequence<int, 10>{});
  c.operation("Button", &LevelSelection2::Button)
      .operation("Tilt", &LevelSelection2::Tilt)
      .operation("Steer", &LevelSelection2::Steer);
  c.sequence("Scene1", &LevelSelection2::Scene1);
  c.global("LevelNo", &LevelNo);
}

}  // namespace ks
