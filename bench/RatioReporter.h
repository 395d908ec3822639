#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

// Console output plus the ratio of each benchmark to the baseline of the same run, which is
// what the targets are written against (never absolute times).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times_[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    // Prints name / baseline for every other benchmark; returns the ratio of `name`.
    double printRatios(const std::string& baseline, const std::string& name) {
        double wanted = 0;
        const double base = times_[baseline];
        for (const auto& [n, t] : times_) {
            if (n == baseline || base <= 0) continue;
            std::printf("ratio %s / %s = %.3f\n", n.c_str(), baseline.c_str(), t / base);
            if (n == name) wanted = t / base;
        }
        return wanted;
    }

    // The median (or single run's) time of a benchmark, in its own time unit.
    double tempo(const std::string& name) const {
        const auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};
