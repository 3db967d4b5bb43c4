// Windowed start-up: the whole kerbside process from its start to the first presented frame
// (`kerbside --frames 1`, which exits right after presenting it) against a bare SDL2 window
// with an OpenGL 3.3 core context presenting one cleared frame (bare_window), the two run in
// turn, pair by pair, in this run. Needs a display: run it under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_startup
// The figures are medians of wall time; the ratio is the median of the pairs' ratios, with
// the lowest and highest pair.
// BM_WindowedStartToFirstFrame runs both with the driver's shader cache as the machine has it
// (warmed by the runs before the counted ones: a start after the first); ..._DriverCacheOff
// runs both with it switched off (MESA_SHADER_CACHE_DISABLE), so that every shader the first
// frame draws with is compiled then: the first start after an install or a driver update. The
// bare window compiles no shaders, so only the game's side changes between the two.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path selfDir() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path();
}

/// Wall seconds of one run of `argv`, its output thrown away; negative when it failed.
double timedRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen("/dev/null", "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    (void)out;
    (void)err;
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void startToFirstFrame(benchmark::State& state, bool driverCache) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  fs::path dir = selfDir();
  std::string game = (dir.parent_path() / "kerbside").string();
  std::string bare = (dir / "bare_window").string();
  char tmpl[] = "/tmp/kerbside-startup-XXXXXX";
  std::string data = mkdtemp(tmpl) ? tmpl : "/tmp";
  std::vector<std::string> gameArgs{game, "--frames", "1", "--data-dir", data};
  std::vector<std::string> bareArgs{bare, "1280", "720"};
  // Both sides alike; the children inherit it.
  const char* cacheSetting = std::getenv("MESA_SHADER_CACHE_DISABLE");
  const std::string before = cacheSetting ? cacheSetting : "";
  if (!driverCache) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  timedRun(bareArgs);  // warm the caches of both before counting
  timedRun(gameArgs);
  std::vector<double> games, bares, ratios;
  for (auto _ : state) {
    double b = timedRun(bareArgs), g = timedRun(gameArgs);
    if (b <= 0 || g <= 0) {
      state.SkipWithError("a run failed");
      break;
    }
    bares.push_back(b);
    games.push_back(g);
    ratios.push_back(g / b);
    state.SetIterationTime(g);
  }
  fs::remove_all(data);
  if (!driverCache) {
    if (cacheSetting)
      setenv("MESA_SHADER_CACHE_DISABLE", before.c_str(), 1);
    else
      unsetenv("MESA_SHADER_CACHE_DISABLE");
  }
  state.counters["game_ms"] = median(games) * 1e3;
  state.counters["bare_ms"] = median(bares) * 1e3;
  state.counters["game_over_bare"] = median(ratios);
  const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
  std::printf(
      "start to first frame (driver's shader cache %s): kerbside %.1f ms, bare window %.1f ms: "
      "x%.2f (target 1.5; %zu pairs x%.2f-x%.2f)\n",
      driverCache ? "as it is" : "off", median(games) * 1e3, median(bares) * 1e3, median(ratios),
      ratios.size(), ratios.empty() ? 0.0 : *lowest, ratios.empty() ? 0.0 : *highest);
}

void BM_WindowedStartToFirstFrame(benchmark::State& state) { startToFirstFrame(state, true); }
void BM_WindowedStartToFirstFrame_DriverCacheOff(benchmark::State& state) {
  startToFirstFrame(state, false);
}
BENCHMARK(BM_WindowedStartToFirstFrame)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_WindowedStartToFirstFrame_DriverCacheOff)
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
