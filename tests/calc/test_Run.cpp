#include "RunFixtures.h"

#include "calc/RunState.h"
#include "calc/Thermo.h"
#include "model/Doc.h"
#include "platform/MessageSink.h"
#include "platform/Timer.h"
#include "solver/zolv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <regex>
#include <thread>

using namespace calctest;

namespace {


class RunTest : public ::testing::Test {
protected:
    void SetUp() override { m_pfnOld = SetRunClock(FixedRunClock); }
    void TearDown() override { SetRunClock(m_pfnOld); }

    // Runs s to the end on its worker thread.
    static void RunToEnd(CSystem& s, ILogSink* pLog) {
        ASSERT_TRUE(s.StartRun(pLog));
        while (!s.PollRunDone(1000)) {
        }
        EXPECT_TRUE(s.m_bIdle);
    }

    PFN_RUNCLOCK m_pfnOld = nullptr;
};

struct Solved {
    int nCode;
    int nIter;
    int nApprox;
    std::vector<double> aConc;
};

// One solver call made here, outside the run, on point p of s.
Solved Reference(const CSystem& s, int p, const double* pGamma = nullptr) {
    Solved r;
    r.aConc.assign(s.m_nSpecies, 0.0);
    std::vector<int> aPhases(s.m_nSpecies, 0);
    const double aWeights[2] = {1.0, 1.0};
    int nErr = 0;
    r.nCode = BASISU(r.aConc.data(), s.m_pPlan + p * s.m_nComponents, s.m_pMatrix, s.m_pLnK,
                     aWeights, aPhases.data(), pGamma, s.m_pCharges, s.m_nComponents, s.m_nSpecies,
                     s.m_nSpecies, nullptr, &nErr);
    r.nIter = 50 * flagrep + lf;
    r.nApprox = flagrep + 1;
    return r;
}

std::string OkLine(int nPoint, int nIter, int nApprox) {
    char sz[256];
    std::snprintf(sz, sizeof sz, "%d — Ok Число итераций: %d  Число начальных приближений: %d\r\n",
                  nPoint, nIter, nApprox);
    return W("Точка №") + W(sz);
}

TEST_F(RunTest, ThreePointsAreLoggedByteForByte) {
    CSystem s;
    BuildDiprotic(s, {{0.01, 0.005}, {0.005, 0.005}, {-0.002, 0.005}});
    s.SetTitle(W("Двухосновная кислота 100% H_2B").c_str());
    std::string strExpected =
        W("05/03/2026   14:07:09\r\nСистема: Двухосновная кислота 100% H_2B\r\n\r\n");
    std::vector<Solved> ref;
    for (int p = 0; p < 3; ++p) {
        ref.push_back(Reference(s, p));
        ASSERT_EQ(ref.back().nCode, 0);
        strExpected += OkLine(p + 1, ref.back().nIter, ref.back().nApprox);
    }
    CRecordingLog log;
    RunToEnd(s, &log);
    EXPECT_EQ(log.m_nClears, 1);
    EXPECT_EQ(log.Text(), strExpected);
    EXPECT_TRUE(s.m_bResultsValid);
    EXPECT_EQ(s.m_nRunFailedPoints, 0);
    for (int p = 0; p < 3; ++p)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(s.m_pConc[p * 5 + j], ref[p].aConc[j]) << "point " << p << " species " << j;
}

// M + 2L = ML_2 at exact stoichiometry needs a restart of the solver, so the
// count 50·flagrep + lf differs from lf alone.
TEST_F(RunTest, IterationsCountTheRestarts) {
    for (const bool bActivity : {false, true}) {
        CSystem s;
        Build(s, 2, {{"M", 0, 0, {1, 0}}, {"L", 0, 0, {0, 1}}, {"ML_2", 10, 0, {1, 2}}},
              {{0.001, 0.002}});
        if (bActivity)
            s.m_nFlags |= SF_ACTIVITY; // uncharged: one call, γ = 1
        const double aGamma[2] = {1.0, 1.0};
        const Solved ref = Reference(s, 0, bActivity ? aGamma : nullptr);
        ASSERT_EQ(ref.nCode, 0);
        ASSERT_GT(ref.nApprox, 1) << "the point no longer needs a restart";
        CRecordingLog log;
        RunToEnd(s, &log);
        EXPECT_EQ(log.Appends().back(), OkLine(1, ref.nIter, ref.nApprox)) << bActivity;
    }
}

// A new system's events are both signalled: the run resets them itself and
// calculates.
TEST_F(RunTest, RunOnANewSystemResetsTheEvents) {
    CSystem s;
    ASSERT_TRUE(s.m_hStopEvent->IsSet());
    BuildHL(s, {{0.001, 0.001}, {0.002, 0.001}});
    CRecordingLog log;
    ASSERT_TRUE(s.StartRun(&log));
    EXPECT_FALSE(s.m_hStopEvent->IsSet());
    while (!s.PollRunDone(1000)) {
    }
    EXPECT_TRUE(s.m_bResultsValid);
    EXPECT_TRUE(s.m_bIdle);
    EXPECT_FALSE(s.m_hStopEvent->IsSet());
    const Solved ref = Reference(s, 1);
    EXPECT_EQ(log.Appends().back(), OkLine(2, ref.nIter, ref.nApprox));
}

TEST_F(RunTest, ZeroTotalPointFailsWithMinusOneAndTheNextIsSolved) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}, {0.001, 0.001}});
    CRecordingLog log;
    RunToEnd(s, &log); // leaves results in both rows
    ASSERT_NE(s.m_pConc[1], 0.0);

    s.m_pPlan[1] = 0; // L total 0 at point 1; no species holds L negatively
    const Solved ref = Reference(s, 1);
    RunToEnd(s, &log);
    const std::vector<std::string> lines = log.Appends();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], W("Точка №1 — Ошибка!  Параметр ошибки: -1\r\n"));
    EXPECT_EQ(lines.back(), OkLine(2, ref.nIter, ref.nApprox));
    EXPECT_TRUE(s.m_bResultsValid);
    EXPECT_EQ(s.m_nRunFailedPoints, 1);
    // The rejected point shows no concentrations of the earlier calculation.
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(s.m_pConc[j], 0.0) << j;
    EXPECT_GT(s.m_pConc[4 + 1], 0.0);
}

// In activity mode a point whose calls keep failing is never reported as
// solved, however its ionic strength behaves.
TEST_F(RunTest, FailedPointInActivityModeIsNotReportedSolved) {
    for (const double dExtra : {0.0, 0.1}) {
        CSystem s;
        BuildHL(s, {{0.001, 0}, {0.001, 0.001}});
        s.m_nFlags |= SF_ACTIVITY;
        s.m_dExtraIonicStrength = dExtra;
        CRecordingLog log;
        RunToEnd(s, &log);
        const std::vector<std::string> lines = log.Appends();
        ASSERT_GE(lines.size(), 4u) << dExtra;
        EXPECT_EQ(lines[2], W("Точка №1 — Ошибка!  Параметр ошибки: -1\r\n")) << dExtra;
        for (size_t i = 2; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].find(W("Точка №1 — Ok")), std::string::npos) << dExtra;
        EXPECT_EQ(lines.back().rfind(W("Точка №2 — Ok")), 0u) << dExtra;
        EXPECT_EQ(s.m_nRunFailedPoints, 1) << dExtra;
        EXPECT_TRUE(s.m_bResultsValid);
    }
}

TEST_F(RunTest, ActivityWithoutChargesMakesOneCallPerPoint) {
    CSystem s;
    Build(s, 2,
          {{"A", 0, 0, {1, 0}}, {"B", 0, 0, {0, 1}}, {"AB", 3, 0, {1, 1}}, {"AB_2", 5, 0, {1, 2}}},
          {{0.01, 0.02}, {0.02, 0.01}});
    s.m_nFlags |= SF_ACTIVITY;
    CRecordingLog log;
    RunToEnd(s, &log);
    const std::vector<std::string> lines = log.Appends();
    ASSERT_EQ(lines.size(), 4u);
    for (int p = 0; p < 2; ++p) {
        const double aGamma[2] = {1.0, 1.0};
        const Solved ref = Reference(s, p, aGamma);
        EXPECT_EQ(lines[2 + p], OkLine(p + 1, ref.nIter, ref.nApprox));
    }
    EXPECT_TRUE(s.m_bResultsValid);
}

// prev I starts at 0, so the first cycle's quotient is 1: with a cycle limit
// of 1 every charged point ends unsettled even with a criterion of 0.99, and
// with a limit of 2 it settles.
TEST_F(RunTest, FirstActivityCycleNeverMeetsTheCriterion) {
    struct Case {
        int nLimit;
        bool bSettled;
    } cases[] = {{1, false}, {2, true}, {0, false}, {-3, false}};
    for (const Case& c : cases) {
        CSystem s;
        BuildDiprotic(s, {{0.01, 0.005}, {0.004, 0.005}});
        s.m_nFlags |= SF_ACTIVITY;
        s.m_dIonicStrengthEps = 0.99;
        s.m_nMaxIonicCycles = c.nLimit;
        CRecordingLog log;
        RunToEnd(s, &log);
        const std::vector<std::string> lines = log.Appends();
        ASSERT_EQ(lines.size(), 4u) << c.nLimit;
        for (int p = 0; p < 2; ++p) {
            const std::string& line = lines[2 + p];
            const bool bOk = line.find(W(" — Ok ")) != std::string::npos;
            EXPECT_EQ(bOk, c.bSettled) << c.nLimit << ": " << platform::Cp1251ToUtf8(line);
            if (!c.bSettled) {
                EXPECT_NE(line.find(W("Ионная сила не установилась")), std::string::npos);
            }
        }
        EXPECT_EQ(s.m_nRunUnsettledPoints, c.bSettled ? 0 : 2) << c.nLimit;
        EXPECT_TRUE(s.m_bResultsValid) << c.nLimit;
    }
}

TEST_F(RunTest, ActivityIterationsAreSummedAndGammaFollowsTheIonicStrength) {
    CSystem s;
    BuildDiprotic(s, {{0.01, 0.005}});
    s.m_nFlags |= SF_ACTIVITY;
    s.m_dExtraIonicStrength = 0.05;
    s.m_dIonicStrengthEps = 1e-12;
    CRecordingLog log;
    RunToEnd(s, &log);

    // Replay the cycle by hand with direct solver calls.
    double aGamma[2] = {1.0, 1.0};
    double dPrevI = 0;
    int nTotal = 0;
    Solved r;
    for (int nCycle = 0; nCycle < 50; ++nCycle) {
        r = Reference(s, 0, aGamma);
        nTotal += r.nIter;
        const double dI = IonicStrength(r.aConc.data(), s.m_pCharges, 5, 0.05);
        if (std::fabs(dI - dPrevI) / dI <= 1e-12)
            break;
        aGamma[0] =
            std::exp(-0.505 * 2.302585092994 * (std::sqrt(dI) / (1 + std::sqrt(dI)) - 0.2 * dI));
        dPrevI = dI;
    }
    EXPECT_EQ(log.Appends().back(), OkLine(1, nTotal, r.nApprox));
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(s.m_pConc[j], r.aConc[j]) << j;
}

TEST_F(RunTest, StopFromAnotherThreadZeroesTheResults) {
    CSystem s;
    std::vector<std::vector<double>> plan;
    for (int p = 0; p < 200000; ++p)
        plan.push_back({0.01 - 1e-7 * p, 0.005});
    BuildDiprotic(s, plan);
    CGateLog log(s, 12); // date, system, ten points, then held until the stop
    platform::CMessageRecorder messages;
    ASSERT_TRUE(s.StartRun(&log));
    while (log.Count() < 11)
        std::this_thread::yield();
    std::thread stopper([&s] { s.StopRun(); });
    stopper.join();

    ASSERT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(messages.m_entries[0].strText, W("Рассчет остановлен!"));
    EXPECT_EQ(messages.m_entries[0].nIcon, platform::MSG_ICON_NONE); // a plain box with OK
    EXPECT_EQ(messages.m_entries[0].nButtons, platform::MSG_OK);
    EXPECT_TRUE(s.m_bIdle);
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_EQ(s.m_nRunLastCode, ZOLV_CANCELLED);
    const std::vector<std::string> lines = log.Appends();
    const int nSolved = static_cast<int>(lines.size()) - 3; // date, system, stopped
    ASSERT_GT(nSolved, 0);
    EXPECT_EQ(lines.back(), W("Точка ") + std::to_string(nSolved + 1) +
                                W(".  Выполнение расчета было преостановлено пользователем!"));
    for (int i = 0; i < s.m_nPoints * s.m_nSpecies; ++i)
        ASSERT_EQ(s.m_pConc[i], 0.0) << i;
}

// A stop asked for right after the start must not be lost, however soon the
// worker gets going. The log holds the worker at its header until the stop
// has been asked for, so that three quick points cannot all be solved first.
TEST_F(RunTest, StopRightAfterStartStopsAtTheFirstPoint) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
    CGateLog log(s);
    platform::CMessageRecorder messages;
    ASSERT_TRUE(s.StartRun(&log));
    s.StopRun();
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_EQ(log.Appends().back(),
              W("Точка 1.  Выполнение расчета было преостановлено пользователем!"));
    EXPECT_EQ(messages.m_entries.size(), 1u);
}

// A run's outcome belongs to its system: a later run of another system
// leaves the stopped one's code and stopped line as they were.
TEST_F(RunTest, AStoppedRunKeepsItsOutcomeWhileAnotherSystemRuns) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
    CGateLog log(s);
    platform::CMessageRecorder messages;
    ASSERT_TRUE(s.StartRun(&log));
    s.StopRun();
    const std::string strStopped =
        W("Точка 1.  Выполнение расчета было преостановлено пользователем!");
    ASSERT_EQ(s.m_strRunStopLine, strStopped);

    CSystem other;
    BuildHL(other, {{0.001, 0.001}, {0.002, 0.001}});
    CRecordingLog otherLog;
    RunToEnd(other, &otherLog);
    EXPECT_EQ(other.m_nRunLastCode, 0);
    EXPECT_TRUE(other.m_strRunStopLine.empty());
    EXPECT_EQ(s.m_nRunLastCode, ZOLV_CANCELLED);
    EXPECT_EQ(s.m_strRunStopLine, strStopped);
    for (const std::string& strLine : otherLog.Appends())
        EXPECT_NE(strLine, strStopped);
}

TEST_F(RunTest, AbortRunStopsQuietly) {
    CSystem s;
    std::vector<std::vector<double>> plan(100000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    platform::CMessageRecorder messages;
    CGateLog log(s);
    ASSERT_TRUE(s.StartRun(&log));
    EXPECT_TRUE(s.AbortRun());
    EXPECT_TRUE(messages.m_entries.empty());
    EXPECT_TRUE(s.m_bIdle);
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_FALSE(s.AbortRun()); // nothing running any more
}

TEST_F(RunTest, BufferModeGivesTheComponentBackAtEveryPoint) {
    CSystem s;
    BuildHL(s, {{0, 0.001}, {0, 0.001}, {0, 0.001}});
    s.m_nFlags |= SF_BUFFER;
    s.m_nBufferComponent = 0;
    const double aPX[3] = {2, 5, 11.5};
    for (int p = 0; p < 3; ++p)
        s.m_pPX[p] = aPX[p];
    CRecordingLog log;
    RunToEnd(s, &log);
    EXPECT_TRUE(s.m_bResultsValid);
    EXPECT_EQ(log.Count(), 5u);
    for (int p = 0; p < 3; ++p) {
        const double* c = s.m_pConc + p * 4;
        EXPECT_EQ(c[0], std::exp(-2.302585092994 * aPX[p])) << p;
        EXPECT_NEAR(c[1] + c[3], 0.001, 1e-7) << p; // L balance, to the solver's residual
        EXPECT_NEAR(c[3] / (c[0] * c[1]), 1e5, 1e5 * 1e-6) << p; // HL
        EXPECT_NEAR(c[2] * c[0], 1e-14, 1e-14 * 1e-6) << p;      // OH^-
    }
}

TEST_F(RunTest, BufferWithActivityAndPXAsActivityKeepsTheConstants) {
    for (const bool bPXActivity : {true, false}) {
        CSystem s;
        BuildHL(s, {{0, 0.02}, {0, 0.02}});
        s.m_nFlags |= SF_BUFFER | SF_ACTIVITY | (bPXActivity ? SF_PX_ACTIVITY : 0);
        s.m_dExtraIonicStrength = 0.1;
        s.m_dIonicStrengthEps = 1e-13;
        s.m_pPX[0] = 4;
        s.m_pPX[1] = 5.5;
        CRecordingLog log;
        RunToEnd(s, &log);
        ASSERT_TRUE(s.m_bResultsValid);
        EXPECT_EQ(s.m_nRunUnsettledPoints, 0);
        for (int p = 0; p < 2; ++p) {
            const double* c = s.m_pConc + p * 4;
            const double g = DaviesGamma1(IonicStrength(c, s.m_pCharges, 4, 0.1));
            // pX fixes the activity, or the concentration, of H^+.
            const double dH =
                bPXActivity ? std::pow(10.0, -s.m_pPX[p]) / g : std::pow(10.0, -s.m_pPX[p]);
            EXPECT_NEAR(c[0] / dH, 1.0, 1e-9) << bPXActivity << " " << p;
            // HL is uncharged: K = a(HL) / (a(H) a(L)).
            EXPECT_NEAR(c[3] / (g * c[0] * g * c[1]) / 1e5, 1.0, 1e-6) << bPXActivity << " " << p;
            EXPECT_NEAR(c[1] + c[3], 0.02, 1e-7);
        }
    }
}

TEST_F(RunTest, BufferModeOnOneComponentNeverStarts) {
    CSystem s; // the new system: one component
    s.m_nFlags |= SF_BUFFER;
    const Snapshot before = Take(s);
    platform::CMessageRecorder messages;
    EXPECT_FALSE(s.StartRun(nullptr));
    ASSERT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(messages.m_entries[0].strText,
              W("Расчет в буферном режиме невозможен: в системе только один компонент."));
    EXPECT_TRUE(s.m_bIdle);
    EXPECT_TRUE(s.m_hDoneEvent->IsSet());
    EXPECT_TRUE(before == Take(s));

    CSystem t;
    BuildHL(t, {{0, 0.001}});
    t.m_nFlags |= SF_BUFFER;
    t.m_nBufferComponent = 2; // names a species, not a component
    EXPECT_FALSE(t.StartRun(nullptr));
    EXPECT_EQ(messages.m_entries.back().strText, W("Расчет в буферном режиме невозможен: буферная "
                                                   "частица не является компонентом системы."));
}

TEST_F(RunTest, RunLeavesTheSystemAsItWas) {
    struct Case {
        const char* pszName;
        uint32_t nFlags;
        int nBuffer;
        bool bStop;
    } cases[] = {
        {"normal", 0, 0, false},
        {"activity", SF_ACTIVITY, 0, false},
        {"buffer H", SF_BUFFER, 0, false},
        {"buffer B", SF_BUFFER, 1, false},
        {"buffer activity", SF_BUFFER | SF_ACTIVITY, 0, false},
        {"buffer activity pX", SF_BUFFER | SF_ACTIVITY | SF_PX_ACTIVITY, 1, false},
        {"buffer stopped", SF_BUFFER, 0, true},
    };
    for (const Case& c : cases) {
        CSystem s;
        std::vector<std::vector<double>> plan;
        for (int p = 0; p < (c.bStop ? 100000 : 7); ++p)
            plan.push_back({0.01 - 0.002 * (p % 7), 0.005});
        BuildDiprotic(s, plan);
        s.m_nFlags = c.nFlags;
        s.m_nBufferComponent = c.nBuffer;
        for (int p = 0; p < s.m_nPoints; ++p)
            s.m_pPX[p] = c.nBuffer == 0 ? 2 + p % 7 : 3;
        const Snapshot before = Take(s);
        CGateLog log(s, c.bStop ? 6 : SIZE_MAX); // a stopped run is held after 3 points
        platform::CMessageRecorder messages;
        ASSERT_TRUE(s.StartRun(&log)) << c.pszName;
        if (c.bStop) {
            while (log.Count() < 5)
                std::this_thread::yield();
            s.StopRun();
        } else {
            while (!s.PollRunDone(1000)) {
            }
        }
        EXPECT_TRUE(before == Take(s)) << c.pszName;
        EXPECT_EQ(s.m_bResultsValid, !c.bStop) << c.pszName;
    }
}

TEST_F(RunTest, StartIsRefusedWhileARunIsGoing) {
    CSystem s;
    std::vector<std::vector<double>> plan(100000, {0.01, 0.005});
    BuildDiprotic(s, plan);
    platform::CMessageRecorder messages;
    CGateLog log(s);
    ASSERT_TRUE(s.StartRun(&log));
    EXPECT_FALSE(s.StartRun(nullptr));
    ASSERT_FALSE(messages.m_entries.empty());
    EXPECT_EQ(messages.m_entries.back().strText, W("Расчет уже выполняется."));
    // Nor may another system start while this one runs: the solver's
    // counters are shared by the whole process.
    CSystem other;
    BuildHL(other, {{0.001, 0.001}});
    EXPECT_FALSE(other.StartRun(nullptr));
    s.AbortRun();
    ASSERT_TRUE(other.StartRun(nullptr));
    while (!other.PollRunDone(1000)) {
    }
    EXPECT_TRUE(other.m_bResultsValid);
    // After the end a new run starts again.
    s.m_nPoints = 2;
    ASSERT_TRUE(s.StartRun(nullptr));
    while (!s.PollRunDone(1000)) {
    }
    EXPECT_TRUE(s.m_bResultsValid);
}

// A document closed or replaced during a run stops it first, quietly; the
// system (buffer mode included) keeps its shape throughout.
TEST_F(RunTest, ClosingOrReplacingTheDocumentStopsTheRun) {
    // Each run is held before its first line until the document stops it.
    class CGateFrame : public IDocFrame {
    public:
        explicit CGateFrame(const CSystem& s) : m_log(s) {}
        ILogSink* GetRunLog() override { return &m_log; }
        CGateLog m_log;
    };
    const auto start = [](CDoc& doc) {
        std::vector<std::vector<double>> plan(100000, {0, 0.005});
        BuildDiprotic(doc.m_system, plan);
        doc.m_system.m_nFlags = SF_BUFFER;
        ASSERT_TRUE(doc.StartCalculation());
        EXPECT_TRUE(doc.IsCalculating());
        EXPECT_NE(doc.m_nRunTimer, 0);
    };
    platform::CMessageRecorder messages;
    platform::CManualTimers timers;
    {
        std::unique_ptr<CGateFrame> pFrame; // outlives the document, whose end stops the run
        CDoc doc;
        pFrame = std::make_unique<CGateFrame>(doc.m_system);
        doc.SetFrame(pFrame.get());
        start(doc);
        const Snapshot before = [&] {
            CSystem s;
            std::vector<std::vector<double>> plan(100000, {0, 0.005});
            BuildDiprotic(s, plan);
            return Take(s);
        }();
        doc.StopRunningCalculation();
        EXPECT_TRUE(doc.m_system.m_bIdle);
        EXPECT_FALSE(doc.m_system.m_bResultsValid);
        EXPECT_TRUE(before == Take(doc.m_system));
        EXPECT_EQ(doc.m_nRunTimer, 0); // the completion timer is gone with the run
        EXPECT_EQ(timers.Count(), 0u);
        start(doc);
        doc.OnNewDocument();
        EXPECT_EQ(doc.m_system.m_nComponents, 1);
        EXPECT_EQ(doc.m_system.m_nSpecies, 2);
        start(doc);
    } // destroyed while running
    EXPECT_EQ(timers.Count(), 0u); // no tick can reach the destroyed document
    timers.Fire();
    EXPECT_EQ(timers.FirePending(), 0u);
    EXPECT_TRUE(messages.m_entries.empty()); // no "stopped" box for a close
}

// Log lines take their formats from the string table; a format that holds
// more than %d never reaches a varargs call.
TEST(RunLogFormat, OnlyDecimalConversionsTakeArguments) {
    const struct {
        const char* pszFormat;
        std::initializer_list<int> args;
        const char* pszLine;
    } cases[] = {
        {"Точка №%d — Ok: %d, %d", {3, 57, 1}, "Точка №3 — Ok: 57, 1"},
        {"%d%%", {-1000}, "-1000%"},
        {"%s и %d", {5}, "%s и 5"},
        {"%g %x %5d", {1, 2}, "%g %x %5d"},
        {"%d %d %d", {7}, "7 %d %d"},
        {"конец %", {1}, "конец %"},
        {"", {1}, ""},
    };
    std::string str = "left over";
    for (const auto& c : cases) {
        FormatInts(str, W(c.pszFormat), c.args);
        EXPECT_EQ(str, W(c.pszLine)) << c.pszFormat;
    }
}

TEST(RunClock, DateLineIsTheLocalTimeOfTheStart) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}});
    CRecordingLog log;
    ASSERT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(1000)) {
    }
    const std::string strDate = log.Appends().at(0);
    EXPECT_TRUE(std::regex_match(
        strDate, std::regex(R"([0-3]\d/[01]\d/\d{4}   [0-2]\d:[0-5]\d:[0-6]\d\r\n)")))
        << strDate;
}

// "Стоп" on an idle system tells the user and appends nothing.
TEST_F(RunTest, StopWhenIdleOnlyTellsTheUser) {
    CSystem s;
    BuildHL(s, {{0.001, 0.001}});
    CRecordingLog log;
    RunToEnd(s, &log);
    const size_t nLines = log.Count();
    platform::CMessageRecorder messages;
    s.StopRun();
    EXPECT_EQ(messages.m_entries.size(), 1u);
    EXPECT_EQ(log.Count(), nLines);
    EXPECT_TRUE(s.m_bResultsValid);
}

} // namespace
