/*
 * Runs a mission from load to outcome and carries its state from one load to the next. Creation
 * picks tutorial, sky and sound; the start step publishes `Instance`, applies the stored controls
 * and opens the record, and after that the methods answer the car's script and the panel buttons.
 * Missions share one scene, so moving on or continuing means changing static values such as
 * `levelNo` and `isCheck` and then reloading. Coins, unlocks and the control choice live in the
 * preference store.
 */
#include "game/levels/route/GamePlay.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/ads/ADManager.h"
#include "game/levels/Visibility.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/records/BestRun.h"
#include "game/levels/route/CheckpointController.h"
#include "game/levels/route/PlayerScript.h"
#include "game/levels/route/playerscript1.h"
#include "game/menus/MainMenu.h"
#include "game/selection/LevelSeletion.h"
#include "game/state/BuildSettings.h"
#include "game/state/Coins.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/DriveControls.h"

namespace ks {

// ---- creation and start-up --------------------------------------------------------------------

void GamePlay::onCreate() {
  // A stored 1 hides the overlay at once. Until Delay has run and stored that 1, each load
  // schedules it again.
  Runtime& rt = runtime();
  if (keys::kTutorial.read(rt.prefs()) == 1)
    show(tutorial, false);
  else
    callLater("Delay", 4.0);

  // The last sky is never drawn: the draw runs over all entries but the last.
  if (sky.size() >= 2) {
    // With four skies this is randomRange(0, 3), which yields 0, 1 or 2.
    const int index = rt.randomRange(0, int(sky.size()) - 1);
    rt.sky() = sky[size_t(index)];
    // The same index picks the sound, so both lists must keep the same order. A sky beyond the end
    // of `sound` switches on no sound object.
    if (size_t(index) < sound.size()) show(sound[size_t(index)], true);
  }
  // With fewer than two skies there is nothing to draw from: the scene's own sky stays.
}

void GamePlay::Delay() {
  show(tutorial, false);
  keys::kTutorial.write(runtime().prefs(), 1);
}

void GamePlay::onStart() {
  Runtime& rt = runtime();
  rt.platform().setKeepScreenAwake(true);
  // PlayerScript reports the outcome through this reference, and each load points it at the new
  // controller.
  Instance = refTo(this);
  rt.setTimeScale(1);
  // Values other than 0 and 1 leave the listener's volume as it was.
  if (MainMenu::soundNo == 1) rt.listener().volume = 1;
  if (MainMenu::soundNo == 0) rt.listener().volume = 0;

  // 1 is the wheel layout and 0 the touch buttons; another stored value leaves the scene's own
  // buttons as they are.
  const int control = keys::kMissionControl.read(rt.prefs());
  if (control == 1 || control == 0) applyControl(control);
  lvlText->set(std::to_string(MainMenu::levelNo));
  beginRecords();

  if (ADManager* ad = ADManager::Instance(runtime())) {
    ad->HideBannerTopLeftLarge();
    ad->HideBannerTopRight();
  }
}

void GamePlay::beginRecords() {
  Runtime& rt = runtime();
  // The test needs `isCheck` as SetPositionsOfPlayer left it, so it has to run before
  // CheckpointController::onStart clears the flag.
  BestRun* records = BestRun::of(rt);
  // A run continued from a gate started there, not at the start line: it sets no record.
  if (!records || isCheck) return;
  const int n = MainMenu::levelNo;
  Entity* group = nullptr;
  // Level numbers start at 1 and the list at 0: level 1 takes levels[0]. A number outside the
  // list, or an empty entry, leaves `group` null and no record is begun.
  if (auto* levels = rt.findComponent<LevelSeletion>();
      levels && n >= 1 && size_t(n) <= levels->levels.size())
    group = levels->levels[size_t(n - 1)].get();
  if (!group) return;
  Entity* car = rt.findActiveByTag("Player");
  // The run is recorded even if no active car is found; the car argument is then null.
  records->begin({RecordLevel::kMissions, n}, {group}, car ? car->get<CarController>() : nullptr);
}

void GamePlay::applyControl(int control) {
  // The touch layout drives with nos1 and offers the wheel; the wheel layout the other way.
  Button* gas = control == 1 ? nos2.get() : nos1.get();
  // `other` is the button of the layout not in use.
  Button* other = control == 1 ? nos1.get() : nos2.get();
  obj->setThrottleButton(gas);
  // Only the button that drives is shown, so a press never lands on the idle one.
  if (gas) gas->entity().setActive(true);
  // If both references name the same button, hiding `other` would switch off the throttle just
  // shown, hence the comparison.
  if (other && other != gas) other->entity().setActive(false);
  show(SteerBtn, control != 1);
  show(TouchBtn, control == 1);
}

void GamePlay::ChangeControl() {
  PrefStore& prefs = runtime().prefs();
  // Works as a toggle: 0 becomes 1 and everything else becomes 0. The stored value, the shared
  // layout and the throttle button have to change together, and showLayout comes after all three.
  if (keys::kMissionControl.read(prefs) != 0) {
    keys::kMissionControl.write(prefs, 0);
    controlLayout() = ControlLayout::Buttons;
    applyControl(0);
  } else {
    keys::kMissionControl.write(prefs, 1);
    controlLayout() = ControlLayout::Wheel;
    applyControl(1);
  }
  obj->showLayout();
}

// ---- outcomes ---------------------------------------------------------------------------------

void GamePlay::LevelComplete() {
  show(levelCompletePanel, true);
  // `once` guards the award: a second call in the same load shows the panel again but adds no
  // coins. It is a plain member, so a reload arms it again.
  if (once) {
    once = false;
    PrefStore& prefs = runtime().prefs();
    keys::kCoins.write(prefs, addCoins(keys::kCoins.read(prefs), PlayerScript::coinsNo));
  }
  UnlockMode2();
  showBanners();
}

void GamePlay::UnlockMode2() {
  const int n = MainMenu::levelNo;
  // Completing level 3 writes 1 under key 3, and repeating it changes nothing. The last level, 20,
  // is left out by the strict comparison.
  if (n >= 1 && n < kLevels) keys::kMode2Level.write(runtime().prefs(), n, 1);
}

void GamePlay::LevelFail() {
  // The record is dropped first, so a failed run cannot be finished later as a best time.
  if (BestRun* records = BestRun::of(runtime())) records->abandon();
  runtime().setTimeScale(0);
  show(levelFailPanel, true);
  showBanners();
}

void GamePlay::SetPositionsOfPlayer() {
  Runtime& rt = runtime();
  PrefStore& prefs = rt.prefs();
  if (keys::kCoins.read(prefs) >= kContinuePrice) {
    // A continue needs both the price and a gate passed since the load; with the coins but no gate
    // the level simply fails. A balance of 45 drops to 25 before the reload.
    if (CheckpointController::isCheckpoint) {
      keys::kCoins.write(prefs, keys::kCoins.read(prefs) - kContinuePrice);
      show(levelFailPanel, false);
      rt.setTimeScale(1);
      // Being static, `isCheck` outlives the reload and tells CheckpointController::onStart to put
      // the car at the saved pose. Clearing `isCheckpoint` means the next continue has to be
      // earned at another gate.
      isCheck = true;
      CheckpointController::isCheckpoint = false;
      rt.reloadScene();
    } else {
      LevelFail();
    }
  }
  if (keys::kCoins.read(prefs) < kContinuePrice) startSequence("loadMsg");
}

Sequence GamePlay::loadMsg() {
  show(myMsg, true);
  co_await wait(2.0);
  show(myMsg, false);
}

// ---- panel commands ---------------------------------------------------------------------------

void GamePlay::click() {
  if (auto* a = entity().get<AudioSource>()) a->playOneShot();
}

void GamePlay::Pause() {
  click();
  runtime().setTimeScale(0);
  show(pausePanel, true);
  // The ad manager may be absent, so each use of it in these methods sits behind a null test and
  // the level plays on without it.
  if (ADManager* ad = ADManager::Instance(runtime())) {
    ad->ShowBannerTopLeft();
    ad->ShowBannerTopRight();
    ad->GamePlay();
  }
}

void GamePlay::Resume() {
  click();
  runtime().setTimeScale(1);
  show(pausePanel, false);
  hideBanners();
}

void GamePlay::Restart() {
  click();
  // Pause and LevelFail leave the clock at 0, so it is set running before the scene is loaded
  // again.
  runtime().setTimeScale(1);
  runtime().reloadScene();
  show(loading, true);
  hideBanners();
}

void GamePlay::Menu() {
  click();
  runtime().setTimeScale(1);
  runtime().loadScene(0);
  hideBanners();
}

void GamePlay::Next() {
  click();
  runtime().setTimeScale(1);
  // Levels 1 to 19 step to the next number and reload the same scene. Level 20 has no successor
  // and goes to the mode choice instead.
  if (MainMenu::levelNo < kLevels) {
    ++MainMenu::levelNo;
    runtime().reloadScene();
  } else {
    Modes();
  }
  hideBanners();
  show(loading, true);
}

void GamePlay::Modes() {
  // A static flag, set before the load so that it is in place when scene 0 starts.
  GamePlay1::GoToMode = true;
  runtime().loadScene(0);
  hideBanners();
}

void GamePlay::CamInputDown() {
  // Only the flag is set here; playerscript1 applies it on each physics step. With a normal
  // distance of 10 and a held one of 5, the camera sits at 5.1 while pressed and 9.9 once
  // released.
  if (playerscript1* cam = playerscript1::Instance.get()) cam->camInput = 1;
}

void GamePlay::CamInputUp() {
  if (playerscript1* cam = playerscript1::Instance.get()) cam->camInput = 0;
}

// The order of `siblingGame` matters: entry 0 belongs to Bike and entry 1 to Bus.
void GamePlay::Bike() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[0]); }
void GamePlay::Bus() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[1]); }

// ---- helpers ----------------------------------------------------------------------------------

void GamePlay::showBanners() {
  if (ADManager* ad = ADManager::Instance(runtime())) {
    ad->ShowBannerTopLeft();
    ad->ShowBannerTopRight();
    ad->GamePlay();
  }
}

void GamePlay::hideBanners() {
  if (ADManager* ad = ADManager::Instance(runtime())) {
    ad->HideBannerTopLeft();
    ad->HideBannerTopRight();
  }
}

void GamePlay::describe(ClassBuilder<GamePlay>& c) {
  c.global("Instance", &Instance).global("isCheck", &isCheck);
  c.field("pausePanel", &GamePlay::pausePanel)
      .field("levelFailPanel", &GamePlay::levelFailPanel)
      .field("levelCompletePanel", &GamePlay::levelCompletePanel)
      .field("loading", &GamePlay::loading)
      .field("SteerBtn", &GamePlay::SteerBtn)
      .field("TouchBtn", &GamePlay::TouchBtn)
      .field("myMsg", &GamePlay::myMsg)
      .field("lvlText", &GamePlay::lvlText)
      .field("nos1", &GamePlay::nos1)
      .field("nos2", &GamePlay::nos2)
      .field("obj", &GamePlay::obj)
      .field("tutorial", &GamePlay::tutorial)
      .field("sky", &GamePlay::sky)
      .field("sound", &GamePlay::sound)
      .field("once", &GamePlay::once);
  // Operations are reachable by these strings: onCreate schedules "Delay" by name, so renaming one
  // means changing both places.
  c.operation("Delay", &GamePlay::Delay)
      .operation("LevelComplete", &GamePlay::LevelComplete)
      .operation("LevelFail", &GamePlay::LevelFail)
      .operation("SetPositionsOfPlayer", &GamePlay::SetPositionsOfPlayer)
      .operation("UnlockMode2", &GamePlay::UnlockMode2)
      .operation("ChangeControl", &GamePlay::ChangeControl)
      .operation("Pause", &GamePlay::Pause)
      .operation("Resume", &GamePlay::Resume)
      .operation("Restart", &GamePlay::Restart)
      .operation("Menu", &GamePlay::Menu)
      .operation("Next", &GamePlay::Next)
      .operation("Modes", &GamePlay::Modes)
      .operation("CamInputDown", &GamePlay::CamInputDown)
      .operation("CamInputUp", &GamePlay::CamInputUp)
      .operation("Bike", &GamePlay::Bike)
      .operation("Bus", &GamePlay::Bus);
  // SetPositionsOfPlayer starts this sequence by the same string.
  c.sequence("loadMsg", &GamePlay::loadMsg);
}

}  // namespace ks
