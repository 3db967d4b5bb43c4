// Mission level costs, headless. A frame of mission level 1 with the car driving along the
// town street (the physics step, every script's calls — the car's reactions, the gates, the
// level time, the turning markers, the flames — sequences and scheduled calls) against the
// physics step alone of the same scene, both measured in this run, and the frame's script work
// without a step as a share of that step. Afterwards the real program playing all twenty
// mission levels by the autopilot under /usr/bin/time -v: its peak memory and wall time.
//   /usr/bin/time -v kerbside --headless --bot missions:1-20 --data-dir <dir>
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "BotRun.h"
#include "CpuTimes.h"
#include "Driving.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "game/cosmetics/TimerTest.h"
#include "game/levels/route/GamePlay.h"
#include "game/menus/MainMenu.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = Clock::kPhysicsStep;  // a frame of exactly one physics step
constexpr int kResetEvery = 150;               // put the car back every 3 s of driving

/// Mission level 1 with the car driving straight up the first street at part throttle.
struct LevelRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;

  LevelRig() {
    rt = openGame(systems);
    rt->prefs().setInt("Tutorial", 1);
    MainMenu::levelNo = 1;
    if (!rt->enterSceneNow("Missions")) {
      std::fprintf(stderr, "bench_missions: the mission scene did not load\n");
      std::exit(1);
    }
    rt->frame(kStep);
    car = playerCar(*rt);
    if (!car) {
      std::fprintf(stderr, "bench_missions: no mission car\n");
      std::exit(1);
    }
    systems.vehicle->holdInput(DriveInput{0.45f, 0, 0, 0});
    for (int i = 0; i < 50; ++i) rt->frame(kStep);  // under way
  }
  void restart() {
    // The level time would run out over a long measurement: wind it back with the car.
    if (TimerTest* t = rt->findComponent<TimerTest>()) t->timer = 150;
    car->place({0, 0, 0}, Quat{});
    for (int i = 0; i < 25; ++i) rt->frame(kStep);
  }
};

void BM_MissionPhysicsStepAlone(benchmark::State& state) {
  LevelRig rig;
  bench::timeDriving(state, rig, kResetEvery,
                     [&] { rig.systems.physics->physicsStep(*rig.rt, kStep); });
  state.counters["speed_kmh"] = rig.car->speed();
}

void BM_MissionFrameCarDriving(benchmark::State& state) {
  LevelRig rig;
  bench::timeDriving(state, rig, kResetEvery, [&] { rig.rt->frame(kStep); });
  state.counters["speed_kmh"] = rig.car->speed();
  state.counters["scripts"] = static_cast<double>(rig.rt->scriptCount());
  GamePlay* gp = GamePlay::Instance.get();
  if (!gp || rig.rt->timeScale() != 1.0 || gp->levelFailPanel->activeInScene())
    state.SkipWithError("the level ended while measuring: the frames were not ordinary ones");
}

// The frame's work besides the physics step: a frame too short to hold a step still runs every
// script's frame call, the sequences and the scheduled calls.
void BM_MissionFrameWithoutStep(benchmark::State& state) {
  LevelRig rig;
  for (auto _ : state) rig.rt->frame(0.0);
  state.counters["scripts"] = static_cast<double>(rig.rt->scriptCount());
}

BENCHMARK(BM_MissionPhysicsStepAlone)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_MissionFrameCarDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_MissionFrameWithoutStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// Prints the frame and the script work as multiples of the physics step, same run.
class RatioReporter : public bench::CpuTimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    double step = cpu("BM_MissionPhysicsStepAlone");
    double frame = cpu("BM_MissionFrameCarDriving");
    double scripts = cpu("BM_MissionFrameWithoutStep");
    if (step <= 0) return;
    std::printf(
        "\nMission frame against its physics step alone (cpu, same run): x%.3f; scripts and "
        "sequences %.2f%% of the step (target under 10%%)\n",
        frame / step, 100.0 * scripts / step);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);

  std::string program = ks::bench::findProgram(argv[0]);
  if (program.empty() || access("/usr/bin/time", X_OK) != 0) {
    std::printf("\nBot run: skipped (no kerbside program or no /usr/bin/time)\n");
    return 0;
  }
  ks::bench::BotRun r = ks::bench::botRun(program, {"missions:1-20"});
  if (r.peakKb < 0) {
    std::printf("\nBot run: the twenty mission levels did not all complete\n");
    return 1;
  }
  std::printf(
      "\nHeadless bot run of the twenty mission levels with the mission car: peak "
      "memory %.1f MB (target under 60 MB), wall time %.1f s\n",
      static_cast<double>(r.peakKb) / 1024.0, r.wallSeconds);
  return 0;
}
