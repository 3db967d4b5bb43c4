// Mode-1 level costs, headless. One frame of level 1 with the car driving (the physics step,
// every script's calls, the controller's watch loop, sequences and scheduled calls) against
// the physics step alone, both measured in this run on the same scene. Afterwards the peak
// memory of the real program playing all ten levels by the autopilot, as /usr/bin/time -v
// reports it:
//   /usr/bin/time -v kerbside --headless --bot 1-10 --data-dir <fresh dir>
// (the program is looked for beside this benchmark's folder, or at $KERBSIDE_BIN).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "engine/components/World.h"
#include "game/GameScripts.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/menus/MainMenu.h"
#include "game/state/BuildSettings.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = Clock::kPhysicsStep;  // a frame of exactly one physics step
constexpr int kResetEvery = 150;               // put the car back every 3 s of driving

/// Level 1 of the mode-1 scene with the car driving straight on at part throttle.
struct LevelRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;

  LevelRig() {
    rt = openGame(systems);
    rt->prefs().setInt("Tutorial1", 1);
    MainMenu::levelNo2 = 1;
    if (!rt->enterSceneNow("ParkingMode1")) {
      std::fprintf(stderr, "bench_mode1: the level scene did not load\n");
      std::exit(1);
    }
    rt->frame(kStep);
    car = rt->findComponent<GamePlay1>()->carController.get();
    systems.vehicle->holdInput(DriveInput{0.35f, 0, 0, 0});
    for (int i = 0; i < 50; ++i) rt->frame(kStep);  // under way
  }
  void restart() {
    car->place({0, 0, 0}, Quat{});
    for (int i = 0; i < 25; ++i) rt->frame(kStep);
  }
};

void BM_Mode1PhysicsStepAlone(benchmark::State& state) {
  LevelRig rig;
  bench::timeDriving(state, rig, kResetEvery,
                     [&] { rig.systems.physics->physicsStep(*rig.rt, kStep); });
  state.counters["speed_kmh"] = rig.car->speed();
}

void BM_Mode1FrameCarDriving(benchmark::State& state) {
  LevelRig rig;
  bench::timeDriving(state, rig, kResetEvery, [&] { rig.rt->frame(kStep); });
  state.counters["speed_kmh"] = rig.car->speed();
  state.counters["scripts"] = static_cast<double>(rig.rt->scriptCount());
  if (GamePlay1::isFailed || rig.rt->timeScale() != 1.0)
    state.SkipWithError("the level failed while measuring: the frames were not ordinary ones");
}

// The frame's work besides the physics step: a frame too short to hold a step still runs every
// script's frame call, the watch loop, the sequences and the scheduled calls.
void BM_Mode1FrameWithoutStep(benchmark::State& state) {
  LevelRig rig;
  for (auto _ : state) rig.rt->frame(0.0);
  state.counters["scripts"] = static_cast<double>(rig.rt->scriptCount());
}

// Both in one loop, one after the other, so that the load of the machine falls on both alike.
void BM_Mode1FrameOverStepInterleaved(benchmark::State& state) {
  LevelRig stepRig, frameRig;
  bench::PairTimes t = bench::timeInterleaved(
      state, kResetEvery, [&] { stepRig.systems.physics->physicsStep(*stepRig.rt, kStep); },
      [&] { frameRig.rt->frame(kStep); },
      [&] {
        stepRig.restart();
        frameRig.restart();
      });
  const double stepSeconds = t.first, frameSeconds = t.second;
  state.counters["step_us"] = stepSeconds / t.n * 1e6;
  state.counters["frame_us"] = frameSeconds / t.n * 1e6;
  state.counters["frame_over_step"] = frameSeconds / stepSeconds;
}

BENCHMARK(BM_Mode1PhysicsStepAlone)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Mode1FrameCarDriving)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Mode1FrameWithoutStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_Mode1FrameOverStepInterleaved)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3.0)
    ->UseManualTime();

// Prints the frame as a multiple of the physics step measured in this run.
class RatioReporter : public bench::CpuTimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    double step = cpu("BM_Mode1PhysicsStepAlone");
    double frame = cpu("BM_Mode1FrameCarDriving");
    if (step <= 0 || frame <= 0) return;
    std::printf("\nFrame against the physics step alone (cpu, same run): x%.3f\n", frame / step);
    double scripts = cpu("BM_Mode1FrameWithoutStep");
    if (scripts > 0)
      std::printf(
          "Scripts, watch loop and sequences of a frame: %.1f us, %.2f%% of the physics "
          "step (target under 10%%)\n",
          scripts, 100.0 * scripts / step);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);

  std::string program = ks::bench::findProgram(argv[0]);
  if (program.empty() || access("/usr/bin/time", X_OK) != 0) {
    std::printf("\nPeak memory: skipped (no kerbside program or no /usr/bin/time)\n");
    return 0;
  }
  long kb = ks::bench::botRun(program, {"1-10"}).peakKb;
  if (kb < 0) {
    std::printf("\nPeak memory: the bot run of the ten levels did not complete\n");
    return 1;
  }
  std::printf(
      "\nPeak memory of a headless bot run of the ten mode-1 levels: %.1f MB "
      "(target under 60 MB)\n",
      static_cast<double>(kb) / 1024.0);
  return 0;
}
