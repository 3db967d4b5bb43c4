#include "game/levels/parking/GamePlay1.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/ads/ADManager.h"
#include "game/levels/parking/ParkPointG1.h"
#include "game/levels/parking/Parkingg.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "game/state/Coins.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/FollowCamera.h"

namespace ks {

namespace {

void show(const Ref<Entity>& e, bool on) {
  if (Entity* p = e.get()) p->setActive(on);
}

Ref<Entity> refOf(Entity* e) { return e ? e->ref() : Ref<Entity>(); }

}  // namespace

// ---- creation, start-up and the watch loop ----------------------------------------------------

void GamePlay1::onCreate() {
  if (runtime().prefs().getInt("Tutorial1") == 1) {
    show(tutorial, false);
    return;
  }
  callLater("Delay", 4.0);
}

void GamePlay1::Delay() {
  show(tutorial, false);
  runtime().prefs().setInt("Tutorial1", 1);
}

void GamePlay1::onStart() {
  Runtime& rt = runtime();
  PrefStore& prefs = rt.prefs();
  rt.setTimeScale(1);
  ischeck = false;
  adBool = true;

  // A fresh install (or a damaged store) may hold no valid car number: drive car 1 then and
  // leave the stored key alone.
  MainMenu::carNumber = prefs.getInt("CarNum");
  if (MainMenu::carNumber < 1 || MainMenu::carNumber > int(Player.size())) {
    if (!Player.empty()) MainMenu::carNumber = 1;
  }
  Entity* car = Player.empty() ? nullptr : Player[size_t(MainMenu::carNumber - 1)].get();
  if (car) {
    car->setActive(true);
    CarController* controller = car->get<CarController>();
    followCamera->setTarget(controller);
    carController = refTo(controller);
  } else {
    rt.log().error("GamePlay1: the scene wires no car");
  }

  RandomNumber = rt.randomRange(0, 3);
  TimeOver = false;
  ind = 0;
  checkcf = true;
  isFailed = false;
  check = false;
  playerTag = refOf(car);
  Flares = refOf(rt.findActiveByTag("Flare"));
  show(star1, false);
  show(star2, false);
  show(star3, false);

  const std::string control = prefs.getString("Control");
  if (control == "Button") controlLayout() = ControlLayout::Buttons;
  if (control == "Tilt") controlLayout() = ControlLayout::Tilt;
  if (control == "Steering") controlLayout() = ControlLayout::Wheel;

  const int n = MainMenu::levelNo2;
  if (Entity* group = levelGroup(n)) {
    group->setActive(true);
    Flares = refOf(rt.findActiveByTag("Flare"));
    show(Flares, false);
    if (size_t(RandomNumber) < Skyboxes.size()) rt.sky() = Skyboxes[size_t(RandomNumber)];
    targetTime = levelTargetTime(n);
    lvlNo->set(std::to_string(n));
  }

  temp1 = rt.randomRange(0, int(Sound.size()));
  const int music = prefs.getInt("Music");
  DisableAllSound();
  if (music == 0) playTrack();

  Check1 = refOf(rt.findActiveByTag("Check1"));
  Check2 = refOf(rt.findActiveByTag("Check2"));
  Check3 = refOf(rt.findActiveByTag("Check3"));

  if (ADManager* ad = ADManager::Instance()) {
    ad->HideBannerTopLeftLarge();
    ad->HideBannerTopRight();
  }
}

void GamePlay1::onFrame() {
  // 1. A failure-zone hit: an offer after a checkpoint, else the level fails.
  if ((Parkingg::counterr == 1 || Parkingg::counterr == 2) && Parkingg::mybool) {
    if (ischeck) {
      show(Coin_Info_Panel, true);
      show(driveButtons, false);
      setCarFrozen(true);
      Parkingg::mybool = false;
    } else {
      isFailed = true;
    }
  }
  // 2. The in-level layout toggle wins over the stored layout.
  if (controlCounter == 1) controlLayout() = ControlLayout::Wheel;
  if (controlCounter == 2) controlLayout() = ControlLayout::Buttons;
  if (controlCounter == 3) controlLayout() = ControlLayout::Tilt;
  // 3. Failure.
  if ((isFailed || TimeOver) && checkcf) {
    checkcf = false;
    startSequence("GameFail");
  }
  // 4. Completion.
  if (ParkPointG1::isCollided && adBool) {
    adBool = false;
    startSequence("Completed");
    ParkPointG1::isCollided = false;
  }
  // 5. The unlock key, one frame after the award.
  if (check) {
    const int n = MainMenu::levelNo2;
    if (n >= 1 && n <= kLevels) runtime().prefs().setInt("lvl" + std::to_string(n), 1);
    check = false;
  }
}

void GamePlay1::DisableAllSound() {
  for (auto& s : Sound) show(s, false);
}

// ---- outcome sequences ------------------------------------------------------------------------

Sequence GamePlay1::Completed() {
  co_await wait(1.0);
  setCarFrozen(true);
  show(driveButtons, false);
  if (CarController* cc = carController.get()) cc->setSpeed(10);
  co_await wait(0.5);
  show(Flares, true);
  co_await wait(3.2);

  PrefStore& prefs = runtime().prefs();
  checkcf = false;
  currentCoins = Parkingg::Coinss;
  coins->set(std::to_string(currentCoins));
  prefabScorer = addCoins(prefs.getInt("coins"), currentCoins);
  prefs.setInt("coins", prefabScorer);
  check = true;
  show(driveButtons, false);
  stopTrack();
  startSequence("Stars");
  ParkPointG1::isCollided = false;
  completeScore->set(std::to_string(currentCoins));
  show(adLoading, true);
  startSequence("WaitForAd", WaitForAd("c"));
}

Sequence GamePlay1::GameFail() {
  co_await wait(0.01);
  TimeOver = false;
  isFailed = false;
  show(driveButtons, false);
  stopTrack();
  if (adBool) {
    adBool = false;
    show(adLoading, true);
    startSequence("WaitForAd", WaitForAd("f"));
  }
}

Sequence GamePlay1::Stars() {
  co_await wait(0.5);
  show(star1, true);
  co_await wait(0.5);
  show(star2, true);
  co_await wait(0.5);
  show(star3, true);
}

Sequence GamePlay1::WaitForAd(std::string s) {
  co_await wait(1.5);
  if (ADManager* ad = ADManager::Instance()) {
    ad->ShowBannerTopLeft();
    ad->ShowBannerTopRight();
    ad->GamePlay();
  }
  co_await wait(0.5);
  show(adLoading, false);
  if (s == "p")
    show(pausePanel, true);
  else if (s == "f")
    show(failPanel, true);
  else if (s == "c")
    show(completePanel, true);
  runtime().setTimeScale(0.01);
}

Sequence GamePlay1::Nextt() {
  runtime().setTimeScale(1);
  show(Loadingg, true);
  co_await wait(2.0);
  runtime().setTimeScale(1);
  if (MainMenu::levelNo2 < kLevels) {
    ++MainMenu::levelNo2;
    runtime().reloadScene();
    hideBanners();
  } else {
    GoToLevel();
  }
}

Sequence GamePlay1::LevelTimeDisplay(int time) {
  int r = time;
  for (;;) {
    if (r <= 0) {
      TimeOver = true;
      co_return;
    }
    r -= 1;
    TimeDisplay->set(countdownText(r));
    co_await wait(1.0);
  }
}

std::string GamePlay1::countdownText(int r) {
  const int sec = r % 60;
  return "0" + std::to_string(r / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

int GamePlay1::levelTargetTime(int n) {
  static const int times[kLevels] = {151, 151, 181, 181, 191, 181, 191, 191, 199, 201};
  return n >= 1 && n <= kLevels ? times[n - 1] : 0;
}

// ---- commands ---------------------------------------------------------------------------------

void GamePlay1::Pause() {
  show(driveButtons, false);
  stopTrack();
  show(adLoading, true);
  startSequence("WaitForAd", WaitForAd("p"));
}

void GamePlay1::Resume() {
  runtime().setTimeScale(1);
  show(pausePanel, false);
  show(driveButtons, true);
  if (runtime().prefs().getInt("Music") == 0) playTrack();
  hideBanners();
}

void GamePlay1::Replay() {
  runtime().setTimeScale(1);
  show(Controlss, true);
  if (runtime().prefs().getInt("Music") == 0) playTrack();
  runtime().reloadScene();
  hideBanners();
}

void GamePlay1::Home() {
  runtime().loadScene(0);
  stopTrack();
  hideBanners();
}

void GamePlay1::Next() { startSequence("Nextt"); }

void GamePlay1::GoToLevel() {
  GoToMode = true;
  runtime().loadScene(0);
  hideBanners();
}

void GamePlay1::ControlChange() { controlCounter = controlCounter >= 2 ? 1 : controlCounter + 1; }

void GamePlay1::Camera() {
  if (cameras.empty()) return;
  for (auto& c : cameras) show(c, false);
  ind = ind == int(cameras.size()) - 1 ? 0 : ind + 1;
  show(cameras[size_t(ind)], true);
}

void GamePlay1::ChangeSkybox() {
  if (!Skyboxes.empty()) runtime().sky() = Skyboxes[0];
}

void GamePlay1::Bike() { runtime().platform().openLink(buildSettings().siblingGame[0]); }
void GamePlay1::Bus() { runtime().platform().openLink(buildSettings().siblingGame[1]); }
void GamePlay1::RateUs() { runtime().platform().openLink(buildSettings().ownStorePage()); }

void GamePlay1::Reset_Position() {
  check = false;
  show(Planee, true);
  setCarFrozen(true);
  const int c = Parkingg::counterCheckPoint;
  if (c >= 1 && c <= 3) {
    show(driveButtons, true);
    const int n = MainMenu::levelNo2;
    Entity* point = c == 1 ? Check1.get() : c == 2 ? Check2.get() : Check3.get();
    Entity* car = playerTag.get();
    if (n >= 1 && n <= kLevels && point && car) {
      // Through the car package, so that the car also comes to rest there.
      if (CarController* cc = carController.get()) {
        cc->place(point->position(), point->rotation());
      } else {
        car->setPosition(point->position());
        car->setRotation(point->rotation());
      }
    }
  }
  if (c == 0) Replay();
  runtime().setTimeScale(1);
  show(Coin_Info_Panel, false);
  isFailed = false;
  show(driveButtons, true);
  setCarFrozen(false);
}

// ---- helpers ----------------------------------------------------------------------------------

Entity* GamePlay1::levelGroup(int n) const {
  const Ref<Entity>* groups[kLevels] = {&lv1, &lv2, &lv3, &lv4, &lv5,
                                        &lv6, &lv7, &lv8, &lv9, &lv10};
  return n >= 1 && n <= kLevels ? groups[n - 1]->get() : nullptr;
}

void GamePlay1::setCarFrozen(bool frozen) {
  if (Entity* car = playerTag.get())
    if (auto* body = car->get<RigidBody>()) body->setKinematic(frozen);
}

void GamePlay1::playTrack() {
  if (size_t(temp1) < Sound.size()) show(Sound[size_t(temp1)], true);
}

void GamePlay1::stopTrack() {
  if (size_t(temp1) < Sound.size()) show(Sound[size_t(temp1)], false);
}

void GamePlay1::hideBanners() {
  if (ADManager* ad = ADManager::Instance()) {
    ad->HideBannerTopLeft();
    ad->HideBannerTopRight();
  }
}

void GamePlay1::describe(ClassBuilder<GamePlay1>& c) {
  c.global("isFailed", &isFailed).global("ischeck", &ischeck).global("currentCoins", &currentCoins);
  c.global("GoToMode", &GoToMode);

  c.field("failPanel", &GamePlay1::failPanel)
      .field("pausePanel", &GamePlay1::pausePanel)
      .field("completePanel", &GamePlay1::completePanel)
      .field("driveButtons", &GamePlay1::driveButtons)
      .field("Coin_Info_Panel", &GamePlay1::Coin_Info_Panel)
      .field("Controlss", &GamePlay1::Controlss)
      .field("lv1", &GamePlay1::lv1)
      .field("lv2", &GamePlay1::lv2)
      .field("lv3", &GamePlay1::lv3)
      .field("lv4", &GamePlay1::lv4)
      .field("lv5", &GamePlay1::lv5)
      .field("lv6", &GamePlay1::lv6)
      .field("lv7", &GamePlay1::lv7)
      .field("lv8", &GamePlay1::lv8)
      .field("lv9", &GamePlay1::lv9)
      .field("lv10", &GamePlay1::lv10)
      .field("carController", &GamePlay1::carController, Need::Optional)
      .field("Planee", &GamePlay1::Planee)
      .field("Loadingg", &GamePlay1::Loadingg)
      .field("adLoading", &GamePlay1::adLoading)
      .field("Check1", &GamePlay1::Check1, Need::Optional)
      .field("Check2", &GamePlay1::Check2, Need::Optional)
      .field("Check3", &GamePlay1::Check3, Need::Optional)
      .field("cameras", &GamePlay1::cameras)
      .field("Skyboxes", &GamePlay1::Skyboxes)
      .field("TimeDisplay", &GamePlay1::TimeDisplay)
      .field("star1", &GamePlay1::star1)
      .field("star2", &GamePlay1::star2)
      .field("star3", &GamePlay1::star3)
      .field("coins", &GamePlay1::coins)
      .field("lvlNo", &GamePlay1::lvlNo)
      .field("playerTag", &GamePlay1::playerTag, Need::Optional)
      .field("Flares", &GamePlay1::Flares, Need::Optional)
      .field("Sound", &GamePlay1::Sound)
      .field("tutorial", &GamePlay1::tutorial)
      .field("Player", &GamePlay1::Player)
      .field("followCamera", &GamePlay1::followCamera)
      .field("completeScore", &GamePlay1::completeScore);

  c.operation("Delay", &GamePlay1::Delay)
      .operation("DisableAllSound", &GamePlay1::DisableAllSound)
      .operation("Pause", &GamePlay1::Pause)
      .operation("Resume", &GamePlay1::Resume)
      .operation("Replay", &GamePlay1::Replay)
      .operation("Home", &GamePlay1::Home)
      .operation("Next", &GamePlay1::Next)
      .operation("GoToLevel", &GamePlay1::GoToLevel)
      .operation("ControlChange", &GamePlay1::ControlChange)
      .operation("Camera", &GamePlay1::Camera)
      .operation("ChangeSkybox", &GamePlay1::ChangeSkybox)
      .operation("Bike", &GamePlay1::Bike)
      .operation("Bus", &GamePlay1::Bus)
      .operation("RateUs", &GamePlay1::RateUs)
      .operation("Reset_Position", &GamePlay1::Reset_Position);

  c.sequence("Completed", &GamePlay1::Completed)
      .sequence("GameFail", &GamePlay1::GameFail)
      .sequence("Stars", &GamePlay1::Stars)
      .sequence("Nextt", &GamePlay1::Nextt);
}

}  // namespace ks
