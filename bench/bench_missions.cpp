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
    RuntimeOptions o;
    o.assetDir = KERBSIDE_ASSET_DIR;
    rt = std::make_unique<Runtime>(std::move(o));
    rt->log().setEcho(false);
    loadGameData(*rt);
    registerAllTypes(rt->types());
    systems = installSystems(*rt, false);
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
  int n = 0;
  for (auto _ : state) {
    rig.systems.physics->physicsStep(*rig.rt, kStep);
    if (++n % kResetEvery == 0) {
      state.PauseTiming();
      rig.restart();
      state.ResumeTiming();
    }
  }
  state.counters["speed_kmh"] = rig.car->speed();
}

void BM_MissionFrameCarDriving(benchmark::State& state) {
  LevelRig rig;
  int n = 0;
  for (auto _ : state) {
    rig.rt->frame(kStep);
    if (++n % kResetEvery == 0) {
      state.PauseTiming();
      rig.restart();
      state.ResumeTiming();
    }
  }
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
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) cpu_[r.run_name.function_name] = r.GetAdjustedCPUTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double step = cpu_["BM_MissionPhysicsStepAlone"];
    double frame = cpu_["BM_MissionFrameCarDriving"];
    double scripts = cpu_["BM_MissionFrameWithoutStep"];
    if (step <= 0) return;
    std::printf(
        "\nMission frame against its physics step alone (cpu, same run): x%.3f; scripts and "
        "sequences %.2f%% of the step (target under 10%%)\n",
        frame / step, 100.0 * scripts / step);
  }

 private:
  std::map<std::string, double> cpu_;
};

std::string findProgram(const char* argv0) {
  if (const char* e = std::getenv("KERBSIDE_BIN"); e && *e) return e;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) self = std::filesystem::absolute(argv0);
  for (auto dir : {self.parent_path(), self.parent_path().parent_path()}) {
    auto p = dir / "kerbside";
    if (std::filesystem::exists(p)) return p.string();
  }
  return "";
}

struct BotRun {
  long peakKb = -1;
  double wallSeconds = 0;
};
/// Runs the twenty mission levels by the bot under /usr/bin/time -v.
BotRun botRun(const std::string& program) {
  BotRun r;
  char dir[] = "/tmp/kerbside-bench-XXXXXX";
  if (!mkdtemp(dir)) return r;
  std::string report = std::string(dir) + "/time.txt";
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out;
    (void)err;
    execl("/usr/bin/time", "time", "-v", "-o", report.c_str(), program.c_str(), "--headless",
          "--bot", "missions:1-20", "--data-dir", dir, static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  bool ok =
      pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (ok) {
    if (std::FILE* f = std::fopen(report.c_str(), "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, " Maximum resident set size (kbytes): %ld", &r.peakKb) == 1) break;
      std::fclose(f);
    }
  }
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::string program = findProgram(argv[0]);
  if (program.empty() || access("/usr/bin/time", X_OK) != 0) {
    std::printf("\nBot run: skipped (no kerbside program or no /usr/bin/time)\n");
    return 0;
  }
  BotRun r = botRun(program);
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
