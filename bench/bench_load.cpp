// Reading the largest titration there is a reason to keep, 1 000 000 points
// of acetic acid (2 components, 4 species, a 32 MB file): from its file, as
// tavo-cli and the window read it, and from bytes already in memory, as a
// conversion or the recovery copy do; then the plan recomputed from the
// volumes alone, the part of the reading that is arithmetic. The file stays
// in the page cache, so the figures are the program's, not the disk's.
// peakMiB is the largest resident size the process has reached so far.
#include "BenchSystems.h"
#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "samples/SampleWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

double PeakMiB() {
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) / 1024.0;
}

// The document file, written once for every case that reads it.
class CBenchFile {
public:
    CBenchFile() {
        char szDir[] = "/tmp/tavo-bench-XXXXXX";
        if (mkdtemp(szDir) == nullptr)
            return;
        m_strDir = szDir;
        m_strPath = m_strDir + "/titration.tavo";
        CSystem s;
        SpreadTitration(s, BuildAceticAcidTitration, kPoints);
        std::string strReason;
        if (!WriteSampleDocument(m_strPath, s, strReason))
            m_strPath.clear();
    }
    ~CBenchFile() {
        if (!m_strPath.empty())
            std::remove(m_strPath.c_str());
        if (!m_strDir.empty())
            rmdir(m_strDir.c_str());
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strDir;
    std::string m_strPath;
};

const CBenchFile& BenchFile() {
    static const CBenchFile file;
    return file;
}

// A new system and settings each time, as a document being opened has them.
void BM_LoadDocumentFile(benchmark::State& state) {
    const std::string& strPath = BenchFile().Path();
    if (strPath.empty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    for (auto _ : state) {
        CSystem sys;
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        if (LoadDocumentFile(strPath, sys, graphics) != DOC_OK) {
            state.SkipWithError("the document could not be read");
            return;
        }
        benchmark::DoNotOptimize(sys.m_pPlan[sys.m_nPoints - 1]);
    }
    state.counters["peakMiB"] = PeakMiB();
}

void BM_LoadDocumentBytes(benchmark::State& state) {
    const std::string& strPath = BenchFile().Path();
    std::vector<uint8_t> bytes;
    if (strPath.empty() || ReadDocumentBytes(strPath, bytes) != DOC_OK) {
        state.SkipWithError("the document could not be written or read");
        return;
    }
    for (auto _ : state) {
        CSystem sys;
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        if (LoadDocument(bytes.data(), bytes.size(), sys, graphics) != DOC_OK) {
            state.SkipWithError("the document could not be read");
            return;
        }
        benchmark::DoNotOptimize(sys.m_pPlan[sys.m_nPoints - 1]);
    }
    state.counters["peakMiB"] = PeakMiB();
}

// The plan's pages are already resident: arithmetic and stores only.
void BM_RecalcTitrationTotals(benchmark::State& state) {
    CSystem sys;
    SpreadTitration(sys, BuildAceticAcidTitration, kPoints);
    for (auto _ : state) {
        sys.RecalcTitrationTotals();
        benchmark::DoNotOptimize(sys.m_pPlan[sys.m_nPoints - 1]);
        benchmark::ClobberMemory();
    }
}

} // namespace

BENCHMARK(BM_LoadDocumentFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDocumentBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcTitrationTotals)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
