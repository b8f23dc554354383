// What undo costs on the largest document, 10 000 points x 960 species: a
// column fill with the one-column record it keeps, the same fill written
// straight into the plan, undo and redo of it, and a structural step, which
// keeps the whole system. step_bytes is what the step holds.
#include "model/Doc.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kComponents = 96;
constexpr int kSpecies = 960;
constexpr int kPoints = 10000;

std::unique_ptr<CDoc> LargeDoc() {
    auto pDoc = std::make_unique<CDoc>();
    pDoc->OnNewDocument();
    CSystem& sys = pDoc->m_system;
    sys.Clear();
    sys.Resize(kComponents, kSpecies, kPoints);
    pDoc->m_graphics.AllocSeries();
    pDoc->SetModifiedFlag(MODIFIED_NONE);
    return pDoc;
}

void BM_FillColumnWithUndo(benchmark::State& state) {
    auto pDoc = LargeDoc();
    double dFirst = 0;
    for (auto _ : state)
        pDoc->FillPlanColumn(7, dFirst += 1, 0.001, nullptr);
    CUndoStack& undo = pDoc->GetUndoStack();
    state.counters["step_bytes"] = static_cast<double>(undo.GetUndoStep()->GetSize());
    state.counters["stack_bytes"] = static_cast<double>(undo.GetSize());
}

// The same values written straight into the plan: no record, no hint.
void BM_FillColumnBare(benchmark::State& state) {
    auto pDoc = LargeDoc();
    CSystem& sys = pDoc->m_system;
    double dFirst = 0;
    for (auto _ : state) {
        double v = dFirst += 1;
        for (int p = 0; p < kPoints; ++p, v += 0.001)
            sys.m_pPlan[static_cast<size_t>(p) * kComponents + 7] = v;
        benchmark::ClobberMemory();
    }
}

void BM_UndoRedoFill(benchmark::State& state) {
    auto pDoc = LargeDoc();
    pDoc->FillPlanColumn(7, 1, 0.001, nullptr);
    for (auto _ : state) {
        pDoc->Undo();
        pDoc->Redo();
    }
}

void BM_InsertPointWithUndo(benchmark::State& state) {
    auto pDoc = LargeDoc();
    for (auto _ : state)
        pDoc->InsertPoints(0, 1, nullptr);
    CUndoStack& undo = pDoc->GetUndoStack();
    state.counters["step_bytes"] =
        undo.CanUndo() ? static_cast<double>(undo.GetUndoStep()->GetSize()) : 0;
    state.counters["stack_bytes"] = static_cast<double>(undo.GetSize());
}

} // namespace

BENCHMARK(BM_FillColumnWithUndo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillColumnBare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedoFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertPointWithUndo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
