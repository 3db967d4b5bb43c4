// Drawing costs at 1280x720 in a real window (a private Xvfb with software GL when no display
// is set): a level of 300 static pieces against a frame that only clears, in the same run; the
// same level with the game's soft ground shadows, and with its geometry drawn twice (the least
// a sun shadow map would cost).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "CpuTimes.h"
#include "render/Renderer.h"
#include "render/SkyPalette.h"
#include "render/VirtualDisplay.h"
#include "render/Window.h"

namespace {

using namespace ks;
using namespace ks::render;

constexpr int kW = 1280, kH = 720;
Window* gWindow = nullptr;
Renderer* gRenderer = nullptr;

MeshItem piece(MeshKind k, Vec3 at, Vec3 size, Color c, TextureKind t, bool isStatic,
               float yaw = 0) {
  MeshItem m;
  m.mesh = k;
  m.model = Mat4::trs(at, Quat::euler(0, yaw, 0), size);
  m.color = c;
  m.texture = t;
  m.isStatic = isStatic;
  return m;
}

// A car park: ground, 300 static pieces (kerbs, cones, barriers, bay lines, buildings), a car
// of a dozen moving parts, a few coins, and a HUD.
DrawList buildLevel(bool staticPieces, uint64_t version) {
  DrawList d;
  SkyLook look = skyLook(SkyKind::Noon);
  d.sky.kind = SkyKind::Noon;
  d.light = look.light;
  d.fog = look.fog;
  Camera cam;
  cam.eye = {0, 6, -16};
  cam.rotation = lookRotation(Vec3{0, 0, 10} - cam.eye);
  d.cameras.push_back(cam);
  d.meshes.reserve(340);
  MeshItem ground = piece(MeshKind::Plane, {0, 0, 0}, {400, 1, 400}, {1, 1, 1, 1},
                          TextureKind::Asphalt, staticPieces);
  ground.worldUv = true;
  ground.uvScale = {0.25f, 0.25f};
  d.meshes.push_back(ground);
  for (int i = 0; i < 299; ++i) {
    float x = static_cast<float>(i % 20) * 4 - 40, z = static_cast<float>(i / 20) * 6;
    switch (i % 6) {
      case 0:
        d.meshes.push_back(piece(MeshKind::Cone, {x, 0.37f, z}, {0.45f, 0.75f, 0.45f}, {1, 1, 1, 1},
                                 TextureKind::Stripes, staticPieces));
        break;
      case 1:
        d.meshes.push_back(piece(MeshKind::Box, {x, 0.5f, z}, {3, 1, 0.4f}, {1, 1, 1, 1},
                                 TextureKind::Stripes, staticPieces));
        break;
      case 2:
        d.meshes.push_back(piece(MeshKind::Plane, {x, 0.01f, z}, {2.5f, 1, 5}, {1, 1, 1, 1},
                                 TextureKind::Lines, staticPieces));
        break;
      case 3:
        d.meshes.push_back(piece(MeshKind::Box, {x, 0.1f, z}, {4, 0.2f, 0.3f},
                                 {0.8f, 0.8f, 0.8f, 1}, TextureKind::Concrete, staticPieces));
        break;
      case 4:
        d.meshes.push_back(piece(MeshKind::Cylinder, {x, 1.5f, z}, {0.2f, 3, 0.2f},
                                 {0.3f, 0.3f, 0.3f, 1}, TextureKind::None, staticPieces));
        break;
      default:
        d.meshes.push_back(piece(MeshKind::Box, {x, 4, z + 40}, {3.5f, 8, 4}, {1, 1, 1, 1},
                                 TextureKind::Windows, staticPieces));
        break;
    }
  }
  d.staticVersion = version;
  Vec3 car{0, 0, 2};
  d.meshes.push_back(piece(MeshKind::Box, car + Vec3{0, 0.55f, 0}, {1.8f, 0.6f, 4.2f},
                           {0.1f, 0.45f, 0.95f, 1}, TextureKind::None, false, 8));
  d.meshes.push_back(piece(MeshKind::Box, car + Vec3{0, 1.1f, -0.3f}, {1.6f, 0.55f, 2.2f},
                           {0.75f, 0.85f, 0.95f, 1}, TextureKind::None, false, 8));
  for (int w = 0; w < 4; ++w)
    d.meshes.push_back(piece(MeshKind::Cylinder,
                             car + Vec3{w % 2 ? 0.85f : -0.85f, 0.35f, w / 2 ? 1.3f : -1.3f},
                             {0.7f, 0.3f, 0.7f}, {0.1f, 0.1f, 0.1f, 1}, TextureKind::None, false));
  for (int c = 0; c < 8; ++c) {
    MeshItem coin = piece(MeshKind::Cylinder, {static_cast<float>(c) * 2 - 8, 1, 12},
                          {0.8f, 0.1f, 0.8f}, {1, 0.8f, 0.1f, 1}, TextureKind::None, false);
    coin.emissive = true;
    d.meshes.push_back(coin);
  }
  d.flares.push_back({{4, 1.5f, 20}, {0.4f, 0.9f, 1, 1}, 0.6f});
  UiQuad panel;
  panel.rect = {20, 20, 220, 60};
  panel.color = {0, 0, 0, 0.5f};
  panel.cornerRadius = 14;
  d.ui.push_back(panel);
  UiText coins;
  coins.text = "Coins 12";
  coins.rect = {36, 20, 200, 60};
  coins.size = 30;
  coins.bold = true;
  d.ui.push_back(coins);
  UiText timer;
  timer.text = "01:27";
  timer.rect = {540, 15, 200, 60};
  timer.size = 40;
  timer.align = HAlign::Centre;
  d.ui.push_back(timer);
  for (int b = 0; b < 4; ++b) {
    UiQuad button;
    button.rect = {b < 2 ? 20.0f + b * 140 : 1000.0f + (b - 2) * 140, 580, 120, 120};
    button.color = {1, 1, 1, 0.6f};
    button.cornerRadius = 20;
    d.ui.push_back(button);
  }
  return d;
}

void BM_ClearOnlyFrame(benchmark::State& state) {
  for (auto _ : state) {
    gRenderer->clearOnly({0.2f, 0.3f, 0.4f, 1}, kW, kH);
    gWindow->swapBuffers();
  }
}

void levelFrame(benchmark::State& state, bool staticPieces) {
  int calls = 0;
  size_t tris = 0;
  for (auto _ : state) {
    // Distinct versions: the static set differs between the two level benchmarks.
    DrawList d = buildLevel(staticPieces, staticPieces ? 1 : 2);
    gRenderer->draw(d, kW, kH);
    gWindow->swapBuffers();
    calls = gRenderer->stats().drawCalls;
    tris = gRenderer->stats().triangles;
  }
  state.counters["draw_calls"] = calls;
  state.counters["triangles"] = static_cast<double>(tris);
}

void BM_Level300StaticPieces(benchmark::State& state) { levelFrame(state, true); }
void BM_Level300DynamicPieces(benchmark::State& state) { levelFrame(state, false); }

// The game's ground shadows: a soft-edged quad under every piece and the car, in the blended
// pass (static under static pieces, as the level lays them).
void addGroundShadows(DrawList& d) {
  const size_t n = d.meshes.size();
  for (size_t i = 1; i < n; ++i) {  // the ground itself casts none
    const MeshItem& m = d.meshes[i];
    auto col = [&](int c) {
      return length(Vec3{m.model.at(0, c), m.model.at(1, c), m.model.at(2, c)});
    };
    MeshItem s = piece(MeshKind::Plane, {m.model.at(0, 3), 0.02f, m.model.at(2, 3)},
                       {col(0) * 1.4f + 0.25f, 1, col(2) * 1.4f + 0.25f}, {0, 0, 0, 0.5f},
                       TextureKind::Shadow, m.isStatic);
    d.meshes.push_back(s);
  }
}

void BM_Level300WithGroundShadows(benchmark::State& state) {
  for (auto _ : state) {
    DrawList d = buildLevel(true, 3);
    addGroundShadows(d);
    gRenderer->draw(d, kW, kH);
    gWindow->swapBuffers();
  }
}

// What a sun shadow map would add at the least: the level's geometry drawn a second time in
// the frame (a depth pass from the sun draws every piece again, at a map larger than the window).
void BM_Level300TwoPasses(benchmark::State& state) {
  for (auto _ : state) {
    DrawList d = buildLevel(true, 1);
    gRenderer->draw(d, kW, kH);
    gRenderer->draw(d, kW, kH);
    gWindow->swapBuffers();
  }
}

BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level300StaticPieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level300DynamicPieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level300WithGroundShadows)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Level300TwoPasses)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints each benchmark's time as a multiple of the clear-only frame measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      times_[r.benchmark_name()] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto base = times_.find("BM_ClearOnlyFrame/min_time:2.000");
    if (base == times_.end()) return;
    std::printf("\nAgainst the clear-only frame (same run):\n");
    for (const auto& [name, t] : times_) {
      if (name == base->first) continue;
      std::printf("  %-45s real x%.2f  cpu x%.2f\n", name.c_str(), t.first / base->second.first,
                  t.second / base->second.second);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> times_;
};

}  // namespace

int main(int argc, char** argv) {
  VirtualDisplay display;
  std::string error;
  if (!display.ensure(&error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  Window window;
  WindowOptions options;
  options.vsync = false;  // measure the work, not the display's refresh
  options.resizable = false;
  if (!window.open(options, &error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  Renderer renderer;
  if (!renderer.init(&error)) {
    std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    return 1;
  }
  gWindow = &window;
  gRenderer = &renderer;
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);
  return 0;
}
