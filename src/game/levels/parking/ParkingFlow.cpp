/*
 * Runs a parking level from its start to its end panel. onStart readies the car and the level
 * group, then looks up the objects inside the group; onFrame polls flags raised by zones, the bay
 * and the countdown, and starts the matching outcome. Completed gives the award and failNow ends a
 * failed run; in modes with ads both leave the panel to WaitForAd. The latches checkcf and adBool
 * keep an outcome from starting again and are reopened by the next onStart.
 */
#include "game/levels/parking/ParkingFlow.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "engine/components/World.h"
#include "game/ads/ADManager.h"
#include "game/levels/Visibility.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/parking/Parkingg.h"
#include "game/levels/records/BestRun.h"
#include "game/state/BuildSettings.h"
#include "game/state/Coins.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/ControlLayout.h"
#include "vehicle/FollowCamera.h"
#include "vehicle/ParkingBay.h"

namespace ks {

namespace {

Ref<Entity> refOf(Entity* e) { return e ? e->ref() : Ref<Entity>(); }

}  // namespace

// ---- start-up and the watch loop --------------------------------------------------------------

void ParkingFlow::onStart() {
  const ParkingMode& m = mode();
  Runtime& rt = runtime();
  PrefStore& prefs = rt.prefs();
  // The struct refers to the controller class's statics, which outlive a scene reload; the
  // assignments through f below clear what the last run left.
  ParkingFlags f = flags();
  rt.setTimeScale(1);
  f.ischeck = false;
  adBool = true;

  Entity* car = chooseCar();
  if (car) {
    car->setActive(true);
    // The controller the completion slows down is always the driven car's, whatever the scene
    // wired (a mode-2 car is only known once it has been drawn).
    CarController* controller = car->get<CarController>();
    followCamera->setTarget(controller);
    carController = refTo(controller);
  } else {
    rt.log().error(m.controller + ": the scene wires no car");
  }

  RandomNumber = rt.randomRange(0, 3);
  TimeOver = false;
  ind = 0;
  checkcf = true;
  f.isFailed = false;
  check = false;
  // In these modes the award is added to the balance read here; the others read the store again in
  // Completed.
  if (m.balanceFromStart) prefabScorer = m.coinKey.read(prefs);
  playerTag = refOf(car);
  Flares = refOf(rt.findActiveByTag("Flare"));
  findStartObjects();
  show(star1, false);
  show(star2, false);
  show(star3, false);

  const std::string control = keys::kControl.read(prefs);
  if (control == "Button") controlLayout() = ControlLayout::Buttons;
  if (control == "Tilt") controlLayout() = ControlLayout::Tilt;
  if (control == "Steering") controlLayout() = ControlLayout::Wheel;

  const int n = level();
  Entity* group = levelGroup(n);
  if (group) {
    group->setActive(true);
    if (n == m.firstLevel) log(m.logFirstLevel);
    // Looked up a second time because only active objects are found, and the group has just been
    // activated. The flare then stays hidden until Completed shows it.
    Flares = refOf(rt.findActiveByTag("Flare"));
    show(Flares, false);
    // The draw is 0, 1 or 2; with fewer sky names than that, an index past the end leaves the sky
    // unchanged.
    if (size_t(RandomNumber) < Skyboxes.size()) rt.sky() = Skyboxes[size_t(RandomNumber)];
    targetTime = m.targetTime(n);
    if (Text* label = lvlNo.get()) label->set(std::to_string(n));
  }

  startMusic();
  if (BestRun* records = BestRun::of(rt); records && group)
    records->begin({m.number, n}, {group}, carController.get());

  // These searches must follow the activation of the group, or checkpoints inside it would not be
  // found.
  Check1 = refOf(rt.findActiveByTag("Check1"));
  Check2 = refOf(rt.findActiveByTag("Check2"));
  Check3 = refOf(rt.findActiveByTag("Check3"));

  if (m.ads) {
    if (ADManager* ad = ADManager::Instance(runtime())) {
      ad->HideBannerTopLeftLarge();
      ad->HideBannerTopRight();
    }
  }
  // Must come after the group branch above, which fills targetTime.
  if (m.countdown) startSequence("LevelTimeDisplay", LevelTimeDisplay(targetTime));
}

void ParkingFlow::onFrame() {
  const ParkingMode& m = mode();
  ParkingFlags f = flags();
  // 1. A failure-zone hit: an offer after a checkpoint, else the level fails.
  if ((Parkingg::counterr == 1 || Parkingg::counterr == 2) && Parkingg::mybool) {
    if (f.ischeck) {
      show(Coin_Info_Panel, true);
      show(driveButtons, false);
      setCarFrozen(true);
      // Lowered so that the same hit does not open the offer again on the next frame while
      // counterr still holds it.
      Parkingg::mybool = false;
      if (m.offerSlowsTime) runtime().setTimeScale(0.01);
    } else {
      f.isFailed = true;
    }
  }
  // 2. The in-level layout toggle wins over the stored layout.
  if (controlCounter == 1) controlLayout() = ControlLayout::Wheel;
  if (controlCounter == 2) controlLayout() = ControlLayout::Buttons;
  if (controlCounter == 3) controlLayout() = ControlLayout::Tilt;
  // 3. Failure (the countdown running out included).
  if ((f.isFailed || TimeOver) && checkcf) {
    // Closed before the wait, since the failure flag stays up until failNow runs and would
    // otherwise start a new GameFail on each frame.
    checkcf = false;
    if (m.failWait > 0)
      startSequence("GameFail");
    else
      failNow();
  }
  // 4. Completion, once per level.
  if (f.bayEntered && adBool) {
    // The latch is shared with failNow: in a mode with ads, a failure that took it first keeps the
    // completion from starting, and a completion that took it first keeps the failure panel away.
    adBool = false;
    if (BestRun* records = BestRun::of(runtime())) records->finish(bayAccuracy());
    startSequence("Completed");
    if (m.clearBayOnComplete) f.bayEntered = false;
  }
  // 5. The unlock key, one frame after the award.
  if (check) {
    const int n = level();
    // A level number outside the mode writes no key, but the request is still dropped.
    if (m.hasLevel(n)) runtime().prefs().setInt(m.unlockKey(n), 1);
    check = false;
  }
}

// ---- outcome sequences ------------------------------------------------------------------------

Sequence ParkingFlow::Completed() {
  const ParkingMode& m = mode();
  // A first wait of zero is skipped altogether, so the car is frozen without a pause.
  if (m.completeWaits[0] > 0) co_await wait(m.completeWaits[0]);
  setCarFrozen(true);
  show(driveButtons, false);
  completionCamera(true);
  log(m.logCompleteBegin);
  if (CarController* cc = carController.get()) cc->setSpeed(10);
  co_await wait(m.completeWaits[1]);
  show(Flares, true);
  co_await wait(m.completeWaits[2]);

  completionCamera(false);
  log(m.logCompleteAward);
  PrefStore& prefs = runtime().prefs();
  ParkingFlags f = flags();
  // From here on a countdown running out can no longer fail the level.
  checkcf = false;
  f.currentCoins = Parkingg::Coinss;
  coins->set(std::to_string(f.currentCoins));
  const int balance = m.balanceFromStart ? prefabScorer : m.coinKey.read(prefs);
  prefabScorer = addCoins(balance, f.currentCoins);
  m.coinKey.write(prefs, prefabScorer);
  check = true;
  show(driveButtons, false);
  // With ads, the panel comes from WaitForAd("c") below instead.
  if (!m.ads) show(completePanel, true);
  stopMusic();
  startSequence("Stars");
  f.bayEntered = false;
  if (Text* score = completeScore.get()) score->set(std::to_string(f.currentCoins));
  if (m.ads) {
    show(adLoading, true);
    startSequence("WaitForAd", WaitForAd("c"));
  }
}

Sequence ParkingFlow::GameFail() {
  co_await wait(mode().failWait);
  failNow();
}

// Clears both causes of failure but leaves checkcf closed, so the watch loop does not fail the
// level again before the next start.
void ParkingFlow::failNow() {
  ParkingFlags f = flags();
  if (BestRun* records = BestRun::of(runtime())) records->abandon();
  TimeOver = false;
  f.isFailed = false;
  show(driveButtons, false);
  stopMusic();
  if (!mode().ads) {
    show(failPanel, true);  // no ad wait and no latch: the panel comes up at once
    return;
  }
  if (adBool) {
    adBool = false;
    show(adLoading, true);
    startSequence("WaitForAd", WaitForAd("f"));
  }
}

// The stars come up 0.5, 1.0 and 1.5 seconds after the start. In modes with ads that is before the
// completion panel, which WaitForAd, started alongside, shows after 1.5 + 0.5 = 2 seconds.
Sequence ParkingFlow::Stars() {
  co_await wait(0.5);
  show(star1, true);
  co_await wait(0.5);
  show(star2, true);
  co_await wait(0.5);
  show(star3, true);
}

// The waits are fixed and do not depend on an ad manager being there, so the panel comes up either
// way.
Sequence ParkingFlow::WaitForAd(std::string s) {
  co_await wait(1.5);
  if (ADManager* ad = ADManager::Instance(runtime())) {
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
  // Slowed last, after both waits; Resume, Replay, Nextt and the next onStart set it back to 1.
  runtime().setTimeScale(0.01);
}

Sequence ParkingFlow::Nextt() {
  const ParkingMode& m = mode();
  runtime().setTimeScale(1);
  show(Loadingg, true);
  co_await wait(2.0);
  runtime().setTimeScale(1);
  const int n = level();
  // The level global is raised before the reload, because the new scene's onStart reads it to
  // choose the group. With lastLevel 10, level 9 reloads as 10, while level 10 goes on to
  // afterLastScene or, if that is empty, to the mode selection.
  if (n < m.lastLevel) {
    m.setLevelGlobal(n + 1);
    runtime().reloadScene();
    hideBanners();
  } else if (!m.afterLastScene.empty()) {
    runtime().loadScene(m.afterLastScene);
  } else {
    GoToLevel();
  }
}

// Subtracts before it shows: a time of 90 begins at 01:29, and 00:00 stands for the last second
// before TimeOver is set. A time of 0 or less sets TimeOver at once.
Sequence ParkingFlow::LevelTimeDisplay(int time) {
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

// 125 gives 125 / 60 = 2 and 125 % 60 = 5, so "02:05". The leading zero is fixed, so the form fits
// 0 to 599 seconds.
std::string ParkingFlow::countdownText(int r) {
  const int sec = r % 60;
  return "0" + std::to_string(r / 60) + ":" + (sec < 10 ? "0" : "") + std::to_string(sec);
}

// ---- commands ---------------------------------------------------------------------------------

void ParkingFlow::Pause() {
  show(driveButtons, false);
  stopMusic();
  // With ads, time runs on until WaitForAd has shown the panel and slows it; without, both happen
  // here.
  if (mode().ads) {
    show(adLoading, true);
    startSequence("WaitForAd", WaitForAd("p"));
  } else {
    runtime().setTimeScale(0.01);
    show(pausePanel, true);
  }
}

void ParkingFlow::Resume() {
  runtime().setTimeScale(1);
  show(pausePanel, false);
  show(driveButtons, true);
  resumeMusic();
  hideBanners();
}

void ParkingFlow::Replay() {
  runtime().setTimeScale(1);
  show(Controlss, true);
  resumeMusic();
  runtime().reloadScene();
  hideBanners();
}

void ParkingFlow::Home() {
  runtime().loadScene(mode().homeScene);
  stopMusic();
  hideBanners();
}

void ParkingFlow::Next() { startSequence("Nextt"); }

void ParkingFlow::GoToLevel() {
  // Set before the load, since the main menu reads it as it starts.
  GamePlay1::GoToMode = true;
  runtime().loadScene(0);
  hideBanners();
}

void ParkingFlow::ControlChange() {
  // Runs from 1 to controlSteps and back to 1. With two steps the values are 1, 2, 1, so tilt is
  // not offered.
  controlCounter = controlCounter >= mode().controlSteps ? 1 : controlCounter + 1;
}

void ParkingFlow::Camera() {
  if (cameras.empty()) return;
  for (auto& c : cameras) show(c, false);
  // All cameras were hidden just above, so one is left on. With three cameras ind goes 0, 1, 2, 0,
  // and the first press shows entry 1.
  ind = ind == int(cameras.size()) - 1 ? 0 : ind + 1;
  show(cameras[size_t(ind)], true);
}

void ParkingFlow::ChangeSkybox() {
  if (!Skyboxes.empty()) runtime().sky() = Skyboxes[0];
}

void ParkingFlow::Bike() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[0]); }
void ParkingFlow::Bus() { runtime().platform().openLink(buildSettings(runtime()).siblingGame[1]); }
void ParkingFlow::RateUs() {
  runtime().platform().openLink(buildSettings(runtime()).ownStorePage());
}

// The last checkpoint's number decides: 1 to 3 moves the car there, 0 replays the level, and
// another value leaves the car where it stands. In each case the offer closes and the car is
// released at the end.
void ParkingFlow::Reset_Position() {
  const ParkingMode& m = mode();
  check = false;
  show(Planee, true);
  // Held kinematic while it is moved, so that forces do not act on it meanwhile.
  setCarFrozen(true);
  log(m.logResetBegin);
  const int c = Parkingg::counterCheckPoint;
  if (c >= 1 && c <= 3) {
    show(driveButtons, true);
    Entity* point = c == 1 ? Check1.get() : c == 2 ? Check2.get() : Check3.get();
    Entity* car = playerTag.get();
    // If the checkpoint was not found on start, the car continues from where it is.
    if (m.hasLevel(level()) && point && car) {
      // Through the car package, so that the car also comes to rest there.
      if (CarController* cc = carController.get()) {
        cc->place(point->position(), point->rotation());
      } else {
        car->setPosition(point->position());
        car->setRotation(point->rotation());
      }
    }
  }
  if (c == 0) {
    log(m.logResetReplay);
    Replay();
  }
  runtime().setTimeScale(1);
  show(Coin_Info_Panel, false);
  // Without this the watch loop could still fail the level that is being continued.
  flags().isFailed = false;
  show(driveButtons, true);
  setCarFrozen(false);
}

// Only raises the flag; the watch loop then runs the failure as it does for a hit without a
// checkpoint.
void ParkingFlow::DeclineOffer() {
  show(Coin_Info_Panel, false);
  flags().isFailed = true;
  show(driveButtons, false);
}

// ---- helpers ----------------------------------------------------------------------------------

void ParkingFlow::setCarFrozen(bool frozen) {
  // Does nothing when there is no car or it has no rigid body.
  if (Entity* car = playerTag.get())
    if (auto* body = car->get<RigidBody>()) body->setKinematic(frozen);
}

float ParkingFlow::bayAccuracy() const {
  // As the bay judged the car when it let it in; a bay that let it in without judging it
  // (its zone entered some other way) judges the car as it stands now.
  float accuracy = -1;
  // The value -1 means that no bay has answered yet, so a real accuracy of 0 still ends the
  // search. The first live bay with a result decides, and with none the method returns 0.
  const CarController* car = carController.get();
  runtime().forEachComponent<ParkingBay>([&](ParkingBay& bay) {
    if (!bay.live() || accuracy >= 0) return;
    if (bay.counted())
      accuracy = bay.accuracy();
    else if (car && car->model())
      accuracy =
          judgeBay(bay.shape(), bay.entity().position(), bay.entity().rotation(), *car->model())
              .accuracy;
  });
  return accuracy < 0 ? 0 : accuracy;
}

void ParkingFlow::hideBanners() {
  if (!mode().ads) return;
  if (ADManager* ad = ADManager::Instance(runtime())) {
    ad->HideBannerTopLeft();
    ad->HideBannerTopRight();
  }
}

void ParkingFlow::log(const std::string& line) {
  // A mode leaves the text empty for a step it does not log.
  if (!line.empty()) runtime().log().info(line);
}

}  // namespace ks
