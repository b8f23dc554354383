// Speed of a large log graph: 10 000 points x 50 selected species, the
// series recompute, the drawing to a 1600 x 1000 image and PNG, and the
// graphs view repainting as its window is resized.
#include "graphs/ui/GraphFont.h"
#include "graphs/ui/GraphWnd.h"
#include "graphs/Graphics.h"
#include "graphs/ui/R6View.h"
#include "model/Doc.h"
#include "model/System.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kComponents = 2;
constexpr int kSpecies = 50;
constexpr int kPoints = 10000;

// A titration-like system: smooth, positive concentrations over 12 decades.
void FillLargeGraph(CSystem& sys, CGraphics& g) {
    sys.Resize(kComponents, kSpecies, kPoints);
    for (int j = 0; j < kSpecies; ++j) {
        // The charge cycles through 0 to 3, so species 5 is named X_5^{1-} and the labels have
        // both a subscript and a superscript to draw.
        std::string strName = "X_" + std::to_string(j) + "^{" + std::to_string(j % 4) + "-}";
        sys.SetName(j, strName.c_str());
    }
    for (int p = 0; p < kPoints; ++p) {
        // Dividing by kPoints - 1 makes t reach exactly 1 at the last point.
        const double t = static_cast<double>(p) / (kPoints - 1);
        // The small addend keeps this total above zero at the end, where t = 1 leaves 1e-6.
        sys.m_pPlan[p * kComponents] = 0.01 * (1.0 - t) + 1e-6;
        sys.m_pPlan[p * kComponents + 1] = 0.005;
        for (int j = 0; j < kSpecies; ++j) {
            // The 0.37 * j phase shifts each species' curve against the others. For j = 0 and t =
            // 0 the sine is 0, so lg is -7 and the concentration 1e-7.
            const double lg = -2.0 - 10.0 * (0.5 + 0.5 * std::sin(6.0 * t + 0.37 * j));
            sys.m_pConc[static_cast<size_t>(p) * kSpecies + j] = std::pow(10.0, lg);
        }
    }
    sys.m_bResultsValid = true;
    g.m_pSystem = &sys;
    g.SetKind(GK_LOG);
    g.m_Log.m_Selected.Reset(false);
    g.RecalcY(7);
    g.RecalcX(7);
}

// The system is declared before the graphics that point to it, so it is built first and destroyed
// last.
struct CLargeGraph {
    CSystem sys;
    CGraphics g;
    CLargeGraph() { FillLargeGraph(sys, g); }
};

CLargeGraph& Graph() {
    // Built on the first call and then shared. The benchmarks call this before their timing loops,
    // so the filling is not timed.
    static CLargeGraph graph;
    return graph;
}

void BM_LogSeriesRecompute(benchmark::State& state) {
    CLargeGraph& graph = Graph();
    for (auto _ : state) {
        graph.g.RecalcY(1u << GK_LOG);
        graph.g.RecalcX(1u << GK_LOG);
        benchmark::DoNotOptimize(graph.g.m_Log.m_pY[0]);
    }
}
BENCHMARK(BM_LogSeriesRecompute)->Unit(benchmark::kMillisecond);

void BM_LogGraphDrawImage(benchmark::State& state) {
    CLargeGraph& graph = Graph();
    const QFont fontNormal = DefaultGraphFont(), fontSmall = ScriptGraphFont(fontNormal);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter dc(&image);
        CGraphWnd::Draw(dc, image.size(), graph.g, fontNormal, fontSmall);
    }
}
BENCHMARK(BM_LogGraphDrawImage)->Unit(benchmark::kMillisecond);

void BM_LogGraphDrawPng(benchmark::State& state) {
    CLargeGraph& graph = Graph();
    const QFont fontNormal = DefaultGraphFont(), fontSmall = ScriptGraphFont(fontNormal);
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        {
            QPainter dc(&image);
            CGraphWnd::Draw(dc, image.size(), graph.g, fontNormal, fontSmall);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_LogGraphDrawPng)->Unit(benchmark::kMillisecond);

// One resize step of the graphs view and the repaint it causes, through
// the widget's own paint path. Sizes alternate so that every step lays out.
void BM_GraphViewResizeRepaint(benchmark::State& state) {
    CDoc doc;
    FillLargeGraph(doc.m_system, doc.m_graphics);
    // Declared after the document it refers to, so it is destroyed first.
    CR6View view(doc);
    view.OnInitialUpdate();
    view.resize(1200, 800);
    view.show();
    QImage image(1200, 800, QImage::Format_RGB32);
    int nStep = 0;
    for (auto _ : state) {
        // Even steps give 1000 x 700 and odd ones 1200 x 800. The view starts at the larger size,
        // so the first step is a real resize too, and the image holds either.
        const QSize size(1000 + 200 * (nStep % 2), 700 + 100 * (nStep % 2));
        ++nStep;
        view.resize(size);
        view.render(&image);
    }
}
BENCHMARK(BM_GraphViewResizeRepaint)->Unit(benchmark::kMillisecond);

} // namespace
