// Times a target and a baseline on the same data in the same loop and reports the ratio (target
// time / baseline time) as the counter "ratio": machines here are too noisy for absolute times to
// mean much.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

template <typename Target, typename Baseline>
double timeAgainstBaseline(benchmark::State& state, Target target, Baseline baseline) {
    using Clock = std::chrono::steady_clock;
    double targetSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        target();
        auto t1 = Clock::now();
        baseline();
        auto t2 = Clock::now();
        double t = std::chrono::duration<double>(t1 - t0).count();
        targetSeconds += t;
        baselineSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(t);
    }
    state.counters["ratio"] = baselineSeconds > 0 ? targetSeconds / baselineSeconds : 0;
    return targetSeconds;
}
