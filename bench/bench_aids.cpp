// What the driving aids cost a level frame, headless, against the physics step measured in the
// same run on the same scene: the parking sensors' corner rays (the whole sensor script, with
// its HUD), the ghost of the best run (its physics-step call: the pose recorded, the ghost
// posed), the two together, and every aid's frame call together (sensors, guide lines while
// reversing, the bay glow and edge arrow, the camera set and the moving ground shadows). Mode 1,
// level 4: a car reversing slowly beside the parked cars, so the rays have things to hit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "CpuTimes.h"
#include "Driving.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "game/levels/aids/CameraSet.h"
#include "game/levels/aids/GroundShadows.h"
#include "game/levels/aids/GuideLines.h"
#include "game/levels/aids/SensorDisplay.h"
#include "game/levels/aids/TargetCue.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/records/BestRun.h"
#include "game/menus/MainMenu.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/ParkingSensors.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = Clock::kPhysicsStep;
constexpr int kResetEvery = 40;
constexpr int kNearFrames = 150;  // backing up this long brings the tail near the parked cars

struct AidsRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;
  Entity* start = nullptr;

  int reverseFrames;
  /// `reverseFrames` of backing up after each restart: 120 keep the car moving between
  /// restarts; 150 put its tail within a couple of metres of the parked cars.
  explicit AidsRig(int reverseFrames = 120) : reverseFrames(reverseFrames) {
    rt = openGame(systems);
    rt->prefs().setInt("Tutorial1", 1);
    MainMenu::levelNo2 = 4;
    enter();
  }
  /// The level afresh (a new attempt), the car reversing beside the parked cars.
  void enter() {
    if (!rt->enterSceneNow("ParkingMode1")) {
      std::fprintf(stderr, "bench_aids: the level scene did not load\n");
      std::exit(1);
    }
    rt->frame(kStep);
    auto* flow = rt->findComponent<GamePlay1>();
    car = flow->carController.get();
    start = flow->Check3.get();
    restart();
  }
  /// Back beside the parked cars, reversing with the wheel turned towards the bay.
  void restart() {
    car->place(start->position(), start->rotation());
    systems.vehicle->holdInput(DriveInput{0, 0, 0, 0});
    for (int i = 0; i < 5; ++i) rt->frame(kStep);
    systems.vehicle->holdInput(DriveInput{0, 1, 1, 0});
    for (int i = 0; i < reverseFrames; ++i) rt->frame(kStep);
  }
  template <class T>
  T& script() {
    T* s = rt->findComponent<T>();
    if (!s) {
      std::fprintf(stderr, "bench_aids: the level has no aid script\n");
      std::exit(1);
    }
    return *s;
  }
};

void BM_AidsPhysicsStep(benchmark::State& state) {
  AidsRig rig;
  bench::timeDriving(state, rig, kResetEvery,
                     [&] { rig.systems.physics->physicsStep(*rig.rt, kStep); });
  state.counters["speed_kmh"] = rig.car->signedSpeed();
  if (rig.car->frozen() || !rig.car->model()->controllable())
    state.SkipWithError("the car stopped being driven while measuring");
}

void BM_AidsSensors(benchmark::State& state) {
  AidsRig rig(kNearFrames);
  SensorDisplay& sensors = rig.script<SensorDisplay>();
  const int before = SensorDisplay::readings, bothBefore = SensorDisplay::bothEndReadings;
  for (auto _ : state) sensors.onFrame();
  state.counters["nearest_m"] = SensorDisplay::nearest;
  state.counters["reads"] = double(SensorDisplay::readings - before) / double(state.iterations());
  state.counters["both"] =
      double(SensorDisplay::bothEndReadings - bothBefore) / double(state.iterations());
  if (SensorDisplay::nearest >= 2.0f)
    state.SkipWithError("the sensors saw nothing: the rays were not tested against obstacles");
}

// One reading by itself (the sensor script takes one every 0.1 s of the end the car backs or
// drives towards, every 0.3 s of the other): the four corners, or the two of one end.
void BM_AidsSensorReading(benchmark::State& state) {
  AidsRig rig(kNearFrames);
  PhysicsSystem& physics = *rig.systems.physics;
  ParkingSensors sensors;
  const unsigned ends = unsigned(state.range(0));
  float nearest = 0;
  for (auto _ : state) {
    SensorReadings r = sensors.read(
        physics.world(), *rig.car->model(),
        [&](BodyId b, bool zone) {
          Entity* e = physics.entityOf(b);
          return e && (!zone || e->tag() == "Failed");
        },
        ends);
    nearest = r.nearest();
    benchmark::DoNotOptimize(nearest);
  }
  state.counters["nearest_m"] = nearest;
}

// The records' physics-step call with the ghost of a 60 s best run playing, over as many steps
// as a run may record.
void BM_AidsGhostStep(benchmark::State& state) {
  AidsRig rig;
  BestRun* records = BestRun::of(*rig.rt);
  if (!records || !records->running()) {
    state.SkipWithError("the level keeps no records");
    return;
  }
  for (int i = 0; i < 3000; ++i) {
    if (i % kResetEvery == 0) rig.restart();
    rig.rt->frame(kStep);
  }
  records->finish(50);
  rig.enter();
  records = BestRun::of(*rig.rt);
  if (!records || !records->ghostCar()) {
    state.SkipWithError("the ghost of the first run does not play");
    return;
  }
  // The recording holds 3,000 steps: the level starts again (untimed) before the ghost reaches
  // its end, so every step timed moves a ghost along its path.
  constexpr int kPlayed = 2500;
  int n = 0;
  for (auto _ : state) {
    records->onPhysicsStep();
    if (++n % kPlayed == 0) {
      state.PauseTiming();
      rig.enter();
      records = BestRun::of(*rig.rt);
      if (!records || !records->ghostCar()) state.SkipWithError("the ghost does not play again");
      state.ResumeTiming();
    }
  }
  if (!records || !records->ghostCar()) state.SkipWithError("the ghost stopped playing");
}

void BM_AidsAllFrameCalls(benchmark::State& state) {
  AidsRig rig(kNearFrames);
  SensorDisplay& sensors = rig.script<SensorDisplay>();
  GuideLines& lines = rig.script<GuideLines>();
  TargetCue& cue = rig.script<TargetCue>();
  CameraSet& cameras = rig.script<CameraSet>();
  GroundShadows& shadows = rig.script<GroundShadows>();
  for (auto _ : state) {
    sensors.onFrame();
    lines.onFrame();
    cue.onFrame();
    cameras.onFrame();
    shadows.onFrame();
  }
  if (!GuideLines::shown) state.SkipWithError("the car was not reversing: no guide lines laid");
}

// The ratios are taken from the medians of five repetitions of each, run interleaved with the
// others (see main), so that a burst of load elsewhere on the machine falls on all of them.
BENCHMARK(BM_AidsPhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_AidsSensors)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_AidsGhostStep)->Unit(benchmark::kMicrosecond)->Iterations(50000)->Repetitions(5);
BENCHMARK(BM_AidsSensorReading)
    ->Arg(kBothEnds)
    ->Arg(kRearEnd)
    ->Arg(kFrontEnd)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0);
template <class T>
void BM_AidOne(benchmark::State& state) {
  AidsRig rig(kNearFrames);
  T& s = rig.script<T>();
  for (auto _ : state) s.onFrame();
}
BENCHMARK(BM_AidOne<GuideLines>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AidOne<TargetCue>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AidOne<CameraSet>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AidOne<GroundShadows>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AidsAllFrameCalls)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

class RatioReporter : public bench::CpuTimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    double step = cpu("BM_AidsPhysicsStep");
    double sensors = cpu("BM_AidsSensors");
    double all = cpu("BM_AidsAllFrameCalls");
    if (step <= 0) return;
    double ghost = cpu("BM_AidsGhostStep");
    if (sensors > 0)
      std::printf("\nParking sensors: %.3f us, %.2f%% of the physics step (cpu, same run)\n",
                  sensors, 100.0 * sensors / step);
    if (ghost > 0)
      std::printf("Ghost: %.3f us, %.2f%% of the physics step\n", ghost, 100.0 * ghost / step);
    if (sensors > 0 && ghost > 0)
      std::printf("Sensors and ghost together: %.2f%% of the physics step (target under 5%%)\n",
                  100.0 * (sensors + ghost) / step);
    if (all > 0)
      std::printf("Every aid's frame call: %.2f us, %.2f%% of the physics step\n", all,
                  100.0 * all / step);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  // Repetitions run interleaved unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  if (std::none_of(args.begin(), args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_enable_random_interleaving", 38) == 0;
      }))
    args.insert(args.begin() + 1, interleave);
  int n = int(args.size());
  args.push_back(nullptr);
  ks::bench::runBenchmarks(n, args.data(), reporter);
  return 0;
}
