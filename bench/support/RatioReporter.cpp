/*
 * Records the real time per iteration of each benchmark in milliseconds while passing every run on
 * to the console table, then, after that table, prints one row per configured pair whose two
 * benchmarks both ran. runAll builds the reporter and hands it to the benchmark run.
 */
#include "support/RatioReporter.h"

#include <cstdio>

namespace bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        // Only iteration runs with at least one iteration are kept, so aggregate rows such as mean
        // or median never enter the map.
        if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
        const double perIteration = run.GetAdjustedRealTime();  // in the run's time unit
        // The multiplier is units per second, e.g. 1e6 for microseconds, so the factor is 1000 /
        // 1e6 = 0.001 and 250 us becomes 0.25 ms.
        const double toMillis = 1000.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        m_millis[run.benchmark_name()] = perIteration * toMillis;
    }
    ConsoleReporter::ReportRuns(runs);
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-44s %12s %12s %9s  %s\n", "figure", "measured ms", "baseline ms", "ratio", "target");
    for (const Pair& pair : m_pairs) {
        const auto m = m_millis.find(pair.measured);
        const auto b = m_millis.find(pair.baseline);
        // A pair with either benchmark filtered out or not run prints no row.
        if (m == m_millis.end() || b == m_millis.end()) continue;
        std::printf("%-44s %12.3f %12.3f %8.2fx  %s\n", pair.measured.c_str(), m->second, b->second,
                    m->second / b->second, pair.target.c_str());
    }
}

int RatioReporter::runAll(int argc, char** argv, std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
