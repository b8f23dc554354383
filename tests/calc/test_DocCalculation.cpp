// The document's calculation: from "Старт" through the completion timer to
// the hint of new results, as the program and tavo-cli both use it.
#include "RunFixtures.h"

#include "calc/RunState.h"
#include "model/Doc.h"
#include "platform/MessageSink.h"
#include "platform/Timer.h"
#include "solver/zolv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

using namespace calctest;

namespace {

// The main frame as the document sees it: a log and a record of its calls.
class CFakeFrame : public IDocFrame {
public:
    explicit CFakeFrame(const CSystem& s, size_t nHoldAt = SIZE_MAX) : m_log(s, nHoldAt) {}
    ILogSink* GetRunLog() override { return &m_log; }
    void ShowLogForRun() override { m_calls.push_back("show"); }
    void RestoreLogAfterRun() override { m_calls.push_back("restore"); }
    void RedrawStatusBar() override { m_calls.push_back("status"); }
    CGateLog m_log;
    std::vector<std::string> m_calls;
};

class CHintView : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView*) override { m_hints.push_back(nHint); }
    std::vector<uint32_t> m_hints;
};

class DocCalculation : public testing::Test {
protected:
    void SetUp() override {
        m_doc.OnNewDocument();
        m_doc.AddView(&m_view);
    }
    void Attach(CFakeFrame& frame) { m_doc.SetFrame(&frame); }
    void WaitForTheWorker() {
        while (!m_doc.m_system.m_hDoneEvent->Wait(1000)) {
        }
    }
    platform::CManualTimers m_timers;
    CDoc m_doc;
    CHintView m_view;
};

TEST_F(DocCalculation, TheTimerFinishesTheRunWithNewResults) {
    BuildHL(m_doc.m_system, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
    m_doc.m_graphics.AllocSeries();
    m_doc.m_graphics.m_Log.m_Selected.Set(0, true);
    CFakeFrame frame(m_doc.m_system, 3); // held after the header until released
    Attach(frame);
    m_view.m_hints.clear();

    ASSERT_TRUE(m_doc.StartCalculation());
    EXPECT_TRUE(m_doc.IsCalculating());
    ASSERT_EQ(m_timers.Count(), 1u);
    EXPECT_EQ(frame.m_calls, (std::vector<std::string>{"show", "status"}));

    // A tick while the worker runs changes nothing.
    m_timers.Fire();
    EXPECT_EQ(m_timers.Count(), 1u);
    EXPECT_TRUE(m_view.m_hints.empty());
    EXPECT_FALSE(m_doc.OnRunTimer(m_doc.m_nRunTimer + 1)); // not its timer

    frame.m_log.Release();
    WaitForTheWorker();
    // Until the timer has looked, nothing of the end is done.
    EXPECT_TRUE(m_view.m_hints.empty());
    EXPECT_FALSE(m_doc.m_graphics.m_Log.m_bYValid);

    m_timers.Fire();
    EXPECT_EQ(m_timers.Count(), 0u);
    EXPECT_EQ(m_doc.m_nRunTimer, 0);
    EXPECT_EQ(frame.m_calls, (std::vector<std::string>{"show", "status", "restore", "status"}));
    EXPECT_EQ(m_view.m_hints, std::vector<uint32_t>{HINT_RESULTS});
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_TRUE(m_doc.m_graphics.m_Log.m_bYValid); // the series were recomputed
    const CRunResult& r = m_doc.GetRunResult();
    EXPECT_EQ(r.m_nPoints, 3);
    EXPECT_EQ(r.m_nSolved, 3);
    EXPECT_EQ(r.m_nFailed, 0);
    EXPECT_TRUE(r.m_bCompleted);
    EXPECT_FALSE(r.m_bStopped);
    EXPECT_EQ(frame.m_log.Count(), 5u); // date, system, three points
    EXPECT_EQ(m_doc.m_system.m_pLogWnd, nullptr);

    // A later tick of a timer that is gone does nothing.
    EXPECT_FALSE(m_doc.OnRunTimer(1));
}

// The worker's last act asks for the timer's tick, so the end is taken at
// once: no interval has to pass, before or after a stop. A refused start
// leaves nothing to ask for.
TEST_F(DocCalculation, TheWorkerAsksForTheTickAsItEnds) {
    for (const bool bStop : {false, true}) {
        SCOPED_TRACE(bStop);
        std::vector<std::vector<double>> plan(bStop ? 1000 : 3, {0.01, 0.005});
        BuildDiprotic(m_doc.m_system, plan);
        CFakeFrame frame(m_doc.m_system, bStop ? 4 : SIZE_MAX);
        Attach(frame);
        platform::CMessageRecorder messages;
        m_view.m_hints.clear();
        ASSERT_TRUE(m_doc.StartCalculation());
        if (bStop) {
            while (!frame.m_log.Held())
                std::this_thread::yield();
            m_doc.StopCalculation();
        }
        m_doc.m_system.PollRunDone(60000); // joins: the worker has asked by now
        EXPECT_TRUE(m_view.m_hints.empty());
        EXPECT_EQ(m_timers.FirePending(), 1u);
        EXPECT_EQ(m_view.m_hints, std::vector<uint32_t>{HINT_RESULTS});
        EXPECT_EQ(m_timers.Count(), 0u);
        EXPECT_EQ(m_doc.m_nRunTimer, 0);
        EXPECT_EQ(m_doc.m_system.m_bResultsValid, !bStop);
        EXPECT_EQ(m_doc.GetRunResult().m_bStopped, bStop);
        EXPECT_EQ(m_timers.FirePending(), 0u);
        m_doc.SetFrame(nullptr);
    }
    m_doc.m_system.m_nFlags |= SF_BUFFER;
    m_doc.m_system.Resize(1, 1, 1);
    CFakeFrame frame(m_doc.m_system);
    Attach(frame);
    platform::CMessageRecorder messages;
    EXPECT_FALSE(m_doc.StartCalculation());
    EXPECT_EQ(m_timers.FirePending(), 0u);
    EXPECT_EQ(m_timers.Count(), 0u);
}

// A caller that never draws spares the recompute; series left from an
// earlier run must not pass for this run's.
TEST_F(DocCalculation, WithoutSeriesUpdatesTheSeriesAreLeftNotValid) {
    BuildHL(m_doc.m_system, {{0.001, 0.001}, {0.002, 0.001}});
    m_doc.m_graphics.m_Log.m_Selected.Set(0, true);
    CFakeFrame frame(m_doc.m_system);
    Attach(frame);
    EXPECT_TRUE(m_doc.IsGraphSeriesUpdated());
    auto run = [&] {
        m_view.m_hints.clear();
        ASSERT_TRUE(m_doc.StartCalculation());
        WaitForTheWorker();
        ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
        EXPECT_EQ(m_view.m_hints, std::vector<uint32_t>{HINT_RESULTS});
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    };
    run();
    const CGraphics& g = m_doc.m_graphics;
    ASSERT_TRUE(g.m_Log.m_bYValid && g.m_Log.m_bXValid && g.m_Frac.m_bYValid &&
                g.m_Frac.m_bXValid && g.m_Sum.m_bXValid);
    const std::vector<double> aConc(m_doc.m_system.m_pConc, m_doc.m_system.m_pConc + 2 * 4);

    m_doc.SetGraphSeriesUpdated(false);
    run();
    EXPECT_FALSE(g.m_Log.m_bYValid || g.m_Log.m_bXValid || g.m_Frac.m_bYValid ||
                 g.m_Frac.m_bXValid || g.m_Sum.m_bYValid || g.m_Sum.m_bXValid);
    EXPECT_EQ(std::vector<double>(m_doc.m_system.m_pConc, m_doc.m_system.m_pConc + 2 * 4), aConc);

    m_doc.SetGraphSeriesUpdated(true);
    run();
    EXPECT_TRUE(g.m_Log.m_bYValid && g.m_Log.m_bXValid);
}

TEST_F(DocCalculation, FailedPointsAreCountedAndTheRunStillCompletes) {
    // The first point has a zero total for L, which only a positive
    // coefficient carries: the solver rejects it with -1.
    BuildHL(m_doc.m_system, {{0.001, 0}, {0.002, 0.001}});
    CFakeFrame frame(m_doc.m_system);
    Attach(frame);
    ASSERT_TRUE(m_doc.StartCalculation());
    WaitForTheWorker();
    ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
    const CRunResult& r = m_doc.GetRunResult();
    EXPECT_EQ(r.m_nSolved, 1);
    EXPECT_EQ(r.m_nFailed, 1);
    EXPECT_TRUE(r.m_bCompleted);
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
}

// Each document's timer finishes its own run: another document that started
// a run after this one's worker ended does not hold this one's end back.
TEST_F(DocCalculation, ATimerFinishesItsOwnRunWhateverStartedSince) {
    BuildHL(m_doc.m_system, {{0.001, 0.001}, {0.002, 0.001}});
    ASSERT_TRUE(m_doc.StartCalculation());
    WaitForTheWorker();

    CDoc other;
    other.OnNewDocument();
    BuildHL(other.m_system, {{0.003, 0.001}});
    ASSERT_TRUE(other.StartCalculation());
    ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
    EXPECT_EQ(m_doc.m_nRunTimer, 0);
    EXPECT_TRUE(m_doc.GetRunResult().m_bCompleted);
    EXPECT_EQ(m_doc.GetRunResult().m_nSolved, 2);

    while (!other.m_system.PollRunDone(1000)) {
    }
    ASSERT_TRUE(other.OnRunTimer(other.m_nRunTimer));
    EXPECT_EQ(other.GetRunResult().m_nSolved, 1);
    EXPECT_EQ(m_timers.Count(), 0u);
}

TEST_F(DocCalculation, ARefusedStartStartsNothing) {
    m_doc.m_system.m_nFlags |= SF_BUFFER; // the new system has one component
    CFakeFrame frame(m_doc.m_system);
    Attach(frame);
    platform::CMessageRecorder messages;
    EXPECT_FALSE(m_doc.StartCalculation());
    ASSERT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(messages.m_entries[0].strText,
              W("Расчет в буферном режиме невозможен: в системе только один компонент."));
    EXPECT_EQ(m_timers.Count(), 0u);
    EXPECT_EQ(m_doc.m_nRunTimer, 0);
    EXPECT_FALSE(m_doc.IsCalculating());
    EXPECT_EQ(frame.m_calls, (std::vector<std::string>{"show", "restore"}));
}

TEST_F(DocCalculation, StopTellsTheUserAndTheTimerEndsTheRun) {
    std::vector<std::vector<double>> plan(1000, {0.01, 0.005});
    BuildDiprotic(m_doc.m_system, plan);
    CFakeFrame frame(m_doc.m_system, 4); // date, system, one point, then held
    Attach(frame);
    platform::CMessageRecorder messages;
    ASSERT_TRUE(m_doc.StartCalculation());
    while (!frame.m_log.Held())
        std::this_thread::yield();
    m_doc.StopCalculation();
    EXPECT_FALSE(m_doc.IsCalculating());
    ASSERT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(messages.m_entries[0].strText, W("Рассчет остановлен!"));
    EXPECT_EQ(frame.m_log.Appends().back(),
              W("Точка 3.  Выполнение расчета было преостановлено пользователем!"));

    m_view.m_hints.clear();
    m_timers.Fire();
    EXPECT_EQ(m_view.m_hints, std::vector<uint32_t>{HINT_RESULTS});
    const CRunResult& r = m_doc.GetRunResult();
    EXPECT_TRUE(r.m_bStopped);
    EXPECT_FALSE(r.m_bCompleted);
    EXPECT_EQ(r.m_nLastCode, ZOLV_CANCELLED);
    EXPECT_EQ(r.m_nSolved, 2);
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);

    // Stop when nothing runs: no message.
    m_doc.StopCalculation();
    EXPECT_EQ(messages.m_entries.size(), 1u);
}

// The user cannot edit during a run, but a change of the data that reaches
// the document then must never be covered by the run's results.
TEST_F(DocCalculation, DataChangedDuringTheRunLeavesTheResultsInvalid) {
    BuildHL(m_doc.m_system, {{0.001, 0.001}, {0.002, 0.001}});
    CFakeFrame frame(m_doc.m_system, 3);
    Attach(frame);
    ASSERT_TRUE(m_doc.StartCalculation());
    while (!frame.m_log.Held())
        std::this_thread::yield();
    m_doc.SetModifiedFlag(MODIFIED_DATA);
    frame.m_log.Release();
    WaitForTheWorker();
    ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
    EXPECT_TRUE(m_doc.GetRunResult().m_bCompleted);
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);

    // The next run is not affected by it.
    ASSERT_TRUE(m_doc.StartCalculation());
    frame.m_log.Release();
    WaitForTheWorker();
    ASSERT_TRUE(m_doc.OnRunTimer(m_doc.m_nRunTimer));
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
}

// Closing or replacing the document ends its run quietly, timer included.
TEST_F(DocCalculation, ReplacingTheDocumentEndsTheRunAndItsTimer) {
    std::vector<std::vector<double>> plan(1000, {0.01, 0.005});
    BuildDiprotic(m_doc.m_system, plan);
    CFakeFrame frame(m_doc.m_system, 0);
    Attach(frame);
    platform::CMessageRecorder messages;
    ASSERT_TRUE(m_doc.StartCalculation());
    m_doc.OnNewDocument();
    EXPECT_FALSE(m_doc.IsCalculating());
    EXPECT_EQ(m_timers.Count(), 0u);
    EXPECT_EQ(m_doc.m_nRunTimer, 0);
    EXPECT_TRUE(m_doc.GetRunResult().m_bStopped);
    EXPECT_TRUE(messages.m_entries.empty());
    EXPECT_EQ(frame.m_calls.back(), "status");
    EXPECT_NE(std::find(frame.m_calls.begin(), frame.m_calls.end(), "restore"),
              frame.m_calls.end());
}

} // namespace
