#pragma once

// What the benchmark programs share: a console reporter that also keeps the CPU time per
// iteration of every benchmark, so that a program can print the ratio of two of them after the
// run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlen::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as the default reporter does.
    RatioReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Runs are kept under the name given with ->Name(), without the suffixes a setting such as
    // ->MinTime() adds to the full benchmark name.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_seconds[run.run_name.function_name] =
                    run.cpu_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The CPU seconds per iteration of the named benchmark; 0 when it did not run.
    double seconds(const std::string& name) const {
        auto it = m_seconds.find(name);
        return it == m_seconds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace vorlen::bench
