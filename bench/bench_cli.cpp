// tavo-cli report as a whole process (start-up, run, report, output) on the
// 10 000-point titrations and the 1 000 000-point one, with the run's own
// choice of workers and with --threads 1. Each case is repeated and reported
// as mean, median and spread: the median is the figure to quote, next to
// "load", the machine's one-minute load average when the case ended (other
// work on the machine shows there), and "peakMiB", the largest resident size
// tavo-cli reached (the aim at 1 000 000 points: 200 MiB at any worker count).
#include "BenchSystems.h"
#include "samples/SampleWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double LoadAverage() {
    double d = 0;
    if (std::FILE* pFile = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(pFile, "%lf", &d) != 1)
            d = 0;
        std::fclose(pFile);
    }
    return d;
}

// One spawn of tavo-cli per iteration, its log going to /dev/null; with
// --threads N when pszThreads is given.
void CliReport(benchmark::State& state, void (*pfnBuild)(CSystem&), const char* pszThreads) {
    char szDir[] = "/tmp/tavo-bench-XXXXXX";
    if (mkdtemp(szDir) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string strDoc = std::string(szDir) + "/titration.tavo";
    const std::string strOut = std::string(szDir) + "/report.txt";
    CSystem s;
    pfnBuild(s);
    std::string strReason;
    if (!WriteSampleDocument(strDoc, s, strReason)) {
        state.SkipWithError(strReason.c_str());
        rmdir(szDir);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{TAVO_CLI_PATH, "report", strDoc, "-o", strOut};
    if (pszThreads != nullptr) {
        args.push_back("--threads");
        args.push_back(pszThreads);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    long nPeakKiB = 0;
    for (auto _ : state) {
        pid_t pid = 0;
        int nStatus = 0;
        struct rusage usage {};
        if (posix_spawn(&pid, TAVO_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &nStatus, 0, &usage) != pid || !WIFEXITED(nStatus) ||
            WEXITSTATUS(nStatus) != 0) {
            state.SkipWithError("tavo-cli report failed");
            break;
        }
        nPeakKiB = std::max(nPeakKiB, static_cast<long>(usage.ru_maxrss));
    }
    state.counters["load"] = LoadAverage();
    state.counters["peakMiB"] = static_cast<double>(nPeakKiB) / 1024;
    posix_spawn_file_actions_destroy(&actions);
    unlink(strDoc.c_str());
    unlink(strOut.c_str());
    rmdir(szDir);
}

void BM_CliReportTitration2x4(benchmark::State& state) {
    CliReport(state, BuildTitration2x4, nullptr);
}
void BM_CliReportTitration2x4OneThread(benchmark::State& state) {
    CliReport(state, BuildTitration2x4, "1");
}
void BM_CliReportTitration3x10(benchmark::State& state) {
    CliReport(state, BuildTitration, nullptr);
}
void BuildTitration2x4Million(CSystem& s) {
    SpreadTitration(s, BuildAceticAcidTitration, 1000000);
}
void BM_CliReportTitration2x4Million(benchmark::State& state) {
    CliReport(state, BuildTitration2x4Million, nullptr);
}
void BM_CliReportTitration2x4MillionOneThread(benchmark::State& state) {
    CliReport(state, BuildTitration2x4Million, "1");
}

constexpr int kRepetitions = 15;
BENCHMARK(BM_CliReportTitration2x4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CliReportTitration2x4OneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CliReportTitration3x10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CliReportTitration2x4Million)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CliReportTitration2x4MillionOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
