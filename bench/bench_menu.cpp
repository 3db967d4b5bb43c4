// The main menu as the game draws it, in a real window of 1920x1080 (software GL under Xvfb),
// against a frame that only clears and swaps at the same size, in the same run (target within
// 4x), and the same menu with its 3D showroom drawn at half scale. Run it on a display at least
// that large, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_menu
// (without DISPLAY a private Xvfb is started).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CpuTimes.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "app/VehicleModels.h"
#include "engine/Runtime.h"
#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/SceneDrawer.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace {

using namespace ks;
using namespace ks::render;

constexpr int kW = 1920, kH = 1080;
Window* gWindow = nullptr;
Renderer* gRenderer = nullptr;

/// The main menu entered and settled, as a windowed run would show it.
struct MenuRig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  SceneDrawer drawer;
  DrawList list;
  MenuRig() {
    rt = openGame(systems);
    drawer.setModels(&systems.vehicles->models());
    gRenderer->setModels(&systems.vehicles->models());
    if (!rt->enterSceneNow("MainMenu")) {
      std::fprintf(stderr, "bench_menu: the main menu did not load\n");
      std::exit(1);
    }
    for (int i = 0; i < 120; ++i) frame();  // past the menu's entrance
  }
  ~MenuRig() { gRenderer->setModels(nullptr); }
  void frame() {
    rt->frame(1.0 / 60);
    drawer.build(*rt, kW, kH, list);
    gRenderer->draw(list, kW, kH);
    gWindow->swapBuffers();
  }
};

void BM_ClearAndSwap1080(benchmark::State& state) {
  for (auto _ : state) {
    gRenderer->clearOnly({0.2f, 0.3f, 0.4f, 1}, kW, kH);
    gWindow->swapBuffers();
  }
}
BENCHMARK(BM_ClearAndSwap1080)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void menuFrames(benchmark::State& state, float scale) {
  gRenderer->setRenderScale(scale);
  MenuRig rig;
  for (auto _ : state) rig.frame();
  state.counters["draw_calls"] = gRenderer->stats().drawCalls;
  gRenderer->setRenderScale(1);
}

void BM_MainMenu1080(benchmark::State& state) { menuFrames(state, 1); }
BENCHMARK(BM_MainMenu1080)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

void BM_MainMenu1080HalfScale(benchmark::State& state) { menuFrames(state, 0.5f); }
BENCHMARK(BM_MainMenu1080HalfScale)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

/// Real time, not CPU time: the software driver draws on threads of its own.
class MenuReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        real_[r.run_name.function_name] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double clear = real_["BM_ClearAndSwap1080"];
    if (clear <= 0) return;
    std::printf("\nThe main menu at 1920x1080 against clearing and swapping: x%.2f (target 4)\n",
                real_["BM_MainMenu1080"] / clear);
    if (double half = real_["BM_MainMenu1080HalfScale"]; half > 0)
      std::printf("The same with the 3D scene at half scale: x%.2f\n", half / clear);
  }

 private:
  std::map<std::string, double> real_;
};

}  // namespace

int main(int argc, char** argv) {
  VirtualDisplay display;
  std::string error;
  if (!display.ensure(&error)) {
    std::fprintf(stderr, "bench_menu: %s\n", error.c_str());
    return 1;
  }
  Window window;
  WindowOptions options;
  options.width = kW;
  options.height = kH;
  options.vsync = false;  // measure the work, not the display's refresh
  options.resizable = false;
  if (!window.open(options, &error)) {
    std::fprintf(stderr, "bench_menu: %s\n", error.c_str());
    return 1;
  }
  Renderer renderer;
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "bench_menu: %s\n", error.c_str());
    return 1;
  }
  gWindow = &window;
  gRenderer = &renderer;
  MenuReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);
  return 0;
}
