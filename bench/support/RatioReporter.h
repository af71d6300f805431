#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Prints Google Benchmark's usual table, then each measured figure next to its baseline
// from the same run as a ratio, and the target it is held to.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string measured;
        std::string baseline;
        std::string target;  // e.g. "< 2 ms and >= 10x faster"
    };

    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

    // Runs every registered benchmark with this reporter; returns main's exit code.
    static int runAll(int argc, char** argv, std::vector<Pair> pairs);

private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_millis;  // benchmark name -> real time per iteration, ms
};

}  // namespace bench
