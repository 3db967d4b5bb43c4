/*
 * Plays mission levels with the autopilot and prints one line for each. runMissionBot hands each
 * level to playMission, which writes the level number to a static, enters the scene, starts the
 * pilot and steps frames of 1/60 s until a panel, the pilot or the frame cap settles the outcome.
 * The scene's objects are looked up only after it was entered and ran a frame. Gates and coins are
 * read after the loop, so a drive that failed reports them too.
 */
#include "app/MissionBot.h"

#include <cstdio>
#include <cstdlib>

#include "engine/Entity.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/cosmetics/TimerTest.h"
#include "game/levels/route/CheckPointsG4.h"
#include "game/levels/route/GamePlay.h"
#include "game/levels/route/PlayerScript.h"
#include "game/menus/MainMenu.h"
#include "game/state/StoreKeys.h"
#include "vehicle/Autopilot.h"
#include "vehicle/VehicleLayer.h"

namespace ks {

namespace {

constexpr double kBotFrame = 1.0 / 60;

bool shown(const Ref<Entity>& e) { return e && e->activeInScene(); }

/// Gates of the live level group: all of them, and how many were driven through (a gate
/// hides itself once entered).
void countGates(Runtime& rt, int& total, int& passed) {
  // Zeroed before the lookup, so a scene without /Levels reports 0/0.
  total = passed = 0;
  Entity* levels = rt.findPath("/Levels");
  if (!levels) return;
  for (size_t i = 0; i < levels->childCount(); ++i) {
    Entity& group = levels->child(i);
    if (!group.activeInScene()) continue;
    for (size_t k = 0; k < group.childCount(); ++k) {
      Entity& e = group.child(k);
      if (e.tag() != "checkpoint") continue;
      ++total;
      // The group is known to be active here, so the gate's own flag alone tells whether it hid
      // itself.
      if (!e.activeSelf()) ++passed;
    }
  }
}

}  // namespace

std::string MissionRun::line() const {
  char buf[256];
  if (completed) {
    std::snprintf(buf, sizeof buf,
                  "mission %d: completed in %.1f s of game time (level time %d s, %.1f s left), "
                  "gates %d/%d, coins %d, balance %d",
                  level, gameSeconds, levelTime, secondsLeft, gatesPassed, gates, coins, balance);
  } else {
    // A failure text too long for the buffer is cut off, not overrun.
    std::snprintf(buf, sizeof buf, "mission %d: FAILED: %s (after %.1f s, gates %d/%d)", level,
                  failure.c_str(), gameSeconds, gatesPassed, gates);
  }
  return buf;
}

MissionRun playMission(Runtime& rt, int level) {
  MissionRun run;
  run.level = level;
  // Both statics are written before the scene is entered, so whatever reads them during start-up
  // sees this level.
  MainMenu::levelNo = level;
  GamePlay::isCheck = false;
  if (!rt.enterSceneNow("Missions")) {
    run.failure = "the scene Missions could not be entered";
    return run;
  }
  rt.frame(kBotFrame);
  GamePlay* gp = GamePlay::Instance.get();
  VehicleLayer* layer = VehicleLayer::of(rt);
  TimerTest* timer = rt.findComponent<TimerTest>();
  if (!gp || !layer || !timer) {
    run.failure = "the scene has no mission controller, vehicle layer or level time";
    return run;
  }
  // Rounds to the nearest second: 89.6 becomes 90.
  run.levelTime = int(timer->timer + 0.5);
  Ref<Entity> offer = rt.findComponent<CheckPointsG4>()->CheckPoint_Coins_Info_Panel;
  Autopilot& pilot = layer->autopilot();
  if (std::string err = pilot.start(rt); !err.empty()) {
    run.failure = err;
    return run;
  }
  layer->setAutopilotActive(true);
  const double t0 = rt.clock().time;
  // The level time ends every run that goes wrong in game time; a frame cap covers a clock
  // that stands still.
  const long budget = long((run.levelTime + 30) / kBotFrame);
  // The outcome is looked at before each frame, completion first, so a finish wins over a failure
  // seen at the same moment. A level time of 90 s allows about 7200 frames.
  for (long f = 0;; ++f) {
    if (shown(gp->levelCompletePanel)) {
      run.completed = true;
      break;
    }
    if (shown(gp->levelFailPanel)) {
      run.failure = timer->isTimer ? "the level failed" : "the level time ran out";
      break;
    }
    if (shown(offer)) {
      run.failure = "the car hit something after a gate (the continue offer came up)";
      break;
    }
    if (pilot.outcome() == RouteOutcome::Stuck || pilot.outcome() == RouteOutcome::TimedOut) {
      run.failure = pilot.report();
      break;
    }
    if (f > budget) {
      run.failure = "no outcome within the level time";
      break;
    }
    rt.frame(kBotFrame);
    // Fetched again because the frame just run may have taken the controller away with its scene.
    gp = GamePlay::Instance.get();
    if (!gp) {
      run.failure = "the level scene went away";
      break;
    }
  }
  // Every way out of the loop passes here, so the pilot is switched off whatever the outcome.
  layer->setAutopilotActive(false);
  run.gameSeconds = rt.clock().time - t0;
  run.secondsLeft = timer->timer;
  countGates(rt, run.gates, run.gatesPassed);
  run.coins = PlayerScript::coinsNo;
  run.balance = keys::kCoins.read(rt.prefs());
  // The completion panel alone is not enough: 5 gates of 6 turns the run into a failure.
  if (run.completed && run.gatesPassed < run.gates) {
    run.completed = false;
    run.failure = "the finish was reached past a gate the car missed";
  }
  return run;
}

int runMissionBot(Runtime& rt, const std::vector<int>& levels) {
  int failed = 0;
  for (int n : levels) {
    MissionRun run = playMission(rt, n);
    std::printf("%s\n", run.line().c_str());
    std::fflush(stdout);
    if (!run.completed) ++failed;
  }
  // The count becomes an exit status: 0 when no level failed, an empty list included, else 1.
  return failed ? 1 : 0;
}

}  // namespace ks
