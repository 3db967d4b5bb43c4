#pragma once
// A console reporter that also keeps each benchmark's CPU time by name, so a bench can print
// ratios between benchmarks of the same run when it finishes.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace ks::bench {

class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) cpu_[r.run_name.function_name] = r.GetAdjustedCPUTime();
  }

 protected:
  /// CPU time of the benchmark of that function name in this run (0 when it did not run).
  double cpu(const std::string& name) const {
    auto it = cpu_.find(name);
    return it == cpu_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> cpu_;
};

/// Runs the benchmarks the command line asks for, reported through `reporter`.
inline void runBenchmarks(int& argc, char** argv, benchmark::BenchmarkReporter& reporter) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

}  // namespace ks::bench
