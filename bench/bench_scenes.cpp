// Switching scenes, headless, with the game's systems installed, measured in one run against
// parsing the scenes' JSON:
//   - entering ParkingMode1 against reading and parsing each file it is made of once (target
//     within 2.5x), both as separate benchmarks and interleaved in one loop (the ratio that
//     counts: both sides see the same state of the machine), and beside it the entry against
//     the game's own quick reading of the same files (the share of an entry that is building);
//   - entering and releasing generated scenes of 150, 1,500 and 15,000 objects (each a static
//     box with a mesh and a collider), next to parsing their JSON; releasing 15,000 against ten
//     times 1,500 (linear: target within 2x), also interleaved in one loop.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "CpuTimes.h"
#include "Driving.h"
#include "GameRig.h"
#include "app/GameLayers.h"
#include "engine/JsonText.h"
#include "engine/Runtime.h"
#include "game/menus/MainMenu.h"

namespace {

using namespace ks;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

std::string readText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string tempFile(const std::string& stem, const std::string& text) {
  std::string file = (fs::temp_directory_path() /
                      ("kerbside-bench-" + stem + "-" + std::to_string(getpid()) + ".json"))
                         .string();
  std::ofstream(file) << text;
  return file;
}

/// `n` static boxes, each with a mesh and a collider.
std::string boxesScene(int n) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < n; ++i) {
    if (i) s += ", ";
    s += R"({"name": "Box)" + std::to_string(i) + R"(", "position": [)" +
         std::to_string(6 * (i % 100)) + ", 0.7, " + std::to_string(7 * (i / 100)) +
         R"(], "components": [{"type": "MeshRenderer", "static": true}, )" +
         R"({"type": "Collider", "size": [1.8, 1.4, 4.4]}]})";
  }
  return s + "]}";
}

/// A runtime as the game sets it up, headless; an empty scene to switch to.
struct Rig {
  std::unique_ptr<Runtime> rt;
  GameSystems systems;
  std::string empty;
  Rig() {
    rt = openGame(systems);
    rt->prefs().setInt("Tutorial1", 1);
    MainMenu::levelNo2 = 1;
    empty = tempFile("empty", R"({"objects": []})");
  }
  ~Rig() { fs::remove(empty); }
  void toEmpty() {
    if (!rt->enterSceneFile(empty, "Empty")) std::exit(1);
  }
};

/// Every file the scene is built from: the scene and the prefabs it names, each once.
std::set<std::string> filesOf(const std::string& scene) {
  std::set<std::string> files{"scenes/" + scene + ".json"};
  std::vector<std::string> todo(files.begin(), files.end());
  while (!todo.empty()) {
    std::string f = todo.back();
    todo.pop_back();
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
      if (j.is_object()) {
        if (auto it = j.find("prefab"); it != j.end() && it->is_string()) {
          std::string p = it->get<std::string>() + ".json";
          if (fs::exists(fs::path(KERBSIDE_ASSET_DIR) / p) && files.insert(p).second)
            todo.push_back(p);
        }
        for (auto& [k, v] : j.items()) walk(v);
      } else if (j.is_array()) {
        for (auto& v : j) walk(v);
      }
    };
    walk(nlohmann::json::parse(readText(fs::path(KERBSIDE_ASSET_DIR) / f)));
  }
  // Prefabs the game makes in code (a vehicle, the options panel) are not files.
  std::erase_if(files,
                [](const std::string& f) { return !fs::exists(fs::path(KERBSIDE_ASSET_DIR) / f); });
  return files;
}

/// Reads and parses every file of ParkingMode1 once; the bytes read.
std::size_t parseFilesOnce(const std::set<std::string>& files) {
  std::size_t bytes = 0;
  for (const std::string& f : files) {
    std::string text = readText(fs::path(KERBSIDE_ASSET_DIR) / f);
    bytes += text.size();
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
  }
  return bytes;
}

void BM_ParseParkingMode1FilesOnce(benchmark::State& state) {
  std::set<std::string> files = filesOf("ParkingMode1");
  std::size_t bytes = 0;
  for (auto _ : state) bytes = parseFilesOnce(files);
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ParseParkingMode1FilesOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The same files read by the game's own quick reader (what entering a scene now uses in place
// of the library's parser): for the share of an entry that is not reading the files at all.
void BM_QuickReadParkingMode1FilesOnce(benchmark::State& state) {
  std::set<std::string> files = filesOf("ParkingMode1");
  for (auto _ : state)
    for (const std::string& f : files) {
      std::string text = readText(fs::path(KERBSIDE_ASSET_DIR) / f);
      Json j;
      bool dollar = false;
      if (!readJsonText(text, 256, j, dollar)) j = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(j);
    }
}
BENCHMARK(BM_QuickReadParkingMode1FilesOnce)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_EnterParkingMode1(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    state.PauseTiming();
    rig.toEmpty();
    state.ResumeTiming();
    if (!rig.rt->enterSceneNow("ParkingMode1")) state.SkipWithError("ParkingMode1 did not load");
  }
}
BENCHMARK(BM_EnterParkingMode1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

/// Parsing ParkingMode1's files once, then entering it, in one loop; reports both and their
/// ratio (the iteration time is the entry's).
void BM_EnterParkingMode1VsParse(benchmark::State& state) {
  Rig rig;
  std::set<std::string> files = filesOf("ParkingMode1");
  rig.toEmpty();
  bench::PairTimes t = bench::timeInterleaved(
      state, 1, [&] { parseFilesOnce(files); },
      [&] {
        if (!rig.rt->enterSceneNow("ParkingMode1"))
          state.SkipWithError("ParkingMode1 did not load");
      },
      [&] { rig.toEmpty(); });
  const double parse = t.first, enter = t.second;
  const int n = t.n;
  state.counters["parse_ms"] = parse / n * 1e3;
  state.counters["enter_ms"] = enter / n * 1e3;
  state.counters["enter_over_parse"] = enter / parse;
}
BENCHMARK(BM_EnterParkingMode1VsParse)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseManualTime();

void BM_ParseBoxes(benchmark::State& state) {
  std::string text = boxesScene(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ParseBoxes)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_EnterBoxes(benchmark::State& state) {
  Rig rig;
  std::string file = tempFile("boxes", boxesScene(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    rig.toEmpty();
    state.ResumeTiming();
    if (!rig.rt->enterSceneFile(file, "Boxes")) state.SkipWithError("the scene did not load");
  }
  fs::remove(file);
}
BENCHMARK(BM_EnterBoxes)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_ReleaseBoxes(benchmark::State& state) {
  Rig rig;
  std::string file = tempFile("boxes", boxesScene(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    if (!rig.rt->enterSceneFile(file, "Boxes")) state.SkipWithError("the scene did not load");
    state.ResumeTiming();
    rig.toEmpty();
  }
  fs::remove(file);
}
BENCHMARK(BM_ReleaseBoxes)->Arg(150)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

/// Releasing a scene of 1,500 boxes, then one of 15,000, in one loop; reports both and the
/// ratio of the large one to ten small ones (the iteration time is the large release's).
void BM_ReleaseBoxes15000Vs1500(benchmark::State& state) {
  Rig rig;
  std::string small = tempFile("boxes-small", boxesScene(1500));
  std::string large = tempFile("boxes-large", boxesScene(15000));
  double s = 0, l = 0;
  int n = 0;
  for (auto _ : state) {
    if (!rig.rt->enterSceneFile(small, "Boxes")) state.SkipWithError("the scene did not load");
    auto t0 = Clock::now();
    rig.toEmpty();
    auto t1 = Clock::now();
    if (!rig.rt->enterSceneFile(large, "Boxes")) state.SkipWithError("the scene did not load");
    auto t2 = Clock::now();
    rig.toEmpty();
    auto t3 = Clock::now();
    s += seconds(t0, t1);
    l += seconds(t2, t3);
    state.SetIterationTime(seconds(t2, t3));
    ++n;
  }
  state.counters["release_1500_ms"] = s / n * 1e3;
  state.counters["release_15000_ms"] = l / n * 1e3;
  state.counters["large_over_10_small"] = l / (10 * s);
  fs::remove(small);
  fs::remove(large);
}
BENCHMARK(BM_ReleaseBoxes15000Vs1500)->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseManualTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) {
        cpu_[r.run_name.str()] = r.GetAdjustedCPUTime();
        for (auto& [k, c] : r.counters) counters_[k] = c.value;
      }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto at = [&](const std::string& prefix) {
      for (auto& [name, t] : cpu_)
        if (name.rfind(prefix, 0) == 0) return t;
      return 0.0;
    };
    double parse = at("BM_ParseParkingMode1FilesOnce"), enter = at("BM_EnterParkingMode1");
    std::printf("\n");
    if (parse > 0)
      std::printf("Entering ParkingMode1 against parsing its files once: x%.2f (target 2.5)\n",
                  enter / parse);
    if (double quick = at("BM_QuickReadParkingMode1FilesOnce"); quick > 0)
      std::printf("  the same against the game's own quick reading of them: x%.2f\n",
                  enter / quick);
    for (int n : {150, 1500, 15000}) {
      std::string a = "/" + std::to_string(n);
      double p = at("BM_ParseBoxes" + a), e = at("BM_EnterBoxes" + a);
      double r = at("BM_ReleaseBoxes" + a);
      if (p > 0)
        std::printf("%5d objects: parse %.3f ms, enter %.3f ms (x%.2f of parse), release %.3f ms\n",
                    n, p, e, e / p, r);
    }
    double r1 = at("BM_ReleaseBoxes/1500"), r2 = at("BM_ReleaseBoxes/15000");
    if (r1 > 0)
      std::printf("Releasing 15,000 objects against 10 x 1,500: x%.2f (target within 2)\n",
                  r2 / (10 * r1));
    if (counters_.count("enter_over_parse"))
      std::printf("Interleaved: entering ParkingMode1 %.2f ms against parsing %.2f ms: x%.2f\n",
                  counters_["enter_ms"], counters_["parse_ms"], counters_["enter_over_parse"]);
    if (counters_.count("large_over_10_small"))
      std::printf("Interleaved: releasing 15,000 %.2f ms against 10 x 1,500 (%.3f ms): x%.2f\n",
                  counters_["release_15000_ms"], counters_["release_1500_ms"],
                  counters_["large_over_10_small"]);
  }

 private:
  std::map<std::string, double> cpu_;
  std::map<std::string, double> counters_;
};

}  // namespace

int main(int argc, char** argv) {
  RatioReporter reporter;
  ks::bench::runBenchmarks(argc, argv, reporter);
  return 0;
}
