// Mode-2 and mode-3 level costs, headless. A frame of a stunt level (11, the car running at
// a ramp) and of a car-park level (6, up the ramp to the first floor) with the car driving,
// each against the physics step alone of the same scene, all measured in this run; the
// frame's script work without a step as a share of that step. Afterwards the real program
// playing all 25 levels of both modes by the autopilot, every level with all four cars, under
// /usr/bin/time -v: its peak memory and wall time.
//   /usr/bin/time -v kerbside --headless --bot mode2:11-20 --bot mode3:1-15 --data-dir <dir>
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
#include "game/levels/parking/ParkingFlow.h"
#include "game/state/ParkingModes.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = Clock::kPhysicsStep;
constexpr int kResetEvery = 150;  // put the car back every 3 s of driving

/// A level of a parking mode with its car driving straight on at part throttle.
struct LevelRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;

  LevelRig(int modeNumber, int level) {
    rt = openGame(systems);
    const ParkingMode& mode = *parkingMode(modeNumber);
    mode.setLevelGlobal(level);
    if (!rt->enterSceneNow(mode.scene)) {
      std::fprintf(stderr, "bench_modes: %s did not load\n", mode.scene.c_str());
      std::exit(1);
    }
    rt->frame(kStep);
    auto* gp = dynamic_cast<ParkingFlow*>(rt->findComponentOfType(mode.controller));
    car = gp ? gp->carController.get() : nullptr;
    if (!car) {
      std::fprintf(stderr, "bench_modes: no car in %s\n", mode.scene.c_str());
      std::exit(1);
    }
    systems.vehicle->holdInput(DriveInput{0.35f, 0, 0, 0});
    for (int i = 0; i < 50; ++i) rt->frame(kStep);
  }
  void restart() {
    car->place({0, 0, 0}, Quat{});
    for (int i = 0; i < 25; ++i) rt->frame(kStep);
  }
};

void stepAlone(benchmark::State& state, int mode, int level) {
  LevelRig rig(mode, level);
  bench::timeDriving(state, rig, kResetEvery,
                     [&] { rig.systems.physics->physicsStep(*rig.rt, kStep); });
}

void frameDriving(benchmark::State& state, int mode, int level) {
  LevelRig rig(mode, level);
  bench::timeDriving(state, rig, kResetEvery, [&] { rig.rt->frame(kStep); });
  state.counters["scripts"] = static_cast<double>(rig.rt->scriptCount());
}

void frameWithoutStep(benchmark::State& state, int mode, int level) {
  LevelRig rig(mode, level);
  for (auto _ : state) rig.rt->frame(0.0);
}

void BM_Mode2StepAlone(benchmark::State& s) { stepAlone(s, 2, 11); }
void BM_Mode2Frame(benchmark::State& s) { frameDriving(s, 2, 11); }
void BM_Mode2FrameWithoutStep(benchmark::State& s) { frameWithoutStep(s, 2, 11); }
void BM_Mode3StepAlone(benchmark::State& s) { stepAlone(s, 3, 6); }
void BM_Mode3Frame(benchmark::State& s) { frameDriving(s, 3, 6); }
void BM_Mode3FrameWithoutStep(benchmark::State& s) { frameWithoutStep(s, 3, 6); }

BENCHMARK(BM_Mode2StepAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.5);
BENCHMARK(BM_Mode2Frame)->Unit(benchmark::kMicrosecond)->MinTime(1.5);
BENCHMARK(BM_Mode2FrameWithoutStep)->Unit(benchmark::kMicrosecond)->MinTime(1.5);
BENCHMARK(BM_Mode3StepAlone)->Unit(benchmark::kMicrosecond)->MinTime(1.5);
BENCHMARK(BM_Mode3Frame)->Unit(benchmark::kMicrosecond)->MinTime(1.5);
BENCHMARK(BM_Mode3FrameWithoutStep)->Unit(benchmark::kMicrosecond)->MinTime(1.5);

/// Prints each mode's frame and script work as multiples of its physics step, same run.
class RatioReporter : public bench::CpuTimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* m : {"Mode2", "Mode3"}) {
      std::string name(m);
      double step = cpu("BM_" + name + "StepAlone");
      double frame = cpu("BM_" + name + "Frame");
      double scripts = cpu("BM_" + name + "FrameWithoutStep");
      if (step <= 0) continue;
      std::printf(
          "\n%s frame against its physics step alone (cpu, same run): x%.3f; scripts, "
          "watch loop and sequences %.2f%% of the step (target under 10%%)",
          m, frame / step, 100.0 * scripts / step);
    }
    std::printf("\n");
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
  ks::bench::BotRun r = ks::bench::botRun(program, {"mode2:11-20", "mode3:1-15"});
  if (r.peakKb < 0) {
    std::printf("\nBot run: the 25 levels did not all complete\n");
    return 1;
  }
  std::printf(
      "\nHeadless bot run of the 25 mode-2 and mode-3 levels, four cars each (100 drives): peak "
      "memory %.1f MB (target under 60 MB), wall time %.1f s\n",
      static_cast<double>(r.peakKb) / 1024.0, r.wallSeconds);
  return 0;
}
