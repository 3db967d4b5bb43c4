// Reads of saved progress happen several times a frame, so a read must cost what a plain hash
// lookup costs. Measured against a bare std::unordered_map holding the same keys, in the same run.
// Writes go to disk and are rare; their cost is printed for information.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/PrefStore.h"

namespace {

/// The keys the game keeps, with plausible values.
std::vector<std::pair<std::string, int>> gameKeys() {
  std::vector<std::pair<std::string, int>> keys = {
      {"coins", 4250}, {"TotalScore", 900}, {"Once", 1},     {"levels", 7},   {"car1", 1},
      {"car2", 0},     {"car3", 0},         {"CarNum", 2},   {"control", 1},  {"Music", 0},
      {"sound", 0},    {"privacy", 1},      {"Tutorial", 1}, {"Tutorial1", 1}};
  for (int n = 1; n <= 35; ++n) keys.emplace_back("lvl" + std::to_string(n), n < 12 ? 1 : 0);
  for (int n = 1; n <= 19; ++n) keys.emplace_back("Mode2L" + std::to_string(n), n < 5 ? 1 : 0);
  return keys;
}

/// A progress file in a scratch directory, filled with the game's keys, removed afterwards.
class ScratchStore {
 public:
  ScratchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kerbside-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string("kerbside-bench");
    store_ = std::make_unique<ks::PrefStore>(dir_ + "/" + ks::PrefStore::kFileName, nullptr);
    for (const auto& [key, value] : gameKeys()) store_->setInt(key, value);
    store_->setString("Control", "Steering");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ks::PrefStore& store() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<ks::PrefStore> store_;
};

void BM_MapLookupBaseline(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const auto& [key, value] : gameKeys()) map.emplace(key, value);
  const std::string key = "coins";
  for (auto _ : state) {
    const auto found = map.find(key);
    benchmark::DoNotOptimize(found == map.end() ? 0 : found->second);
  }
}
BENCHMARK(BM_MapLookupBaseline);

void BM_GetInt(benchmark::State& state) {
  ScratchStore scratch;
  const std::string key = "coins";
  for (auto _ : state) benchmark::DoNotOptimize(scratch.store().getInt(key));
}
BENCHMARK(BM_GetInt);

void BM_MapAssignBaseline(benchmark::State& state) {
  std::unordered_map<std::string, int> map;
  for (const auto& [key, value] : gameKeys()) map.emplace(key, value);
  const std::string key = "coins";
  int value = 0;
  for (auto _ : state) {
    map[key] = ++value;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MapAssignBaseline);

// Every call changes the value, so every call is a durable write to the file.
void BM_SetIntChanged(benchmark::State& state) {
  ScratchStore scratch;
  const std::string key = "coins";
  int value = 0;
  for (auto _ : state) scratch.store().setInt(key, ++value);
}
BENCHMARK(BM_SetIntChanged)->Unit(benchmark::kMicrosecond);

// What a screen that rewrites the same value every frame pays.
void BM_SetIntUnchanged(benchmark::State& state) {
  ScratchStore scratch;
  const std::string key = "lvl1";
  for (auto _ : state) scratch.store().setInt(key, 1);
}
BENCHMARK(BM_SetIntUnchanged);

/// Keeps the per-iteration time of each benchmark so ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      nanoseconds[run.run_name.function_name] =
          run.GetAdjustedRealTime() * nanosecondsPer(run.time_unit);
    }
  }
  std::map<std::string, double> nanoseconds;

 private:
  static double nanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      default:
        return 1.0;
    }
  }
};

void printRatio(const RatioReporter& reporter, const char* name, const char* baseline,
                double target) {
  const auto measured = reporter.nanoseconds.find(name);
  const auto base = reporter.nanoseconds.find(baseline);
  if (measured == reporter.nanoseconds.end() || base == reporter.nanoseconds.end()) return;
  const double ratio = measured->second / base->second;
  std::printf("%s / %s: %.1f ns / %.1f ns = %.2fx", name, baseline, measured->second, base->second,
              ratio);
  if (target > 0) std::printf(" (target <= %.2fx: %s)", target, ratio <= target ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  printRatio(reporter, "BM_GetInt", "BM_MapLookupBaseline", 1.5);
  printRatio(reporter, "BM_SetIntChanged", "BM_MapAssignBaseline", 0);
  printRatio(reporter, "BM_SetIntUnchanged", "BM_MapAssignBaseline", 0);
  return 0;
}
