// The calculation run against the bare solver calls it makes, and tavo-cli
// report as a whole process.
#include "BenchSystems.h"
#include "RunFixtures.h"
#include "model/System.h"
#include "platform/LogSink.h"
#include "samples/SampleSystems.h"
#include "samples/SampleWriter.h"
#include "solver/zolv.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

void RunWhole(benchmark::State& state, void (*pfnBuild)(CSystem&)) {
    CSystem s;
    pfnBuild(s);
    CCountingLog log;
    for (auto _ : state) {
        s.StartRun(&log);
        while (!s.PollRunDone(1000)) {
        }
        benchmark::DoNotOptimize(log.m_nBytes);
    }
    state.counters["points"] = s.m_nPoints;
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

BENCHMARK(BM_RunTitration10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareTitration10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunLarge20x300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLarge20x300)->Unit(benchmark::kMillisecond);

#ifdef TAVO_CLI_PATH
// tavo-cli report on the 10 000-point titration, start-up included.
void BM_CliReportTitration10000(benchmark::State& state) {
    char szDir[] = "/tmp/tavo-bench-XXXXXX";
    if (mkdtemp(szDir) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string strDoc = std::string(szDir) + "/titration.tavo";
    const std::string strOut = std::string(szDir) + "/report.txt";
    CSystem s;
    BuildTitration(s);
    std::string strReason;
    if (!WriteSampleDocument(strDoc, s, strReason)) {
        state.SkipWithError(strReason.c_str());
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string a0 = TAVO_CLI_PATH, a1 = "report", a2 = strDoc, a3 = "-o", a4 = strOut;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int nStatus = 0;
        if (posix_spawn(&pid, TAVO_CLI_PATH, &actions, nullptr, argv, environ) != 0 ||
            waitpid(pid, &nStatus, 0) != pid || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
            state.SkipWithError("tavo-cli report failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    unlink(strDoc.c_str());
    unlink(strOut.c_str());
    rmdir(szDir);
}
BENCHMARK(BM_CliReportTitration10000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
