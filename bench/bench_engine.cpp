// Runtime costs: a frame of many scripts, and building a scene against parsing its JSON alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/ClassBuilder.h"
#include "engine/Runtime.h"
#include "engine/SceneBuilder.h"
#include "engine/Script.h"
#include "engine/components/World.h"

namespace {

// A script whose frame callback only bumps a counter, so a frame full of them costs little beyond
// the runtime's own dispatch. The scene JSON finds it by the string "Ticker", which must match the
// name given to registerScript.
class Ticker : public ks::Script {
 public:
  int ticks = 0;
  float speed = 1;
  void onFrame() override { ++ticks; }
  static void describe(ks::ClassBuilder<Ticker>& c) { c.field("speed", &Ticker::speed); }
};

// The static is filled by the lambda on the first call, so the scenes are written once per process
// and later calls only return the path. The process id in the folder name keeps runs going on at
// the same time apart.
std::filesystem::path assetDir() {
  static std::filesystem::path dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("ks-bench-engine-" + std::to_string(getpid()));
    std::filesystem::create_directories(d / "scenes");
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before a benchmark reads it.
    std::ofstream(d / "build.json") << R"({"scenes": ["Many", "Big"]})";
    // 500 objects with one script each.
    nlohmann::json many = {{"objects", nlohmann::json::array()}};
    for (int i = 0; i < 500; ++i)
      many["objects"].push_back({{"name", "T" + std::to_string(i)},
                                 {"components", {{{"type", "Ticker"}, {"speed", 2.0}}}}});
    std::ofstream(d / "scenes/Many.json") << many.dump();
    // 2,000 objects as a level would hold them: pieces with meshes and colliders in groups.
    nlohmann::json big = {{"objects", nlohmann::json::array()}};
    // Each group is an object too: 20 groups of 1 + 99 make the 2,000.
    for (int g = 0; g < 20; ++g) {
      nlohmann::json group = {{"name", "G" + std::to_string(g)},
                              {"children", nlohmann::json::array()}};
      // Every third piece from 0 is tagged "Failed", 33 in each group.
      for (int i = 0; i < 99; ++i)
        group["children"].push_back(
            {{"name", "P" + std::to_string(i)},
             {"tag", i % 3 ? "" : "Failed"},
             {"position", {i * 1.5, 0, g * 4.0}},
             {"rotation", {0, i * 7.0, 0}},
             {"components",
              {{{"type", "MeshRenderer"},
                {"mesh", "cone"},
                {"color", {1, 0.5, 0.1}},
                {"static", true}},
               {{"type", "Collider"}, {"size", {0.4, 0.7, 0.4}}, {"trigger", true}}}}});
      big["objects"].push_back(group);
    }
    std::ofstream(d / "scenes/Big.json") << big.dump();
    return d;
  }();
  return dir;
}

std::unique_ptr<ks::Runtime> makeRuntime() {
  ks::RuntimeOptions o;
  o.assetDir = assetDir().string();
  auto rt = std::make_unique<ks::Runtime>(std::move(o));
  rt->log().setEcho(false);
  rt->setBuild(ks::BuildList::load(o.assetDir.empty() ? assetDir().string() : o.assetDir));
  // Both registrations have to come before a scene is entered or built, since the JSON names its
  // components by type.
  ks::registerEngineComponents(rt->types());
  ks::registerScript<Ticker>(rt->types(), "Ticker");
  return rt;
}

void BM_FrameOf500Scripts(benchmark::State& state) {
  auto rt = makeRuntime();
  rt->setBuild(ks::BuildList::load(assetDir().string()));
  rt->enterSceneNow("Many");
  // One frame runs untimed, so first-frame work stays out of the measurement.
  rt->frame(1.0 / 60);
  for (auto _ : state) rt->frame(1.0 / 60);
  // An inverted rate gives seconds per script: 1,000 iterations in 0.01 s are 500,000 calls, or
  // 2e-8 s (20 ns) each. The frame's fixed cost is spread over the scripts as well.
  state.counters["ns_per_script"] = benchmark::Counter(
      double(state.iterations()) * 500, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf500Scripts);

// No scene is entered, so this is the fixed part of the 500-script frame.
void BM_EmptyFrame(benchmark::State& state) {
  auto rt = makeRuntime();
  rt->setBuild(ks::BuildList::load(assetDir().string()));
  for (auto _ : state) rt->frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame);

void BM_ParseSceneJsonOnly(benchmark::State& state) {
  std::ifstream in(assetDir() / "scenes/Big.json");
  // Read before the loop, so file access is not timed.
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseSceneJsonOnly)->Unit(benchmark::kMillisecond);

void BM_BuildScene2000Objects(benchmark::State& state) {
  auto rt = makeRuntime();
  rt->setBuild(ks::BuildList::load(assetDir().string()));
  ks::SceneBuilder builder(*rt, assetDir().string());
  // The same file as the parse benchmark, so the two times compare directly; the scene is built
  // but never entered.
  for (auto _ : state) benchmark::DoNotOptimize(builder.buildFile("scenes/Big.json"));
}
BENCHMARK(BM_BuildScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
