/*
 * Prepares the bus level and answers its buttons. The start step resets the clock, camera index,
 * stars and time label, takes over the stored control choice and opens the record for the bus.
 * From then on the frame step keeps writing the layout chosen by `controlCounter`, so a control
 * change only has to move that counter, while the other buttons act at once on the clock, panels,
 * cameras or sky.
 */
#include "game/levels/route/GamePlay0.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/levels/Visibility.h"
#include "game/levels/records/BestRun.h"
#include "game/menus/MainMenu0.h"
#include "game/state/BuildSettings.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"

namespace ks {

void GamePlay0::onStart() {
  Runtime& rt = runtime();
  rt.setTimeScale(1);
  // Camera counts on from here, so with several cameras its first press shows entry 1.
  ind = 0;
  show(Bus1, true);
  show(star1, false);
  show(star2, false);
  show(star3, false);
  // The stored word must match one of these three exactly; any other text leaves the shared layout
  // unchanged.
  const std::string control = keys::kControl.read(rt.prefs());
  if (control == "Button") controlLayout() = ControlLayout::Buttons;
  if (control == "Tilt") controlLayout() = ControlLayout::Tilt;
  if (control == "Steering") controlLayout() = ControlLayout::Wheel;
  show(Sound, MainMenu0::musicCheck);
  rt.log().info(MainMenu0::musicCheck ? "true" : "false");
  TimeDisplay->set("00:00");
  // The loop is one level: its content is the scene's, as the records object lists it.
  if (BestRun* records = BestRun::of(rt); records && Bus1)
    records->begin({RecordLevel::kBus, 1}, {}, Bus1->get<CarController>());
}

void GamePlay0::onFrame() {
  // Every frame, so whatever the start step chose lasts one frame only.
  if (controlCounter == 1) controlLayout() = ControlLayout::Wheel;
  if (controlCounter == 2) controlLayout() = ControlLayout::Buttons;
  if (controlCounter == 3) controlLayout() = ControlLayout::Tilt;
}

// Cycles 1, 2, 3 and back to 1; onFrame applies the new value on its next run.
void GamePlay0::ControlChange() { controlCounter = controlCounter < 3 ? controlCounter + 1 : 1; }

void GamePlay0::Pause() {
  // Nearly stops the game instead of freezing it: one second of game time takes 100 real seconds.
  runtime().setTimeScale(0.01);
  show(pausePanel, true);
  show(driveButtons, false);
}

void GamePlay0::Resume() {
  runtime().setTimeScale(1);
  show(pausePanel, false);
  show(driveButtons, true);
}

void GamePlay0::Replay() {
  // Replay can be pressed while the clock is slowed by Pause, so normal speed returns before the
  // reload.
  runtime().setTimeScale(1);
  show(Controlss, true);
  runtime().reloadScene();
}

void GamePlay0::Home() { runtime().loadScene(0); }

// The rate button leads to the game's own store page, as the other rate buttons do.
void GamePlay0::RateUs() { runtime().platform().openLink(buildSettings(runtime()).ownStorePage()); }

void GamePlay0::Camera() {
  if (cameras.empty()) return;
  for (auto& c : cameras) show(c, false);
  // With three cameras the index runs 0, 1, 2, 0. Switching all of them off first leaves just the
  // new one on, and an index past the end also returns to 0.
  ind = ind >= int(cameras.size()) - 1 ? 0 : ind + 1;
  show(cameras[size_t(ind)], true);
}

void GamePlay0::ChangeSkybox() {
  // An empty list keeps the current sky.
  if (!Skyboxes.empty()) runtime().sky() = Skyboxes[0];
}

void GamePlay0::describe(ClassBuilder<GamePlay0>& c) {
  c.field("Bus1", &GamePlay0::Bus1)
      .field("pausePanel", &GamePlay0::pausePanel)
      .field("driveButtons", &GamePlay0::driveButtons)
      .field("Controlss", &GamePlay0::Controlss)
      .field("cameras", &GamePlay0::cameras)
      .field("ind", &GamePlay0::ind)
      .field("Skyboxes", &GamePlay0::Skyboxes)
      .field("TimeDisplay", &GamePlay0::TimeDisplay)
      .field("star1", &GamePlay0::star1)
      .field("star2", &GamePlay0::star2)
      .field("star3", &GamePlay0::star3)
      .field("Sound", &GamePlay0::Sound)
      .field("controlCounter", &GamePlay0::controlCounter);
  c.operation("ControlChange", &GamePlay0::ControlChange)
      .operation("Pause", &GamePlay0::Pause)
      .operation("Resume", &GamePlay0::Resume)
      .operation("Replay", &GamePlay0::Replay)
      .operation("Home", &GamePlay0::Home)
      .operation("RateUs", &GamePlay0::RateUs)
      .operation("Camera", &GamePlay0::Camera)
      .operation("ChangeSkybox", &GamePlay0::ChangeSkybox);
}

}  // namespace ks
