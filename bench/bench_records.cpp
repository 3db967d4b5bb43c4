// What a level's records and ghost cost, headless. On mission level 1 with the car driving and
// the ghost of an earlier run playing: the records' work of one physics step (the pose recorded,
// the ghost posed) against the physics step alone, same run; the packing of a finished run and
// the unpacking of the stored one, spread over the steps of that run. Afterwards the real program
// plays the twenty mission levels (the longest levels of the game) by the autopilot on a fresh
// data dir, and the recordings it stored are measured: the largest must stay under 16 KB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BotRun.h"
#include "CpuTimes.h"
#include "Driving.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/cosmetics/TimerTest.h"
#include "game/levels/records/BestRun.h"
#include "game/menus/MainMenu.h"
#include "game/state/LevelRecords.h"
#include "game/state/StoreKeys.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = Clock::kPhysicsStep;
constexpr int kResetEvery = 150;  // put the car back every 3 s of driving

/// Mission level 1, the car under way, a recorded best run of 60 s playing as the ghost.
struct LevelRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;
  BestRun* records = nullptr;

  LevelRig() {
    rt = openGame(systems);
    rt->prefs().setInt("Tutorial", 1);
    MainMenu::levelNo = 1;
    enter();
    // A first run: 60 s of driving, finished, so that the next start plays its ghost.
    for (int i = 0; i < 3000; ++i) {
      if (i % kResetEvery == 0) restart();
      rt->frame(kStep);
    }
    records->finish(50);
    enter();
    if (!records->ghostCar()) fail("the ghost of the first run does not play");
    for (int i = 0; i < 50; ++i) rt->frame(kStep);
  }
  void enter() {
    if (!rt->enterSceneNow("Missions")) fail("the mission scene did not load");
    rt->frame(kStep);
    car = playerCar(*rt);
    records = BestRun::of(*rt);
    if (!car || !records || !records->running()) fail("no mission car or no records");
    systems.vehicle->holdInput(DriveInput{0.45f, 0, 0, 0});
  }
  void restart() {
    if (TimerTest* t = rt->findComponent<TimerTest>()) t->timer = 150;
    car->place({0, 0, 0}, Quat{});
  }
  static void fail(const char* why) {
    std::fprintf(stderr, "bench_records: %s\n", why);
    std::exit(1);
  }
};

void BM_RecordsPhysicsStepAlone(benchmark::State& state) {
  LevelRig rig;
  bench::timeDriving(
      state, kResetEvery, [&] { rig.systems.physics->physicsStep(*rig.rt, kStep); },
      [&] {
        rig.restart();
        for (int i = 0; i < 25; ++i) rig.rt->frame(kStep);
      });
}

// The records' own physics-step call: the car's pose appended, the ghost put at its pose.
// One run of the level, as long as a recording may grow.
constexpr int kGhostSteps = int(RunTrack::kMaxSteps) - 4000;
void BM_RecordsGhostStep(benchmark::State& state) {
  LevelRig rig;
  for (auto _ : state) rig.records->onPhysicsStep();
  if (!rig.records->ghostCar() || rig.records->steps() < uint32_t(kGhostSteps))
    state.SkipWithError("the ghost was not played throughout");
}

// Packing a finished 150 s run and unpacking it, per physics step of that run.
void BM_RecordsPackAndUnpackPerStep(benchmark::State& state) {
  RunTrack t;
  t.levelHash = 42;
  Vec3 p{};
  for (int i = 0; i < 150 * 50; ++i) {
    float s = float(i) * 0.02f;
    Quat q = Quat::euler(0, 40 * std::sin(s * 0.3f) + 15 * std::sin(s * 1.7f), 0);
    p = p + q.forward() * (14 * 0.02f);
    t.poses.push_back({{p.x, 0.42f, p.z}, q});
  }
  for (auto _ : state) {
    std::string bytes = t.encode();
    RunTrack back;
    benchmark::DoNotOptimize(RunTrack::decode(bytes, 42, back));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(t.poses.size()));
  state.counters["per_step_ns"] =
      benchmark::Counter(double(t.poses.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

BENCHMARK(BM_RecordsPhysicsStepAlone)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RecordsGhostStep)->Unit(benchmark::kMicrosecond)->Iterations(kGhostSteps);
BENCHMARK(BM_RecordsPackAndUnpackPerStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class RatioReporter : public bench::CpuTimeReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    double step = cpu("BM_RecordsPhysicsStepAlone");
    double ghost = cpu("BM_RecordsGhostStep");
    double pack = cpu("BM_RecordsPackAndUnpackPerStep") / (150 * 50);
    if (step <= 0) return;
    std::printf(
        "\nRecords and ghost against the mission physics step alone (cpu, same run): per step "
        "%.3f%%, with the packing and unpacking of a run spread over its steps %.3f%% "
        "(target under 5%%)\n",
        100.0 * ghost / step, 100.0 * (ghost + pack) / step);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);

  std::string program = ks::bench::findProgram(argv[0]);
  if (program.empty()) {
    std::printf("\nRecording sizes: skipped (no kerbside program)\n");
    return 0;
  }
  char dir[] = "/tmp/kerbside-records-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string cmd =
      "'" + program + "' --headless --bot missions:1-20 --data-dir '" + dir + "' >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  size_t largest = 0, total = 0;
  int largestLevel = 0, largestMs = 0, stored = 0;
  {
    ks::PrefStore store(std::string(dir) + "/" + ks::PrefStore::kFileName,
                        [](const std::string&) {});
    for (int n = 1; n <= 20; ++n) {
      ks::RecordLevel level{ks::RecordLevel::kMissions, n};
      const size_t size = ks::keys::kBestRun.read(store, level.number()).size();
      if (size == 0) continue;
      ++stored;
      total += size;
      if (size > largest) {
        largest = size;
        largestLevel = n;
        largestMs = ks::readRecord(store, level).timeMs;
      }
    }
  }
  std::filesystem::remove_all(dir);
  if (status != 0 || stored != 20) {
    std::printf("\nRecording sizes: the bot did not complete every mission (%d stored)\n", stored);
    return 1;
  }
  std::printf(
      "\nRecorded best runs of the twenty missions by the autopilot: largest %zu bytes (mission "
      "%d, %s; target under 16384), mean %zu bytes\n",
      largest, largestLevel, ks::recordTimeText(largestMs).c_str(), total / 20);
  return 0;
}
