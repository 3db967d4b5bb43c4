#pragma once
// The benches' timing loop for a level rig with its car under way: one piece of work timed per
// iteration, the car put back (untimed) every so many iterations so that a long measurement
// keeps driving the same stretch of the level instead of leaving it.
#include <benchmark/benchmark.h>

#include <chrono>

namespace ks::bench {

/// Times `work()` once per iteration and calls `restart()` untimed every `every` iterations.
template <class Work, class Restart>
void timeDriving(benchmark::State& state, int every, Work&& work, Restart&& restart) {
  int n = 0;
  for (auto _ : state) {
    work();
    if (++n % every == 0) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
}

/// The same for a rig whose `restart()` puts its car back.
template <class Rig, class Work>
void timeDriving(benchmark::State& state, Rig& rig, int every, Work&& work) {
  timeDriving(state, every, work, [&rig] { rig.restart(); });
}

/// Seconds spent in each of two pieces of work over `n` iterations.
struct PairTimes {
  double first = 0, second = 0;
  int n = 0;
};

/// Times `first()` then `second()` in each iteration, so that the machine's load falls on both
/// alike; the iteration's own time is the second's (for a benchmark on manual time). Calls
/// `restart()` every `every` iterations, within the loop but outside both timings.
template <class First, class Second, class Restart>
PairTimes timeInterleaved(benchmark::State& state, int every, First&& first, Second&& second,
                          Restart&& restart) {
  using Clock = std::chrono::steady_clock;
  PairTimes t;
  for (auto _ : state) {
    auto t0 = Clock::now();
    first();
    auto t1 = Clock::now();
    second();
    auto t2 = Clock::now();
    t.first += std::chrono::duration<double>(t1 - t0).count();
    t.second += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    if (++t.n % every == 0) restart();
  }
  return t;
}

}  // namespace ks::bench
