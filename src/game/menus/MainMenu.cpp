/*
 * Runs the menu's start-up, its per-frame work and the moves into the loading panels. Buttons send
 * command texts to MenuSelection, which switches child panels by index; level buttons instead
 * store a level number and open a loading panel. The chosen level, car and sound live in static
 * members, so they outlast this object. Starting sets sound first, then the opening panel, which
 * depends on the stored privacy consent.
 */
#include "game/menus/MainMenu.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/ads/ADManager.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/selection/Loading.h"
#include "game/state/BuildSettings.h"
#include "game/state/StoreKeys.h"

namespace ks {

// The audio source may be absent, which is why click tests the reference before playing.
void MainMenu::onCreate() { clickSound_ = refTo(entity().get<AudioSource>()); }

// Panel numbers here and in the router are child positions, so reordering the children of the menu
// object redirects every command.
Entity& MainMenu::screen(int index) const { return entity().child(size_t(index)); }

void MainMenu::click() {
  if (AudioSource* s = clickSound_.get()) s->play();
}

void MainMenu::onStart() {
  Runtime& rt = runtime();
  rt.platform().setPointerVisible(true);
  rt.platform().setPointerLocked(false);
  rt.setTimeScale(1);

  // The showroom begins at car 1, which has nothing to its left, so only the right arrow shows.
  carNumber = 1;
  left->setActive(false);
  right->setActive(true);

  int sound = keys::kSound.read(rt.prefs());
  // A stored 1 mutes and 2 gives full volume; another value leaves the listener as it was.
  if (sound == 1)
    rt.listener().volume = 0;
  else if (sound == 2)
    rt.listener().volume = 1;

  // The buttons follow the volume actually in force, so they also match when no setting applied
  // above. A volume between the two, such as 0.5, leaves the buttons and soundNo unchanged.
  float volume = rt.listener().volume;
  if (volume == 0) {
    SoundOn->setActive(false);
    SoundOff->setActive(true);
    SoundOnImg->setActive(true);
    SoundOffImage->setActive(false);
    soundNo = 0;
  } else if (volume == 1) {
    SoundOn->setActive(true);
    SoundOff->setActive(false);
    SoundOnImg->setActive(false);
    SoundOffImage->setActive(true);
    soundNo = 1;
  }

  // A one-shot request: the flag is cleared before use, so the next start of the menu does not
  // repeat it. Going through MenuSelection also hides the car models.
  if (GamePlay1::GoToMode) {
    GamePlay1::GoToMode = false;
    MenuSelection("select");
  }

  // Without stored consent panel 5 takes the place of panel 1, and the "agree" command later makes
  // the same switch as this branch.
  if (keys::kPrivacy.read(rt.prefs()) == 1) {
    show(1);
    hide(5);
    mainClip->setActive(true);
    if (ADManager* ads = ADManager::Instance(runtime())) ads->ShowBannerTopRight();
  } else {
    hide(1);
    show(5);
  }
}

void MainMenu::onFrame() {
  Runtime& rt = runtime();
  totalCoins->set(std::to_string(keys::kCoins.read(rt.prefs())));
  // Hiding panel 1 makes this test fail on the next frame, so a key held down opens panel 3 once,
  // not on each frame.
  if (rt.platform().backKeyHeld() && screen(1).activeInScene()) {
    click();
    show(3);
    hide(1);
  }
}

void MainMenu::Levels2(int num) {
  levelNo2 = num;
  load_Loading2();
}

void MainMenu::Levels3(int num) {
  levelNo3 = num;
  load_Loading3();
}

// Switches off both animators whichever mode was opened; the mode2 and mode3 commands schedule it
// 2 seconds ahead.
void MainMenu::AnimOff() {
  mode2Anim->setEnabled(false);
  mode3Anim->setEnabled(false);
}

void MainMenu::ButtonFunction(const std::string& ButtonName) {
  if (ButtonName == "ADiconA")
    Bike();
  else if (ButtonName == "ADiconB")
    Bus();
}

void MainMenu::Bike() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[4]); }
void MainMenu::Bus() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[5]); }

// Swaps the panels before asking for ads. With no ad manager the panel still opens, just without
// ads.
void MainMenu::showLoadingPanel(int from, int panel) {
  hide(from);
  show(panel);
  if (ADManager* ads = ADManager::Instance(runtime())) {
    ads->ShowInterstitial();
    ads->ShowBannerTopLeftLarge();
  }
}

void MainMenu::load_Loading() {
  // Panel B serves two kinds of level: point its loading screen at the mission scene.
  loadingB->SceneName = missionScene;
  showLoadingPanel(2, 11);
}

void MainMenu::load_Loading2() { showLoadingPanel(9, 10); }

void MainMenu::load_Loading3() {
  // Panel 11 also serves missions, so the scene is set on each path; otherwise a parking level
  // could open the mission scene left from an earlier choice.
  loadingB->SceneName = parkingScene3;
  showLoadingPanel(8, 11);
}

void MainMenu::describe(ClassBuilder<MainMenu>& c) {
  c.field("car1", &MainMenu::car1).field("car2", &MainMenu::car2);
  c.field("car3", &MainMenu::car3).field("car4", &MainMenu::car4);
  c.field("left", &MainMenu::left).field("right", &MainMenu::right);
  c.field("progress_1", &MainMenu::progress_1).field("progress_2", &MainMenu::progress_2);
  c.field("progress_3", &MainMenu::progress_3).field("progress_4", &MainMenu::progress_4);
  c.field("progress_5", &MainMenu::progress_5);
  c.field("purchase1", &MainMenu::purchase1).field("purchase2", &MainMenu::purchase2);
  c.field("purchase3", &MainMenu::purchase3).field("purchase4", &MainMenu::purchase4);
  c.field("CoinsCars", &MainMenu::CoinsCars);
  c.field("notEnoughMsg", &MainMenu::notEnoughMsg).field("successMsg", &MainMenu::successMsg);
  c.field("selectBtn", &MainMenu::selectBtn);
  c.field("totalCoins", &MainMenu::totalCoins);
  c.field("SoundOn", &MainMenu::SoundOn).field("SoundOff", &MainMenu::SoundOff);
  c.field("SoundOnImg", &MainMenu::SoundOnImg).field("SoundOffImage", &MainMenu::SoundOffImage);
  c.field("mainClip", &MainMenu::mainClip);
  c.field("mode2Anim", &MainMenu::mode2Anim).field("mode3Anim", &MainMenu::mode3Anim);
  c.field("loadingB", &MainMenu::loadingB);
  c.field("missionScene", &MainMenu::missionScene).field("parkingScene3", &MainMenu::parkingScene3);

  c.operation("MenuSelection", &MainMenu::MenuSelection)
      .operation("Levels2", &MainMenu::Levels2)
      .operation("Levels3", &MainMenu::Levels3)
      .operation("AnimOff", &MainMenu::AnimOff)
      .operation("ButtonFunction", &MainMenu::ButtonFunction)
      .operation("Bike", &MainMenu::Bike)
      .operation("Bus", &MainMenu::Bus)
      .operation("load_Loading", &MainMenu::load_Loading)
      .operation("load_Loading2", &MainMenu::load_Loading2)
      .operation("load_Loading3", &MainMenu::load_Loading3)
      .operation("SelectCar", &MainMenu::SelectCar)
      .operation("CarNumberIncrease", &MainMenu::CarNumberIncrease)
      .operation("CarNumberDecrease", &MainMenu::CarNumberDecrease)
      .operation("BuyMethod", &MainMenu::BuyMethod);
  // These names are the texts BuyMethod passes to startSequence, as AnimOff above is the text
  // given to callLater, so keep them in step.
  c.sequence("successLoad", &MainMenu::successLoad)
      .sequence("NotEnoughLoad", &MainMenu::NotEnoughLoad);

  c.global("levelNo", &levelNo).global("levelNo2", &levelNo2).global("levelNo3", &levelNo3);
  c.global("carNumber", &carNumber).global("soundNo", &soundNo);
}

}  // namespace ks
