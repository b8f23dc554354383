// "%g" per number, as the report writes it (AppendGTab into a growing text),
// on the numbers of a calculated 10 000-point titration's report and on
// numbers of each kind: concentrations spread over 40 decades, volumes and
// pH-like values that print without an exponent, zeros, and any bit pattern
// (mostly far exponents). snprintf("%g") on the report's numbers is the
// reference. "ns/number" is the figure to quote.
#include "BenchSystems.h"
#include "model/FormatG.h"
#include "platform/LogSink.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class CNullLog : public ILogSink {
public:
    void ClearText() override {}
    void AppendText(const std::string&) override {}
};

// Every number of the titration's report tables: volumes, plan, results.
std::vector<double> TitrationNumbers() {
    CSystem s;
    BuildTitration2x4(s);
    CNullLog log;
    std::vector<double> a;
    if (!s.StartRun(&log))
        return a;
    while (!s.PollRunDone(1000)) {
    }
    const size_t np = static_cast<size_t>(s.m_nPoints);
    a.assign(s.m_pVolumes, s.m_pVolumes + np);
    a.insert(a.end(), s.m_pPlan, s.m_pPlan + np * s.m_nComponents);
    a.insert(a.end(), s.m_pConc, s.m_pConc + np * s.m_nSpecies);
    return a;
}

std::vector<double> SpreadNumbers() {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> lg(-30.0, 10.0);
    std::vector<double> a(100000);
    for (double& d : a)
        d = std::pow(10.0, lg(rng));
    return a;
}

std::vector<double> PlainNumbers() {
    std::mt19937_64 rng(8);
    std::uniform_real_distribution<double> v(0.0, 100.0);
    std::vector<double> a(100000);
    for (double& d : a)
        d = v(rng);
    return a;
}

std::vector<double> BitPatterns() {
    std::mt19937_64 rng(9);
    std::vector<double> a(100000);
    for (double& d : a) {
        const uint64_t u = rng();
        std::memcpy(&d, &u, sizeof d);
    }
    return a;
}

// "ns/number": the time of an iteration over the n numbers it writes.
void CountNumbers(benchmark::State& state, size_t n) {
    state.counters["ns/number"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void TimeAppend(benchmark::State& state, const std::vector<double>& a) {
    if (a.empty()) {
        state.SkipWithError("no numbers");
        return;
    }
    std::string str;
    str.reserve(16 * a.size());
    for (auto _ : state) {
        str.clear();
        for (const double d : a)
            AppendGTab(str, d);
        benchmark::DoNotOptimize(str.data());
    }
    CountNumbers(state, a.size());
    state.counters["numbers"] = static_cast<double>(a.size());
}

void BM_AppendGTabTitrationReport(benchmark::State& state) {
    static const std::vector<double> a = TitrationNumbers();
    TimeAppend(state, a);
}
BENCHMARK(BM_AppendGTabTitrationReport);

void BM_AppendGTabConcentrations(benchmark::State& state) {
    static const std::vector<double> a = SpreadNumbers();
    TimeAppend(state, a);
}
BENCHMARK(BM_AppendGTabConcentrations);

void BM_AppendGTabPlain(benchmark::State& state) {
    static const std::vector<double> a = PlainNumbers();
    TimeAppend(state, a);
}
BENCHMARK(BM_AppendGTabPlain);

void BM_AppendGTabZeros(benchmark::State& state) {
    static const std::vector<double> a(100000, 0.0);
    TimeAppend(state, a);
}
BENCHMARK(BM_AppendGTabZeros);

void BM_AppendGTabBitPatterns(benchmark::State& state) {
    static const std::vector<double> a = BitPatterns();
    TimeAppend(state, a);
}
BENCHMARK(BM_AppendGTabBitPatterns);

// The report's numbers a row of a titration (4 species) at a time.
void BM_AppendGTabsTitrationReport(benchmark::State& state) {
    static const std::vector<double> a = TitrationNumbers();
    constexpr size_t kRow = 4;
    std::string str;
    str.reserve(16 * a.size());
    for (auto _ : state) {
        str.clear();
        for (size_t i = 0; i + kRow <= a.size(); i += kRow)
            AppendGTabs(str, a.data() + i, kRow);
        benchmark::DoNotOptimize(str.data());
    }
    CountNumbers(state, a.size() / kRow * kRow);
}
BENCHMARK(BM_AppendGTabsTitrationReport);

// The C library on the same report numbers.
void BM_SnprintfTitrationReport(benchmark::State& state) {
    static const std::vector<double> a = TitrationNumbers();
    std::string str;
    str.reserve(16 * a.size());
    for (auto _ : state) {
        str.clear();
        char sz[32];
        for (const double d : a)
            str.append(sz, static_cast<size_t>(std::snprintf(sz, sizeof sz, "%g\t", d)));
        benchmark::DoNotOptimize(str.data());
    }
    CountNumbers(state, a.size());
}
BENCHMARK(BM_SnprintfTitrationReport);

} // namespace

BENCHMARK_MAIN();
