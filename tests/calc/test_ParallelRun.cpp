// A run spread over several workers gives the bytes of the one-worker run:
// log, report, thermodynamic tables, counters, results and the generator of
// the solver's fourth start.
#include "RunFixtures.h"

#include "calc/RunState.h"
#include "calc/RunWorkers.h"
#include "calc/Thermo.h"
#include "model/Report.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"
#include "samples/SampleSystems.h"
#include "solver/Solve.h"
#include "solver/zolv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <unistd.h>

using namespace calctest;

namespace {

// Everything a user or a caller can see of a finished run.
struct SRunPrint {
    std::vector<std::string> aAppends;
    std::string strReport;
    std::string strThermo;
    std::vector<unsigned char> aConcBytes;
    std::vector<double> aSolidAmounts, aSolidSI;
    std::vector<unsigned char> aSolidsPresent;
    int nSolved = 0, nFailed = 0, nUnsettled = 0, nLastCode = 0;
    bool bValid = false;
    std::uint32_t nRandAfter = 0;
    Snapshot shape;
};

class ParallelRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pfnOld = SetRunClock(FixedRunClock);
        m_nRandSaved = zolv::g_nRandNext;
    }
    void TearDown() override {
        SetRunClock(m_pfnOld);
        SetRunWorkers(0);
        zolv::g_nRandNext = m_nRandSaved;
    }

    // Runs s with nWorkers from the generator state nRand, to the end.
    static SRunPrint Run(CSystem& s, int nWorkers, std::uint32_t nRand = 1) {
        SetRunWorkers(nWorkers);
        zolv::g_nRandNext = nRand;
        CRecordingLog log;
        SRunPrint r;
        EXPECT_TRUE(s.StartRun(&log));
        while (!s.PollRunDone(1000)) {
        }
        r.aAppends = log.Appends();
        r.strReport = FormatReport(s);
        if ((s.m_nFlags & SF_ACTIVITY) != 0) {
            CThermoTables tables;
            ComputeThermoTables(s, tables);
            for (int q = 0; q < THERMO_QUANTITIES; ++q) {
                std::string str;
                FormatThermoText(s, tables, q, 0, false, 0, str);
                r.strThermo += str;
            }
        }
        const size_t nBytes = sizeof(double) * static_cast<size_t>(s.m_nPoints) * s.m_nSpecies;
        r.aConcBytes.resize(nBytes);
        if (nBytes > 0)
            std::memcpy(r.aConcBytes.data(), s.m_pConc, nBytes);
        r.aSolidAmounts = s.m_Solids.m_aAmount;
        r.aSolidSI = s.m_Solids.m_aSI;
        r.aSolidsPresent = s.m_Solids.m_aPresent;
        r.nSolved = s.m_nRunSolvedPoints;
        r.nFailed = s.m_nRunFailedPoints;
        r.nUnsettled = s.m_nRunUnsettledPoints;
        r.nLastCode = s.m_nRunLastCode;
        r.bValid = s.m_bResultsValid;
        r.nRandAfter = zolv::g_nRandNext;
        r.shape = Take(s);
        return r;
    }

    // One worker, then each count in aWorkers: every print the same.
    static void ExpectSameAsOneWorker(CSystem& s, std::initializer_list<int> aWorkers,
                                      const std::string& strWhat, std::uint32_t nRand = 1) {
        const SRunPrint one = Run(s, 1, nRand);
        for (const int n : aWorkers) {
            const SRunPrint many = Run(s, n, nRand);
            EXPECT_EQ(many.aAppends, one.aAppends) << strWhat << ", " << n << " workers";
            EXPECT_EQ(many.strReport, one.strReport) << strWhat << ", " << n << " workers";
            EXPECT_EQ(many.strThermo, one.strThermo) << strWhat << ", " << n << " workers";
            EXPECT_TRUE(many.aConcBytes == one.aConcBytes) << strWhat << ", " << n << " workers";
            EXPECT_TRUE(many.aSolidAmounts == one.aSolidAmounts) << strWhat << ", " << n;
            EXPECT_TRUE(many.aSolidSI == one.aSolidSI) << strWhat << ", " << n;
            EXPECT_TRUE(many.aSolidsPresent == one.aSolidsPresent) << strWhat << ", " << n;
            EXPECT_EQ(many.nSolved, one.nSolved) << strWhat << ", " << n;
            EXPECT_EQ(many.nFailed, one.nFailed) << strWhat << ", " << n;
            EXPECT_EQ(many.nUnsettled, one.nUnsettled) << strWhat << ", " << n;
            EXPECT_EQ(many.nLastCode, one.nLastCode) << strWhat << ", " << n;
            EXPECT_EQ(many.bValid, one.bValid) << strWhat << ", " << n;
            EXPECT_EQ(many.nRandAfter, one.nRandAfter) << strWhat << ", " << n;
            EXPECT_TRUE(many.shape == one.shape) << strWhat << ", " << n;
        }
    }

    PFN_RUNCLOCK m_pfnOld = nullptr;
    std::uint32_t m_nRandSaved = 0;
};

TEST_F(ParallelRunTest, EverySampleGivesTheOneWorkerBytes) {
    for (const SampleDef& sample : g_aSamples) {
        CSystem s;
        sample.pfnBuild(s);
        ExpectSameAsOneWorker(s, {2, 3, 8, 64}, sample.pszFile);
    }
}

// Random systems with charges, failing points among the solved ones, in each
// mode of the run.
void BuildRandom(CSystem& s, std::mt19937& rng, unsigned nFlags) {
    std::uniform_int_distribution<int> comps(2, 5), extra(1, 12), points(5, 40), coef(0, 2),
        charge(-2, 2);
    std::uniform_real_distribution<double> lgK(-8, 14), lgTotal(-5, -1), pX(2, 12);
    const int nc = comps(rng), ns = nc + extra(rng), np = points(rng);
    std::vector<SpeciesDef> species;
    std::vector<std::string> names;
    for (int j = 0; j < ns; ++j)
        names.push_back("S" + std::to_string(j));
    for (int j = 0; j < ns; ++j) {
        SpeciesDef d{names[j].c_str(), 0, static_cast<double>(charge(rng)),
                     std::vector<double>(nc, 0.0)};
        if (j < nc) {
            d.aRow[j] = 1;
        } else {
            d.dLgK = lgK(rng);
            for (int c = 0; c < nc; ++c)
                d.aRow[c] = coef(rng);
            d.aRow[j % nc] += 1; // never an empty row
        }
        species.push_back(d);
    }
    std::vector<std::vector<double>> plan(np, std::vector<double>(nc));
    for (auto& row : plan)
        for (double& x : row)
            x = std::pow(10.0, lgTotal(rng));
    plan[np / 2][0] = 0; // a point the solver rejects, in the middle
    Build(s, nc, species, plan);
    for (int p = 0; p < np; ++p)
        s.m_pPX[p] = pX(rng);
    s.m_nFlags |= nFlags;
    s.m_nBufferComponent = nc - 1;
    s.m_nMaxIonicCycles = 20;
}

TEST_F(ParallelRunTest, RandomDocumentsOfEveryModeGiveTheOneWorkerBytes) {
    const struct {
        unsigned nFlags;
        const char* pszMode;
    } aModes[] = {
        {0, "normal"},
        {SF_BUFFER, "buffer"},
        {SF_ACTIVITY, "activity"},
        {SF_BUFFER | SF_ACTIVITY, "buffer with activity"},
        {SF_BUFFER | SF_ACTIVITY | SF_PX_ACTIVITY, "buffer with activity, pX as activity"},
    };
    std::mt19937 rng(20261218);
    for (const auto& mode : aModes) {
        for (int i = 0; i < 6; ++i) {
            CSystem s;
            BuildRandom(s, rng, mode.nFlags);
            ExpectSameAsOneWorker(s, {2, 5}, std::string(mode.pszMode) + " #" + std::to_string(i));
        }
    }
}

// {A, B; B' = B^-1, A_3B_2} at nanomolar totals: the first three starts use
// up their steps and the fourth, from drawn start values, is accepted, with
// concentrations that depend on the draws.
void BuildFourthStart(CSystem& s, const std::vector<bool>& aHard, unsigned nFlags) {
    std::vector<std::vector<double>> plan;
    for (size_t p = 0; p < aHard.size(); ++p) {
        const double f = 1 + 1e-6 * static_cast<double>(p);
        if (aHard[p])
            plan.push_back({9.3100751153951339e-08 * f, 1.2498445836196158e-08});
        else
            plan.push_back({1e-3 * f, 2e-3});
    }
    Build(s, 2,
          {{"A", 0, 1, {1, 0}},
           {"B", 0, -1, {0, 1}},
           {"B'", -9.6686422521710735, 1, {0, -1}},
           {"A_3B_2", 2.060761698971703, 1, {3, 2}}},
          plan);
    s.m_nFlags |= nFlags;
    s.m_nMaxIonicCycles = 5;
}

// The solver's input for point p of a normal-mode run of s.
zolv::SInput PointInput(const CSystem& s, int p) {
    static const double aWeights[2] = {1, 1};
    static const std::vector<int> aPhases(960, 0);
    zolv::SInput in;
    in.pTotal = s.m_pPlan + static_cast<size_t>(p) * s.m_nComponents;
    in.pMatrix = s.m_pMatrix;
    in.pLnK = s.m_pLnK;
    in.pWeight = aWeights;
    in.pPhase = aPhases.data();
    in.nComp = s.m_nComponents;
    in.nSpecies = in.nConst = s.m_nSpecies;
    return in;
}

TEST_F(ParallelRunTest, PointsReachingTheFourthStartDrawAsOneWorkerWould) {
    std::vector<bool> aHard(48, false);
    for (const int p : {3, 4, 17, 30, 31, 32, 47})
        aHard[static_cast<size_t>(p)] = true;

    // The document does what it is made for: a hard point draws, and what it
    // gives depends on the generator's state, so that a worker starting it
    // from the wrong state would be seen.
    {
        CSystem s;
        BuildFourthStart(s, aHard, 0);
        zolv::SInput in = PointInput(s, 3);
        std::vector<double> c1(4), c2(4);
        std::uint32_t r1 = 1, r2 = 12345;
        zolv::SCounters k1, k2;
        zolv::SolveReentrant(in, c1.data(), nullptr, &r1, &k1);
        ASSERT_EQ(k1.nDraws, 2) << "the point no longer reaches the fourth start";
        zolv::SolveReentrant(in, c2.data(), nullptr, &r2, &k2);
        ASSERT_NE(c1, c2) << "the fourth start no longer depends on the draws";
        in = PointInput(s, 5);
        zolv::SolveReentrant(in, c1.data(), nullptr, &r1, &k1);
        ASSERT_EQ(k1.nDraws, 0) << "an ordinary point draws";
    }
    for (const unsigned nFlags : {0u, unsigned(SF_ACTIVITY)}) {
        CSystem s;
        BuildFourthStart(s, aHard, nFlags);
        const std::string strMode = nFlags != 0 ? "activity" : "normal";
        ExpectSameAsOneWorker(s, {2, 4, 16}, strMode);
        // From another state of the generator, too.
        ExpectSameAsOneWorker(s, {3}, strMode + ", another state", 0x9e3779b9u);
        if (nFlags == 0) {
            // The run draws from the process's generator, point after point,
            // as these calls made in order do.
            const SRunPrint r = Run(s, 4, 1);
            std::uint32_t nRand = 1;
            int nDrawingPoints = 0;
            for (int p = 0; p < s.m_nPoints; ++p) {
                std::vector<double> conc(4, 0.0);
                zolv::SCounters k;
                zolv::SolveReentrant(PointInput(s, p), conc.data(), nullptr, &nRand, &k);
                nDrawingPoints += k.nDraws > 0;
                EXPECT_EQ(std::memcmp(conc.data(), r.aConcBytes.data() + sizeof(double) * 4 * p,
                                      sizeof(double) * 4),
                          0)
                    << "point " << p;
            }
            EXPECT_EQ(nDrawingPoints, 7);
            EXPECT_EQ(r.nRandAfter, nRand);
        }
    }
}

// A log that takes batches, in cp1251 or as a terminal shows it: what it
// gets, append by append.
class CBatchLog : public ILogSink {
public:
    explicit CBatchLog(LogForm nForm) : m_nForm(nForm) {}
    LogForm GetForm() const override { return m_nForm; }
    void ClearText() override { m_aAppends.clear(); }
    void AppendText(const std::string& strText) override { m_aAppends.push_back(strText); }
    const LogForm m_nForm;
    std::vector<std::string> m_aAppends;
};

// A log that takes batches gets exactly the lines a line-counting one gets,
// in its form, many points at a time and cut only at line ends; the rows the
// run hands to a report make the bytes of FormatReport. For any worker count,
// points solved again included.
TEST_F(ParallelRunTest, BatchedLogsAndTheRunsRowsGiveTheSameBytes) {
    const auto check = [](const std::string& strName, CSystem& s) {
        const SRunPrint one = Run(s, 1);
        const std::vector<unsigned char> aFailed = s.m_aRunPointFailed;
        std::string strLines;
        for (const std::string& str : one.aAppends)
            strLines += str;
        for (const LogForm nForm : {LOG_FORM_BATCHES, LOG_FORM_TERMINAL}) {
            std::string strExpected;
            if (nForm == LOG_FORM_TERMINAL)
                platform::AppendCp1251AsTerminal(strExpected, strLines);
            else
                strExpected = strLines;
            for (const int nWorkers : {1, 3, 8}) {
                SCOPED_TRACE(strName + ", form " + std::to_string(nForm) + ", " +
                             std::to_string(nWorkers) + " workers");
                SetRunWorkers(nWorkers);
                zolv::g_nRandNext = 1;
                CBatchLog log(nForm);
                CReportWhileRunning report(s);
                ASSERT_TRUE(s.StartRun(&log, 0, &report));
                while (!s.PollRunDone(1000)) {
                }
                std::string strText;
                for (const std::string& str : log.m_aAppends)
                    strText += str;
                EXPECT_EQ(strText, strExpected);
                EXPECT_EQ(report.Finish(), one.strReport);
                EXPECT_EQ(std::memcmp(s.m_pConc, one.aConcBytes.data(), one.aConcBytes.size()),
                          0);
                EXPECT_EQ(zolv::g_nRandNext, one.nRandAfter);
                EXPECT_EQ(s.m_nRunSolvedPoints, one.nSolved);
                EXPECT_EQ(s.m_nRunFailedPoints, one.nFailed);
                EXPECT_EQ(s.m_aRunPointFailed, aFailed);
                // Date and system line, then batches: each ends a line, and
                // each but the last holds 16 KiB or a batch's points.
                const int nBatch = ChooseLogBatch(s);
                ASSERT_GE(log.m_aAppends.size(), 3u);
                EXPECT_LE(log.m_aAppends.size(), 3 + static_cast<size_t>(s.m_nPoints / nBatch) +
                                                     strText.size() / 16384);
                for (size_t i = 2; i < log.m_aAppends.size(); ++i) {
                    const std::string& str = log.m_aAppends[i];
                    EXPECT_EQ(str.back(), '\n') << i;
                    if (i + 1 < log.m_aAppends.size()) {
                        EXPECT_TRUE(str.size() >= 16384 ||
                                    std::count(str.begin(), str.end(), '\n') >= nBatch)
                            << i;
                    }
                }
            }
        }
        // Without a log the chunks are taken whole as well.
        for (const int nWorkers : {1, 3, 8}) {
            SCOPED_TRACE(strName + ", no log, " + std::to_string(nWorkers) + " workers");
            SetRunWorkers(nWorkers);
            zolv::g_nRandNext = 1;
            CReportWhileRunning report(s);
            ASSERT_TRUE(s.StartRun(nullptr, 0, &report));
            while (!s.PollRunDone(1000)) {
            }
            EXPECT_EQ(report.Finish(), one.strReport);
            EXPECT_EQ(zolv::g_nRandNext, one.nRandAfter);
            EXPECT_EQ(s.m_nRunFailedPoints, one.nFailed);
            EXPECT_EQ(s.m_aRunPointFailed, aFailed);
        }
    };
    for (const SampleDef& sample : g_aSamples) {
        CSystem s;
        SpreadTitration(s, sample.pfnBuild, 1500);
        check(sample.pszFile, s);
    }
    std::mt19937 rng(20270102);
    for (const unsigned nFlags : {0u, unsigned(SF_BUFFER), unsigned(SF_ACTIVITY),
                                  unsigned(SF_BUFFER | SF_ACTIVITY)}) {
        CSystem s;
        BuildRandom(s, rng, nFlags);
        check("random " + std::to_string(nFlags), s);
    }
    std::vector<bool> aHard(300, false);
    for (const int p : {3, 4, 17, 130, 131, 299})
        aHard[static_cast<size_t>(p)] = true;
    for (const unsigned nFlags : {0u, unsigned(SF_ACTIVITY)}) {
        CSystem s;
        BuildFourthStart(s, aHard, nFlags);
        check("fourth start " + std::to_string(nFlags), s);
    }
}

TEST_F(ParallelRunTest, FailingPointInTheMiddleIsLoggedInItsPlace) {
    CSystem s;
    std::vector<std::vector<double>> plan(41, {0.01, 0.005});
    for (size_t p = 0; p < plan.size(); ++p)
        plan[p][0] = 0.01 - 1e-4 * static_cast<double>(p);
    // L with a zero total: nothing carries L negatively, so the solver
    // rejects the point before it iterates.
    plan[20] = {0.01, 0.0};
    BuildHL(s, plan);
    const SRunPrint r = Run(s, 6);
    ASSERT_EQ(r.aAppends.size(), 2u + 41u);
    for (int p = 0; p < 41; ++p) {
        const std::string& strLine = r.aAppends[static_cast<size_t>(p) + 2];
        const std::string strHead = W("Точка №") + std::to_string(p + 1) + W(" — ");
        EXPECT_EQ(strLine.compare(0, strHead.size(), strHead), 0) << strLine;
        if (p == 20)
            EXPECT_EQ(strLine, W("Точка №21 — Ошибка!  Параметр ошибки: -1\r\n"));
        else
            EXPECT_EQ(strLine.find(W("Ошибка")), std::string::npos) << p;
    }
    EXPECT_EQ(r.nFailed, 1);
    EXPECT_EQ(r.nSolved, 40);
    EXPECT_TRUE(r.bValid);
    ExpectSameAsOneWorker(s, {6}, "failing point");
}

// Stop while many workers solve a system at the program's limits: every
// worker ends within a solver call, long before the points would be done,
// and the run ends as a stopped one-worker run does.
TEST_F(ParallelRunTest, StopEndsEveryWorkerOfALargeRun) {
    CSystem s;
    BuildCombinatorial(s, 40, 960, 2000);
    const Snapshot before = Take(s);
    SetRunWorkers(8);
    CGateLog log(s, 3); // date, system, then held before point 1's line
    platform::CMessageRecorder messages;
    ASSERT_TRUE(s.StartRun(&log));
    while (!log.Held())
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    s.StopRun();
    const double dSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A point takes some milliseconds; the run would take seconds.
    EXPECT_LT(dSeconds, 1.5);
    EXPECT_TRUE(s.m_bIdle);
    EXPECT_FALSE(s.m_bResultsValid);
    EXPECT_FALSE(s.m_bRunCompleted);
    EXPECT_EQ(s.m_nRunLastCode, ZOLV_CANCELLED);
    EXPECT_EQ(s.m_nRunPointsDone.load(), 0);
    ASSERT_EQ(messages.m_entries.size(), 1u);
    const std::vector<std::string> lines = log.Appends();
    ASSERT_GE(lines.size(), 3u);
    const int nLogged = static_cast<int>(lines.size()) - 3;
    for (int p = 0; p < nLogged; ++p)
        EXPECT_EQ(
            lines[static_cast<size_t>(p) + 2].rfind(W("Точка №") + std::to_string(p + 1) + " ", 0),
            0u);
    EXPECT_EQ(lines.back(), W("Точка ") + std::to_string(nLogged + 1) +
                                W(".  Выполнение расчета было преостановлено пользователем!"));
    for (size_t i = 0; i < static_cast<size_t>(s.m_nPoints) * s.m_nSpecies; ++i)
        ASSERT_EQ(s.m_pConc[i], 0.0) << i;
    EXPECT_TRUE(Take(s) == before);
}

TEST_F(ParallelRunTest, WorkerCountFollowsTheRequestAndTheSize) {
    const int nCores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    CSystem small; // 1000 points of 2 × 4: about a millisecond and a half of work
    BuildHL(small, std::vector<std::vector<double>>(1000, {0.001, 0.001}));
    EXPECT_EQ(ChooseRunWorkers(small, 1), 1);
    EXPECT_EQ(ChooseRunWorkers(small, 6), 6) << "a count asked for is taken";
    EXPECT_EQ(ChooseRunWorkers(small, 0), 1) << "a small run starts no thread";
    CSystem titration; // 10 000 points of 2 × 4
    BuildHL(titration, std::vector<std::vector<double>>(10000, {0.001, 0.001}));
    EXPECT_EQ(ChooseRunWorkers(titration, 0), std::min(nCores, 8));
    CSystem few;
    BuildHL(few, {{0.001, 0.001}, {0.002, 0.001}, {0.003, 0.001}});
    EXPECT_EQ(ChooseRunWorkers(few, 16), 3) << "never more workers than points";
    EXPECT_EQ(ChooseRunWorkers(few, 0), 1);
    CSystem large;
    BuildCombinatorial(large, 20, 300, 1000);
    EXPECT_EQ(ChooseRunWorkers(large, 0), nCores);
    CSystem one;
    BuildCombinatorial(one, 40, 960, 1);
    EXPECT_EQ(ChooseRunWorkers(one, 0), 1);
    EXPECT_EQ(ChooseRunWorkers(one, 8), 1);

    // Chunks: small points go in bunches, large ones one at a time, and
    // every worker gets several.
    EXPECT_EQ(ChooseRunChunk(large, nCores), 1);
    const int nChunk = ChooseRunChunk(titration, 8);
    EXPECT_GT(nChunk, 50);
    EXPECT_LE(nChunk * 8 * 4, 10000);

    // The window of chunks solved ahead: every worker has one to go on
    // with, and their texts stay some megabytes however many workers there
    // are (a point of 2 × 4 writes some 180 bytes, of 40 × 960 some 12 KB).
    CSystem limits;
    BuildCombinatorial(limits, 40, 960, 1000);
    for (const int nWorkers : {1, 8, 15, 64, kRunWorkersMax}) {
        for (CSystem* pSystem : {&titration, &limits}) {
            const int nChunkNow = ChooseRunChunk(*pSystem, nWorkers);
            const int nWindow = ChooseRunWindow(*pSystem, nWorkers, nChunkNow);
            EXPECT_GT(nWindow, nWorkers) << nWorkers;
            EXPECT_GE(nWindow, 16);
            const double dBytes = nWindow * static_cast<double>(nChunkNow) *
                                  (128.0 + 13.0 * pSystem->m_nSpecies);
            EXPECT_LE(dBytes, std::max(32.0 * 1024 * 1024, (nWorkers + 1.0) * nChunkNow *
                                                               (128.0 + 13.0 * pSystem->m_nSpecies)))
                << nWorkers;
        }
    }
    EXPECT_EQ(ChooseRunWindow(titration, 8, ChooseRunChunk(titration, 8)), 64)
        << "eight chunks a worker where that is little";
}

TEST(RunWorkersSetting, IsKeptInTheProgramsProfile) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tavo-workers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    platform::CRegistry reg(root);
    EXPECT_EQ(ReadRunWorkersSetting(reg), 0) << "missing: the machine's cores";
    for (const int n : {1, 6, 0, kRunWorkersMax}) {
        ASSERT_TRUE(WriteRunWorkersSetting(reg, n)) << n;
        EXPECT_EQ(ReadRunWorkersSetting(reg), n);
    }
    EXPECT_FALSE(WriteRunWorkersSetting(reg, -1));
    EXPECT_FALSE(WriteRunWorkersSetting(reg, kRunWorkersMax + 1));
    EXPECT_EQ(ReadRunWorkersSetting(reg), kRunWorkersMax) << "a refused count changes nothing";
    // A value out of range written by something else reads as the default.
    ASSERT_TRUE(
        reg.SetDword(platform::HIVE_CURRENT_USER, kRunWorkersKey, kRunWorkersValue, 100000));
    EXPECT_EQ(ReadRunWorkersSetting(reg), 0);
    std::filesystem::remove_all(root);
}

TEST(RunWorkersSetting, CountOfTheProcessIsClamped) {
    SetRunWorkers(-3);
    EXPECT_EQ(GetRunWorkers(), 0);
    SetRunWorkers(kRunWorkersMax + 10);
    EXPECT_EQ(GetRunWorkers(), kRunWorkersMax);
    SetRunWorkers(0);
    EXPECT_EQ(GetRunWorkers(), 0);
}

} // namespace
