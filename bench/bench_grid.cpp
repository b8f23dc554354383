// Speed of the largest grid: 10 000 points x 100 species of concentrations.
// Opening the view, refilling it and scrolling a page must each stay well
// under 100 ms including the paint of what is shown: cells are formatted only
// when painted. A case whose fastest run misses the bound reports an error.
#include "model/Doc.h"
#include "platform/ProfileHooks.h"
#include "views/ui/CR5View.h"
#include "views/ui/GridWidget.h"

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kComponents = 2;
constexpr int kSpecies = 100;
constexpr int kPoints = 10000;
constexpr double kBoundMs = 100;

CDoc& LargeDoc() {
    static CDoc* pDoc = [] {
        auto* p = new CDoc;
        p->OnNewDocument();
        CSystem& sys = p->m_system;
        sys.Clear();
        sys.Resize(kComponents, kSpecies, kPoints);
        for (int j = 0; j < kSpecies; ++j)
            sys.SetName(j,
                        ("X_" + std::to_string(j) + "^{" + std::to_string(j % 4) + "-}").c_str());
        for (size_t i = 0; i < static_cast<size_t>(kPoints) * kSpecies; ++i)
            sys.m_pConc[i] = std::exp(-0.001 * static_cast<double>(i % 9973)) * 1e-3;
        sys.m_bResultsValid = true;
        return p;
    }();
    return *pDoc;
}

// Runs fnStep per iteration, timing each, and reports an error when even the
// fastest one took longer than the bound.
template <class F> void Timed(benchmark::State& state, F fnStep) {
    double dFastestMs = 1e300;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fnStep();
        const auto t1 = std::chrono::steady_clock::now();
        dFastestMs =
            std::min(dFastestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    state.counters["fastest_ms"] = dFastestMs;
    if (dFastestMs > kBoundMs)
        state.SkipWithError("slower than 100 ms");
}

void Paint(QWidget& w) {
    const QPixmap pixmap = w.grab();
    benchmark::DoNotOptimize(pixmap.cacheKey());
}

void BM_ConcGridOpen(benchmark::State& state) {
    CDoc& doc = LargeDoc();
    Timed(state, [&] {
        CR5View view(doc);
        view.resize(1600, 1000);
        view.OnInitialUpdate();
        Paint(view);
    });
}
BENCHMARK(BM_ConcGridOpen)->Unit(benchmark::kMillisecond);

void BM_ConcGridRefill(benchmark::State& state) {
    CR5View view(LargeDoc());
    view.resize(1600, 1000);
    view.OnInitialUpdate();
    Paint(view);
    Timed(state, [&] {
        view.Refill();
        Paint(view);
    });
}
BENCHMARK(BM_ConcGridRefill)->Unit(benchmark::kMillisecond);

void BM_ConcGridScrollPage(benchmark::State& state) {
    CR5View view(LargeDoc());
    view.resize(1600, 1000);
    view.OnInitialUpdate();
    Paint(view);
    QScrollBar* pBar = view.GetGrid()->verticalScrollBar();
    int nValue = 0;
    Timed(state, [&] {
        nValue = (nValue + pBar->pageStep()) % std::max(pBar->maximum(), 1);
        pBar->setValue(nValue);
        Paint(view);
    });
}
BENCHMARK(BM_ConcGridScrollPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::UseMemoryProfile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
