// The results report of a calculated 10 000-point titration.
#include "BenchSystems.h"
#include "model/Report.h"
#include "platform/LogSink.h"

#include <benchmark/benchmark.h>

namespace {

// Discards the run's messages, so no log text is kept.
class CNullLog : public ILogSink {
public:
    void ClearText() override {}
    void AppendText(const std::string&) override {}
};

void BM_FormatReportTitration10000(benchmark::State& state) {
    CSystem s;
    BuildTitration(s);
    CNullLog log;
    if (!s.StartRun(&log)) {
        state.SkipWithError("the run did not start");
        return;
    }
    // Waits for the run to end, outside the timed loop: the report is formatted from its results,
    // so going on earlier would read an unfinished system.
    while (!s.PollRunDone(1000)) {
    }
    size_t nBytes = 0;
    for (auto _ : state) {
        const std::string str = FormatReport(s);
        nBytes = str.size();
        benchmark::DoNotOptimize(str.data());
    }
    // Size of the last report formatted.
    state.counters["bytes"] = static_cast<double>(nBytes);
}
BENCHMARK(BM_FormatReportTitration10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
