// "Старт" and "Стоп" from the window: the log window around a run, the
// status icons, the enabling of the calculation commands, and a stop in the
// middle of a long run while the interface keeps working.
#include "ShellFixture.h"

#include "calc/RunWorkers.h"
#include "shell/QtTimerHost.h"
#include "shell/StatusBar.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <cmath>

using namespace shelltest;

namespace {

class RunCommands : public ShellTest {
protected:
    std::pair<unsigned, unsigned> Icons() {
        return {Frame().GetStatusBar().GetPaneIcon(1), Frame().GetStatusBar().GetPaneIcon(2)};
    }
    bool Enabled(unsigned nId) {
        Frame().UpdateCommandUI();
        return Frame().GetAction(nId)->isEnabled();
    }
};

using IconPair = std::pair<unsigned, unsigned>;

TEST_F(RunCommands, StatusIconsFollowNewEditCalculateSave) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Icons(), IconPair(149, 148)); // saved, not calculated
    Doc().SetModifiedFlag(MODIFIED_DATA);
    EXPECT_EQ(Icons(), IconPair(150, 148));
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    EXPECT_EQ(Icons(), IconPair(150, 147));
    EXPECT_TRUE(Enabled(32810));
    const QString strPath = m_places.filePath(QStringLiteral("saved.tavo"));
    Frame().SetPathDialog([&](int, const QString&) { return strPath; });
    ASSERT_TRUE(Frame().ExecuteCommand(57603));
    // Saving leaves no unsaved changes and keeps the results: the data did
    // not change, and the report can still be written.
    EXPECT_EQ(Icons(), IconPair(149, 147));
    EXPECT_TRUE(Enabled(32810));
    ASSERT_TRUE(Frame().ExecuteCommand(57604)); // "Сохранить как"
    EXPECT_EQ(Icons(), IconPair(149, 147));
    EXPECT_TRUE(Doc().m_system.m_bResultsValid);
}

TEST_F(RunCommands, LogIsShownForARunStartedWithItHiddenAndHiddenAfter) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    Frame().show();
    CLogWnd& log = Frame().GetLogWnd();
    // Above the frame, never above a dialog the frame opens (a plug-in's, say).
    EXPECT_FALSE(log.window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (bool bVisibleBefore : {false, true}) {
        SCOPED_TRACE(bVisibleBefore);
        log.setVisible(bVisibleBefore);
        ASSERT_TRUE(Frame().ExecuteCommand(32771));
        EXPECT_TRUE(log.isVisible());
        FinishRun();
        EXPECT_EQ(log.isVisible(), bVisibleBefore);
        EXPECT_TRUE(Doc().m_system.m_bResultsValid);
        // The worker's lines reached the window: the date line, the system line, one line per
        // point.
        const QStringList lines =
            log.GetEdit()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2 + Doc().m_system.m_nPoints);
        EXPECT_TRUE(lines.back().startsWith(U("Точка №%1 — Ok").arg(Doc().m_system.m_nPoints)));
        EXPECT_EQ(
            QString::fromStdString(platform::Cp1251ToUtf8(log.GetText())).remove(QLatin1Char('\r')),
            log.GetEdit()->toPlainText());
    }
}

// 40 components, 960 species: every pair of components forms a complex, and
// the rest are protonated forms, over 10 000 points.
void BuildLargeSystem(CSystem& s) {
    const int nc = 40, ns = 960, np = 10000;
    s.Resize(nc, ns, np);
    s.SetTitle("large");
    for (int j = 0; j < ns; ++j) {
        s.SetName(j, ("S" + std::to_string(j)).c_str());
        s.m_pCharges[j] = 0;
        for (int c = 0; c < nc; ++c)
            s.m_pMatrix[j * nc + c] = 0;
        if (j < nc) {
            s.m_pMatrix[j * nc + j] = 1;
            s.m_pLnK[j] = 0;
        } else {
            const int a = j % nc, b = (j / nc + a) % nc;
            s.m_pMatrix[j * nc + a] += 1;
            s.m_pMatrix[j * nc + b] += 1;
            s.m_pLnK[j] = (2 + (j % 7)) * TAVO_LN10;
        }
    }
    for (int p = 0; p < np; ++p) {
        for (int c = 0; c < nc; ++c)
            s.m_pPlan[p * nc + c] = 0.001 * (1 + (p + c) % 5);
        s.m_pVolumes[p] = 0;
        s.m_pPX[p] = 7;
    }
    s.ClearResults();
}

// With the program's own timers, the end of a run reaches the window through
// the worker's queued call, not at the completion timer's next tick a second
// later: the results are shown as soon as the event loop turns.
TEST_F(RunCommands, ResultsAreShownWhenTheRunEndsWithoutWaitingForTheTimer) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("acetic-acid-titration.tavo"))}));
    const CQtTimerHost timers; // over the test's manual ones, for this test
    for (int nRun = 0; nRun < 3; ++nRun) {
        SCOPED_TRACE(nRun);
        ASSERT_TRUE(Frame().ExecuteCommand(32771));
        ASSERT_TRUE(Doc().m_system.m_hDoneEvent->Wait(60000));
        QElapsedTimer clock;
        clock.start();
        while (Doc().m_nRunTimer != 0 && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // The fallback tick would come some 1000 ms after the start.
        EXPECT_LT(clock.elapsed(), 500);
        EXPECT_EQ(Doc().m_nRunTimer, 0);
        EXPECT_TRUE(Doc().m_system.m_bResultsValid);
        EXPECT_EQ(Icons().second, 147u);
        EXPECT_TRUE(Enabled(32810));
    }
}

TEST_F(RunCommands, StopEndsALongRunAtOnceAndTheInterfaceStaysResponsive) {
    ASSERT_TRUE(Start());
    // Two workers, so the run outlasts the wait below on a machine of any size.
    SetRunWorkers(2);
    struct CWorkersBack {
        ~CWorkersBack() { SetRunWorkers(0); }
    } workersBack;
    BuildLargeSystem(Doc().m_system);
    Doc().SetModifiedFlag(MODIFIED_DATA);
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    EXPECT_FALSE(Enabled(32771));
    EXPECT_TRUE(Frame().GetAction(32771)->isChecked());
    EXPECT_TRUE(Enabled(32787));
    EXPECT_FALSE(Enabled(32809));

    // The event loop keeps turning while the worker solves and logs.
    QElapsedTimer clock;
    clock.start();
    qint64 nLongestGap = 0, nLastTick = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        nLongestGap = std::max(nLongestGap, clock.elapsed() - nLastTick);
        nLastTick = clock.elapsed();
    });
    ticker.start(10);
    while (clock.elapsed() < 1500)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ticker.stop();
    ASSERT_TRUE(Doc().IsCalculating())
        << "the run must still be going when it is stopped; points done: "
        << Doc().m_system.m_nRunPointsDone.load();
    EXPECT_LT(nLongestGap, 500);
    EXPECT_GT(Frame().GetLogWnd().GetText().size(), 0u);

    QElapsedTimer stopClock;
    stopClock.start();
    ASSERT_TRUE(Frame().ExecuteCommand(32787));
    EXPECT_LT(stopClock.elapsed(), 2000);
    EXPECT_FALSE(Doc().IsCalculating());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], res::LoadStrUtf8(157));
    FinishRun();
    const std::string strLog = platform::Cp1251ToUtf8(Frame().GetLogWnd().GetText());
    EXPECT_NE(strLog.find("Выполнение расчета было преостановлено пользователем!"),
              std::string::npos);
    EXPECT_FALSE(Doc().m_system.m_bResultsValid);
    EXPECT_EQ(Doc().m_system.m_pConc[0], 0.0);
    EXPECT_FALSE(Enabled(32810));
    EXPECT_TRUE(Enabled(32771));
    EXPECT_FALSE(Frame().GetLogWnd().isVisible());
}

TEST(LogWnd, ShowsExactlyItsTextAfterEveryUpdate) {
    CLogWnd log;
    log.AppendText(W("первая\r\n"));
    log.AppendText(W("вто"));
    log.AppendText(W("рая\r\n"));
    EXPECT_EQ(log.GetEdit()->toPlainText(), U("первая\nвторая\n"));
    // What the user typed is replaced by the log text at the next update.
    QTest::keyClicks(log.GetEdit(), QStringLiteral("typed"));
    EXPECT_NE(log.GetEdit()->toPlainText(), U("первая\nвторая\n"));
    log.AppendText(W("третья\r\n"));
    EXPECT_EQ(log.GetEdit()->toPlainText(), U("первая\nвторая\nтретья\n"));
    EXPECT_EQ(log.GetEdit()->textCursor().position(), 0); // shown from the beginning
    log.ClearText();
    EXPECT_EQ(log.GetEdit()->toPlainText(), QString());
    EXPECT_TRUE(log.GetText().empty());
}

TEST(LogWnd, WorkerLinesArriveQueuedWithoutWaitingForTheInterface) {
    CLogWnd log;
    ILogSink* pSink = log.GetRunLog();
    std::thread worker([pSink] {
        pSink->ClearText();
        for (int i = 0; i < 1000; ++i)
            pSink->AppendText("line " + std::to_string(i) + "\r\n");
    });
    worker.join(); // the worker finished while the interface did nothing
    EXPECT_TRUE(log.GetText().empty());
    QApplication::processEvents();
    const QStringList lines =
        log.GetEdit()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1000);
    EXPECT_EQ(lines.back(), QStringLiteral("line 999"));
}

} // namespace
