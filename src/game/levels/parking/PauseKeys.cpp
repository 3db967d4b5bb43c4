#include "game/levels/parking/PauseKeys.h"

#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/state/Options.h"

namespace ks {

void PauseKeys::onFrame() {
  Runtime& rt = runtime();
  const bool back = rt.platform().backKeyHeld();
  const bool pressed = (back && !backWasHeld_) || Options::of(rt).pressed(DriveAction::Pause);
  backWasHeld_ = back;
  if (!pressed) return;
  // Only while driving: behind a panel or the ad wait the level is already held.
  Entity* drive = playing.get();
  if (!drive || !drive->activeInScene()) return;
  if (Button* b = pauseButton.get(); b && b->entity().activeInScene()) b->press();
}

void PauseKeys::describe(ClassBuilder<PauseKeys>& c) {
  c.field("pauseButton", &PauseKeys::pauseButton).field("playing", &PauseKeys::playing);
}

}  // namespace ks
