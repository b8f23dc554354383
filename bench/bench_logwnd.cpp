// The log window under a long run: every point's line shown as it arrives.
// The cost must grow with the text linearly (one update per line, each in
// the line's length), so a 10 000-point log never stalls the interface.
#include "platform/CodePage.h"
#include "shell/LogWnd.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

std::string PointLine(int p) {
    static const std::string strFormat = platform::Utf8ToCp1251(
        "Точка №%d — Ok Число итераций: %d  Число начальных приближений: %d\r\n");
    char szLine[256];
    std::snprintf(szLine, sizeof szLine, strFormat.c_str(), p + 1, 7, 1);
    return szLine;
}

// Each line its own update, as when the interface takes every line at once.
void BM_LogLinePerUpdate(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    CLogWnd log;
    for (auto _ : state) {
        log.ClearText();
        for (int p = 0; p < nLines; ++p)
            log.AppendText(PointLine(p));
    }
    state.SetComplexityN(nLines);
}
BENCHMARK(BM_LogLinePerUpdate)
    ->RangeMultiplier(4)
    ->Range(625, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Lines through the worker's queue, taken by the interface in batches.
void BM_LogThroughQueue(benchmark::State& state) {
    const int nLines = static_cast<int>(state.range(0));
    CLogWnd log;
    for (auto _ : state) {
        log.GetRunLog()->ClearText();
        for (int p = 0; p < nLines; ++p) {
            log.GetRunLog()->AppendText(PointLine(p));
            if (p % 64 == 63)
                log.TakeQueued();
        }
        log.TakeQueued();
        QApplication::processEvents();
    }
    state.SetComplexityN(nLines);
}
BENCHMARK(BM_LogThroughQueue)
    ->RangeMultiplier(4)
    ->Range(625, 10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
