#include "app/LevelBot.h"

#include <cstdio>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "game/levels/parking/GamePlay2.h"
#include "game/levels/parking/ParkingFlow.h"
#include "game/levels/parking/Parkingg.h"
#include "game/menus/MainMenu.h"
#include "game/state/ParkingModes.h"
#include "game/state/StoreKeys.h"
#include "vehicle/Autopilot.h"

namespace ks {

std::optional<BotRequest> parseBotRequest(const std::string& text, std::string& error) {
  BotRequest r;
  std::string range = text;
  if (size_t colon = text.find(':'); colon != std::string::npos) {
    r.mode = text.substr(0, colon);
    range = text.substr(colon + 1);
  }
  for (size_t start = 0; start <= range.size();) {
    size_t comma = range.find(',', start);
    std::string part =
        range.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(part.c_str(), "%d-%d%c", &a, &b, &tail) == 2 && a <= b && b - a < 1000) {
      for (int i = a; i <= b; ++i) r.levels.push_back(i);
    } else if (std::sscanf(part.c_str(), "%d%c", &a, &tail) == 1) {
      r.levels.push_back(a);
    } else {
      error = "--bot: '" + text + "' is not a level list like 1-10, 2,5 or mode2:11-20";
      return std::nullopt;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return r;
}

namespace {

constexpr double kFrame = 1.0 / 60;

ParkingFlow* controllerOf(Runtime& rt, const ParkingMode& mode) {
  return dynamic_cast<ParkingFlow*>(rt.findComponentOfType(mode.controller));
}

/// Enters level `n` of the mode with car `car` (1..4; 0 leaves the choice to the game) and
/// runs its first frame. A mode that draws its car at random is entered with one seed after
/// another until it draws `car`.
std::string enterWithCar(Runtime& rt, const ParkingMode& mode, int n, int car) {
  mode.setLevelGlobal(n);
  if (car > 0 && mode.car == CarSource::Stored) keys::kCarNum.write(rt.prefs(), car);
  if (car > 0 && mode.car == CarSource::Menu) MainMenu::carNumber = car;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    if (car > 0 && mode.car == CarSource::Random) rt.seed(seed * 7919u + unsigned(n));
    if (!rt.enterSceneNow(mode.scene)) return "the scene " + mode.scene + " was not entered";
    rt.frame(kFrame);  // start-up shows the chosen car
    if (car == 0 || mode.car != CarSource::Random) return "";
    auto* gp = dynamic_cast<GamePlay2*>(controllerOf(rt, mode));
    if (!gp) return "the scene holds no " + mode.controller;
    if (gp->carcolor + 1 == car) return "";
  }
  return "car " + std::to_string(car) + " never came up";
}

struct Drive {
  std::string why;  ///< "" when the level was completed
  double seconds = 0;
};

/// The autopilot drives the level entered last to its bay; then waits for the award.
Drive driveLevel(Runtime& rt, const ParkingMode& mode, int n) {
  Drive d;
  ParkingFlow* gp = controllerOf(rt, mode);
  if (!gp) {
    d.why = "the scene holds no " + mode.controller;
    return d;
  }
  const double t0 = rt.clock().time;
  d.why = runBot(rt, 300);
  if (!d.why.empty()) {
    if (Entity* car = gp->playerTag.get()) {
      char where[96];
      std::snprintf(where, sizeof where, " (car at %.1f, %.1f, %.1f heading %.0f)",
                    car->position().x, car->position().y, car->position().z,
                    car->rotation().yawDegrees());
      d.why += where;
    }
  }
  const std::string key = mode.unlockKey(n);
  // The award comes a few seconds of game time after the bay (up to 5.5 s); the unlock key
  // is written in the frame after it.
  bool awarded = false;
  for (int i = 0; d.why.empty() && i < 60 * 12; ++i) {
    if (gp->check) awarded = true;
    if (awarded && rt.prefs().getInt(key) == 1) break;
    rt.frame(kFrame);
  }
  if (d.why.empty() && !(awarded && rt.prefs().getInt(key) == 1))
    d.why = "the level did not complete";
  if (d.why.empty() && Parkingg::counterr != 0)
    d.why = "it touched " + std::to_string(Parkingg::counterr) + " failure zone(s)";
  if (d.why.empty() && Parkingg::counterCheckPoint == 0) d.why = "it passed no checkpoint";
  d.seconds = rt.clock().time - t0;
  return d;
}

}  // namespace

int runParkingBot(Runtime& rt, const ParkingMode& mode, const std::vector<int>& levels,
                  bool everyCar) {
  int failed = 0;
  for (int n : levels) {
    if (!mode.hasLevel(n)) {
      std::printf("mode %d level %d: FAILED: the mode has levels %d to %d\n", mode.number, n,
                  mode.firstLevel, mode.lastLevel);
      ++failed;
      continue;
    }
    if (!everyCar) {
      // One drive with the car the game picks, reported as the mode-1 bot always has.
      // What this drive earned, whatever the store held before (a level completed earlier
      // is still driven and credited again).
      const int before = mode.coinKey.read(rt.prefs());
      std::string why = enterWithCar(rt, mode, n, 0);
      Drive d = why.empty() ? driveLevel(rt, mode, n) : Drive{why, 0};
      const int after = mode.coinKey.read(rt.prefs());
      if (d.why.empty())
        std::printf("level %d: completed in %.1f s of game time, %d coins credited, balance %d\n",
                    n, d.seconds, after - before, after);
      else
        std::printf("level %d: FAILED: %s\n", n, d.why.c_str());
      failed += d.why.empty() ? 0 : 1;
      continue;
    }
    std::string times, problem;
    int coins = 0;
    for (int car = 1; car <= mode.carCount && problem.empty(); ++car) {
      std::string why = enterWithCar(rt, mode, n, car);
      Drive d = why.empty() ? driveLevel(rt, mode, n) : Drive{why, 0};
      if (!d.why.empty()) {
        problem = "car " + std::to_string(car) + ": " + d.why;
        break;
      }
      char b[32];
      std::snprintf(b, sizeof b, "%s%.1f", times.empty() ? "" : " ", d.seconds);
      times += b;
      coins = Parkingg::Coinss;
    }
    if (problem.empty()) {
      std::printf(
          "mode %d level %d: completed with cars 1-%d in %s s of game time, %d coins each\n",
          mode.number, n, mode.carCount, times.c_str(), coins / Parkingg::kCoinValue);
    } else {
      std::printf("mode %d level %d: FAILED: %s\n", mode.number, n, problem.c_str());
      ++failed;
    }
    std::fflush(stdout);
  }
  return failed;
}

}  // namespace ks
