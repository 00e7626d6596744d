#pragma once
// Timing of the benchmarks: every figure is the median of kRuns runs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

constexpr int kRuns = 5;

inline double Seconds(const std::function<void()>& job) {
    auto start = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace bench
