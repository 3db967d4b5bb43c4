/*
 * On start, sets normal time scale, hands the lock overlays their level range and switches the
 * music; chooseLayout() saves the layout before starting the sequence.
 */
#include "game/selection/LevelGrid.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/state/StoreKeys.h"

namespace ks {

void LevelGrid::onStart() {
  runtime().setTimeScale(1);
  locks_.find(runtime(), firstLocked(), lastLevel());
  music->setActive(musicWanted());
}

// The stored value is inverted: 0 means the music plays.
bool LevelGrid::musicWanted() const { return keys::kMusic.read(runtime().prefs()) == 0; }

void LevelGrid::onFrame() { locks_.refresh(runtime()); }

void LevelGrid::Back() { runtime().loadScene("ModeSelection"); }

void LevelGrid::chooseLayout(const std::string& stored) {
  keys::kControl.write(runtime().prefs(), stored);
  ControlPanel->setActive(false);
  loading->setActive(true);
  startSequence("Scene1");
}

}  // namespace ks
