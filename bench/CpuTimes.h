#pragma once
// A console reporter that also keeps each benchmark's CPU time by name, so a bench can print
// ratios between benchmarks of the same run when it finishes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ks::bench {

class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration)
        cpu_[r.run_name.function_name].push_back(r.GetAdjustedCPUTime());
  }

 protected:
  /// CPU time of the benchmark of that function name in this run (0 when it did not run); the
  /// median of its repetitions when it was repeated (--benchmark_repetitions, best with
  /// --benchmark_enable_random_interleaving on a busy machine, so that a burst of load elsewhere
  /// falls on every benchmark alike rather than on one).
  double cpu(const std::string& name) const {
    auto it = cpu_.find(name);
    if (it == cpu_.end() || it->second.empty()) return 0.0;
    std::vector<double> times = it->second;
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    return n % 2 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]);
  }

 private:
  std::map<std::string, std::vector<double>> cpu_;
};

/// Runs the benchmarks the command line asks for, reported through `reporter`.
inline void runBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace ks::bench
