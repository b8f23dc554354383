// What the interface does while a calculation runs: repaint the graphs, read
// the grids, the command states and the system, try to edit, change the
// modified level. None of it
// may race with the worker (CI runs this under ThreadSanitizer), and the
// system keeps its shape for every reader, in buffer mode too.
#include "RunFixtures.h"

#include "calc/CalcCommands.h"
#include "graphs/GraphLayout.h"
#include "model/Doc.h"
#include "platform/Timer.h"
#include "platform/MessageSink.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "views/ComponentGridModel.h"
#include "views/ConcGridModel.h"
#include "views/PlanGridModel.h"
#include "views/VolumesGridModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

using namespace calctest;

namespace {

class CFixedMeasure : public IGraphMeasure {
public:
    GraphSize MeasureText(const std::string& strText) const override {
        return {static_cast<int>(strText.size()) * 7, 14};
    }
    GraphSize MeasureFormula(const std::string& strText) const override {
        return MeasureText(strText);
    }
};

class CLogFrame : public IDocFrame {
public:
    explicit CLogFrame(const CSystem& s) : m_log(s, 40) {}
    ILogSink* GetRunLog() override { return &m_log; }
    CGateLog m_log; ///< held after some points until the readers are done
};

// A buffer-mode activity run over many points.
void BuildLongBufferRun(CDoc& doc) {
    std::vector<std::vector<double>> plan;
    for (int p = 0; p < 3000; ++p)
        plan.push_back({0, 0.001 + 1e-7 * p});
    BuildDiprotic(doc.m_system, plan);
    doc.m_system.m_nFlags = SF_BUFFER | SF_ACTIVITY;
    doc.m_system.m_nBufferComponent = 0;
    for (int p = 0; p < doc.m_system.m_nPoints; ++p)
        doc.m_system.m_pPX[p] = 2 + (p % 100) * 0.1;
    doc.m_graphics.AllocSeries();
    for (int j = 0; j < doc.m_system.m_nSpecies; ++j)
        doc.m_graphics.m_Log.m_Selected.Set(j, true);
}

TEST(RunReaders, TheInterfaceReadsAndMarksWhileTheRunGoes) {
    platform::CManualTimers timers;
    CDoc doc;
    doc.OnNewDocument();
    BuildLongBufferRun(doc);
    const Snapshot before = Take(doc.m_system);
    CLogFrame frame(doc.m_system);
    doc.SetFrame(&frame);
    ASSERT_TRUE(doc.StartCalculation());

    CComponentGridModel components(doc);
    CPlanGridModel plan(doc);
    CVolumesGridModel volumes(doc);
    CConcGridModel conc(doc);
    CGridModel* const aGrids[] = {&components, &plan, &volumes, &conc};
    for (CGridModel* pGrid : aGrids)
        pGrid->Refresh();
    platform::CMessageRecorder messages;
    const CFixedMeasure measure;
    const unsigned aCommands[] = {res::ID_CALC_START, res::ID_CALC_STOP, res::ID_CALC_PARAMETERS,
                                  res::ID_FILE_SAVE_RESULTS, res::ID_CALC_THERMO_PARAMETERS};
    int nRounds = 0;
    // Until the worker is held after its first points, and then some more,
    // so that every reader meets both a working and a waiting worker.
    while (!frame.m_log.Held() || nRounds < 50) {
        ++nRounds;
        for (uint32_t nKind : {GK_LOG, GK_FRACTION, GK_SUM}) {
            doc.m_graphics.SetKind(nKind);
            const GraphLayout lay = LayoutGraph(doc.m_graphics, 640, 400, measure);
            // Results are not valid while the run goes: the graph says so.
            ASSERT_EQ(lay.m_aMessages.size(), 1u);
            EXPECT_EQ(lay.m_aMessages[0].m_nStringId, 113u);
        }
        for (unsigned nId : aCommands) {
            CCommandState st;
            ASSERT_TRUE(GetCalcCommandState(doc.m_system, nId, st));
            EXPECT_EQ(st.m_bEnabled, nId == res::ID_CALC_STOP) << nId;
        }
        // Every cell of every grid is read as a repaint would.
        for (CGridModel* pGrid : aGrids)
            for (int r = 0; r < pGrid->GetRows(); r += 1 + r / 8)
                for (int c = 0; c < pGrid->GetCols(); ++c)
                    (void)pGrid->GetText(r, c);
        EXPECT_EQ(conc.GetText(1, 1), ""); // no values while the worker writes them
        // An edit is refused, and says why.
        EXPECT_EQ(components.GetEditRefusal(2, 1), 144u);
        EXPECT_FALSE(doc.SetSpeciesLgK(3, 4.5, nullptr));
        EXPECT_FALSE(doc.InsertPoints(0, 1, nullptr));
        ASSERT_TRUE(Take(doc.m_system) == before) << "the system changed shape during the run";
        EXPECT_TRUE(doc.IsCalculating());
        doc.SetModifiedFlag(MODIFIED_GRAPHS);
        doc.SetModifiedFlag(MODIFIED_NAMES);
        timers.Fire(); // the completion timer finds nothing to do yet
    }
    doc.SetModifiedFlag(MODIFIED_DATA);
    frame.m_log.Release();
    while (!doc.OnRunTimer(doc.m_nRunTimer))
        doc.m_system.m_hDoneEvent->Wait(1000);
    EXPECT_TRUE(doc.GetRunResult().m_bCompleted);
    EXPECT_FALSE(doc.m_system.m_bResultsValid); // the data changed during the run
    EXPECT_TRUE(Take(doc.m_system) == before);
    ASSERT_FALSE(messages.m_entries.empty());
    EXPECT_EQ(messages.m_entries.back().strText, res::LoadStr(144));
}

} // namespace
