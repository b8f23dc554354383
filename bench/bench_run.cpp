// The calculation run against the bare solver calls it makes, the run with 1
// to 16 workers (argument 0: the run's own choice; "workers" is the count it
// took). The speedup of n workers is the time of 1 over the time of n; the
// runs aim at 0.7·n up to 8 workers on an otherwise idle machine. A system
// with solid phases is timed with them and without them on the same plan.
// tavo-cli as a whole process is timed by bench_cli.
#include "BenchSystems.h"
#include "RunFixtures.h"
#include "calc/RunWorkers.h"
#include "model/System.h"
#include "platform/LogSink.h"
#include "samples/SampleSystems.h"
#include "solver/zolv.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Takes every line as a GUI or terminal sink would, without showing it.
class CCountingLog : public ILogSink {
public:
    void ClearText() override { m_nBytes = 0; }
    void AppendText(const std::string& strText) override { m_nBytes += strText.size(); }
    size_t m_nBytes = 0;
};

// 20 components, 300 species (the components, their 190 pairs and the first
// 90 of a spread of triples), 1000 points.
void BuildLarge(CSystem& s) {
    calctest::BuildCombinatorial(s, 20, 300, 1000);
}

void RunWhole(benchmark::State& state, void (*pfnBuild)(CSystem&), int nWorkers = 0) {
    CSystem s;
    pfnBuild(s);
    SetRunWorkers(nWorkers);
    CCountingLog log;
    for (auto _ : state) {
        s.StartRun(&log);
        while (!s.PollRunDone(1000)) {
        }
        benchmark::DoNotOptimize(log.m_nBytes);
    }
    SetRunWorkers(0);
    state.counters["points"] = s.m_nPoints;
    state.counters["workers"] = ChooseRunWorkers(s, nWorkers);
}

// The solver calls of the run alone, on the same arrays.
void BareCalls(benchmark::State& state, void (*pfnBuild)(CSystem&)) {
    CSystem s;
    pfnBuild(s);
    const int nc = s.m_nComponents, ns = s.m_nSpecies;
    std::vector<int> aPhases(ns, 0);
    const double aWeights[2] = {1.0, 1.0};
    s.m_hStopEvent->Reset(); // a new system's stop event is signalled
    for (auto _ : state) {
        for (int p = 0; p < s.m_nPoints; ++p) {
            int nErr = 0;
            BASISU(s.m_pConc + p * ns, s.m_pPlan + p * nc, s.m_pMatrix, s.m_pLnK, aWeights,
                   aPhases.data(), nullptr, s.m_pCharges, nc, ns, ns, s.m_hStopEvent, &nErr);
        }
        benchmark::DoNotOptimize(s.m_pConc[0]);
    }
}

void BM_RunTitration10000(benchmark::State& state) {
    RunWhole(state, BuildTitration);
}
void BM_BareTitration10000(benchmark::State& state) {
    BareCalls(state, BuildTitration);
}
void BM_RunLarge20x300(benchmark::State& state) {
    RunWhole(state, BuildLarge);
}
void BM_BareLarge20x300(benchmark::State& state) {
    BareCalls(state, BuildLarge);
}

// 200 points at the program's limits.
void BuildLimits(CSystem& s) {
    calctest::BuildCombinatorial(s, 40, 960, 200);
}

// The same runs with 1, 2, 4, 8 and 16 workers: the speedup is the time of
// one worker over the time of n.
void BM_WorkersLarge20x300(benchmark::State& state) {
    RunWhole(state, BuildLarge, static_cast<int>(state.range(0)));
}
void BM_WorkersLimits40x960(benchmark::State& state) {
    RunWhole(state, BuildLimits, static_cast<int>(state.range(0)));
}
// Small points, where a worker must be worth its start: the titrations.
void BM_WorkersTitration2x4(benchmark::State& state) {
    RunWhole(state, BuildTitration2x4, static_cast<int>(state.range(0)));
}
void BM_WorkersTitration3x10(benchmark::State& state) {
    RunWhole(state, BuildTitration, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WorkersTitration2x4)
    ->Arg(0)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WorkersTitration3x10)
    ->Arg(0)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WorkersLarge20x300)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WorkersLimits40x960)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Solid phases: the run with them, against the same plan without them.
void BM_RunHydroxideTitration10000(benchmark::State& state) {
    RunWhole(state, BuildHydroxideTitration, static_cast<int>(state.range(0)));
}
void BM_RunHydroxideTitrationNoSolid10000(benchmark::State& state) {
    RunWhole(state, BuildHydroxideTitrationNoSolid, static_cast<int>(state.range(0)));
}
void BM_RunHydroxidesAgainstPH10000(benchmark::State& state) {
    RunWhole(state, BuildHydroxidesAgainstPH, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_RunHydroxideTitration10000)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunHydroxideTitrationNoSolid10000)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RunHydroxidesAgainstPH10000)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_RunTitration10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTitration10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLarge20x300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLarge20x300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
