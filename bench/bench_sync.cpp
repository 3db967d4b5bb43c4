// What a frame costs with the whole physics layer (scene objects mirrored into bodies, events
// handed to scripts, the car's scripts) against bare Bullet stepping the same bodies with the
// same car, both in one loop of this run so the machine's load falls on both alike:
//   - worlds of 150, 1,500 and 15,000 static boxes and 40 zones with one car driving: the frame
//     against bare Bullet (target within 1.2x), and 15,000 boxes against 150 (within 20%);
//   - the mode-1 level-1 frame with the car driving against bare Bullet stepping the level's
//     bodies and the same car (target within 1.15x).
// Two bare sides. Stock Bullet visits every collision object four times a step (bounds, kinematic
// state, two island passes) even with setForceUpdateAllAabbs(false), so it grows with the
// boxes; at 15,000 its step also drives our frame, which follows it in the loop, out of the
// caches. The lean side is Bullet with the world class our layer steps (still bodies left out of
// those passes) and nothing else of ours: the frame over it is what our layer itself costs.
// The flatness figure compares our frames of 150 and 15,000 boxes run in one loop with each
// other, not rows measured beside different bare sides.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "BareBullet.h"
#include "CpuTimes.h"
#include "Driving.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "engine/Runtime.h"
#include "game/GameScripts.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/menus/MainMenu.h"
#include "physics/BulletWorld.h"
#include "physics/PhysicsSystem.h"
#include "vehicle/CarController.h"
#include "vehicle/VehicleCatalog.h"
#include "vehicle/VehicleLayer.h"

namespace {

using namespace ks;

constexpr double kStep = ks::Clock::kPhysicsStep;  // a frame of exactly one physics step
constexpr int kResetEvery = 150;                   // put the cars back every 3 s of driving
constexpr float kThrottle = 0.35f, kSteer = 0.6f;  // a wide circle clear of the boxes

/// A scene of `boxes` static parked-car boxes in rows beyond the car's circle, 40 zones around
/// it and the game's car prefab; written once per size into the temporary folder.
std::string staticWorldScene(int boxes) {
  std::string file = std::filesystem::temp_directory_path().string() + "/kerbside-bench-static-" +
                     std::to_string(boxes) + "-" + std::to_string(getpid()) + ".json";
  std::ofstream out(file);
  out << R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0], "components": [)"
      << R"({"type": "Collider", "size": [2000, 1, 2000]}]})";
  for (int i = 0; i < boxes; ++i)
    out << R"(, {"name": "Box", "position": [)" << -450 + 6 * (i % 150) << ", 0.7, "
        << 30 + 7 * (i / 150)
        << R"(], "components": [{"type": "Collider", "size": [1.8, 1.4, 4.4]}]})";
  for (int i = 0; i < 40; ++i)
    out << R"(, {"name": "Zone", "position": [)" << -20 + 5 * (i % 8) << ", 0.8, "
        << -12 + 6 * (i / 8)
        << R"(], "components": [{"type": "Collider", "trigger": true, "size": [0.6, 0.6, 0.6]}]})";
  out << R"(, {"name": "Car", "prefab": "prefabs/car"}]})";
  return file;
}

/// A runtime with the game's systems on a scene, its car driving, and bare Bullet holding the
/// same still bodies and the same car.
struct Rig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  CarController* car = nullptr;
  Vec3 start{};
  Quat startRotation{};
  bench::BareBullet bare;                 // copies our world's shapes
  bench::BareBulletOf<BulletWorld> lean;  // the same, still bodies left out of the passes

  Rig() { rt = openGame(systems); }
  void drive(float throttle, float steer) {
    car = rt->findComponent<CarController>();
    if (!car) {
      std::fprintf(stderr, "bench_sync: no car in the scene\n");
      std::exit(1);
    }
    start = car->entity().position();
    startRotation = car->entity().rotation();
    systems.vehicle->holdInput(DriveInput{throttle, 0, steer, 0});
    CarHandling handling = VehicleCatalog::load(KERBSIDE_ASSET_DIR).car(1);
    bare.copyStill(systems.physics->world().bullet());
    bare.addCar(handling, start, throttle, steer);
    lean.copyStill(systems.physics->world().bullet());
    lean.addCar(handling, start, throttle, steer);
    for (int i = 0; i < 50; ++i) {  // under way
      rt->frame(kStep);
      bare.step();
      lean.step();
    }
  }
  void restart() {
    car->place(start, startRotation);
    bare.restart();
    lean.restart();
  }
};

struct StaticRig : Rig {
  explicit StaticRig(int boxes) {
    std::string file = staticWorldScene(boxes);
    bool ok = rt->enterSceneFile(file, "StaticWorld");
    std::filesystem::remove(file);
    if (!ok) {
      std::fprintf(stderr, "bench_sync: the static world did not load\n");
      std::exit(1);
    }
    drive(kThrottle, kSteer);
  }
};

struct LevelRig : Rig {
  LevelRig() {
    rt->prefs().setInt("Tutorial1", 1);
    MainMenu::levelNo2 = 1;
    if (!rt->enterSceneNow("ParkingMode1")) {
      std::fprintf(stderr, "bench_sync: the level scene did not load\n");
      std::exit(1);
    }
    rt->frame(kStep);
    drive(kThrottle, 0);
  }
};

/// A bare side's step, then our frame, in one loop; reports both and their ratio.
template <class R, class B>
void interleaved(benchmark::State& state, R& rig, B& bare) {
  bench::PairTimes t = bench::timeInterleaved(
      state, kResetEvery, [&] { bare.step(); }, [&] { rig.rt->frame(kStep); },
      [&] { rig.restart(); });
  const double bareSeconds = t.first, ourSeconds = t.second;
  const int n = t.n;
  state.counters["bare_us"] = bareSeconds / n * 1e6;
  state.counters["frame_us"] = ourSeconds / n * 1e6;
  state.counters["frame_over_bare"] = ourSeconds / bareSeconds;
  state.counters["bodies"] = static_cast<double>(rig.systems.physics->world().bodyCount());
}

void BM_StaticWorldFrameVsBareBullet(benchmark::State& state) {
  StaticRig rig(static_cast<int>(state.range(0)));
  interleaved(state, rig, rig.bare);
}
BENCHMARK(BM_StaticWorldFrameVsBareBullet)
    ->Arg(150)
    ->Arg(1500)
    ->Arg(15000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseManualTime();

void BM_StaticWorldFrameVsLeanBullet(benchmark::State& state) {
  StaticRig rig(static_cast<int>(state.range(0)));
  interleaved(state, rig, rig.lean);
}
BENCHMARK(BM_StaticWorldFrameVsLeanBullet)
    ->Arg(150)
    ->Arg(15000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseManualTime();

/// Our frames of the 150-box world and of the 15,000-box world in one loop, so the machine's
/// load falls on both alike: the flatness figure with nothing of bare Bullet's in it.
void BM_StaticWorld15000Over150Interleaved(benchmark::State& state) {
  StaticRig small(150), large(15000);
  bench::PairTimes t = bench::timeInterleaved(
      state, kResetEvery, [&] { small.rt->frame(kStep); }, [&] { large.rt->frame(kStep); },
      [&] {
        small.restart();
        large.restart();
      });
  const double smallSeconds = t.first, largeSeconds = t.second;
  const int n = t.n;
  state.counters["frame150_us"] = smallSeconds / n * 1e6;
  state.counters["frame15000_us"] = largeSeconds / n * 1e6;
  state.counters["large_over_small"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_StaticWorld15000Over150Interleaved)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseManualTime();

void BM_Mode1LevelFrameVsBareBullet(benchmark::State& state) {
  LevelRig rig;
  interleaved(state, rig, rig.bare);
  if (GamePlay1::isFailed || rig.rt->timeScale() != 1.0)
    state.SkipWithError("the level failed while measuring: the frames were not ordinary ones");
}
BENCHMARK(BM_Mode1LevelFrameVsBareBullet)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseManualTime();

/// Console output, then the ratios the figures are quoted as.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      auto get = [&](const char* k) {
        auto it = r.counters.find(k);
        return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
      };
      figures_[r.run_name.str()] = {get("frame_us"), get("bare_us"), get("large_over_small")};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n");
    for (auto& [name, f] : figures_)
      if (f.bare > 0)
        std::printf("%-52s frame %8.2f us, bare side %8.2f us: x%.3f\n", name.c_str(), f.frame,
                    f.bare, f.frame / f.bare);
    for (auto& [name, f] : figures_)
      if (f.largeOverSmall > 0)
        std::printf(
            "15,000 static boxes against 150, our frames in one loop: x%.3f (target within "
            "1.2)\n",
            f.largeOverSmall);
  }

 private:
  struct Figure {
    double frame = 0, bare = 0, largeOverSmall = 0;
  };
  std::map<std::string, Figure> figures_;
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);
  return 0;
}
