#include "CliRunner.h"

#include "model/Report.h"
#include "model/System.h"
#include "platform/LogSink.h"
#include "platform/CodePage.h"
#include "samples/SampleSystems.h"
#include "samples/SampleWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <cmath>
#include <thread>

using namespace clitest;

namespace {

// Needed for text sought in a report in its default encoding; help, log and error texts are
// compared as UTF-8 without it.
std::string W(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

bool Contains(const std::string& str, const std::string& strPart) {
    return str.find(strPart) != std::string::npos;
}

// The acetic acid titration spread over nPoints points, into s and strPath.
testing::AssertionResult WriteLongTitration(const std::string& strPath, int nPoints, CSystem& s) {
    SpreadTitration(s, BuildAceticAcidTitration, nPoints);
    std::string strReason;
    if (!WriteSampleDocument(strPath, s, strReason))
        return testing::AssertionFailure() << strReason;
    return testing::AssertionSuccess();
}

// Rows of the equilibrium-composition table at the end of a report.
std::vector<std::vector<double>> ConcRows(const std::string& strReport) {
    std::vector<std::vector<double>> rows;
    // If the heading is not found the result is empty, so a caller's check of the row count fails
    // before any row is indexed.
    const std::string strHead = W("Матрица равновесного состава, моль/л\r\n");
    size_t n = strReport.find(strHead);
    if (n == std::string::npos)
        return rows;
    n += strHead.size();
    while (n < strReport.size()) {
        // The table is the last thing in the report, so every further line is a row; a tail
        // without a line end is dropped.
        const size_t nEnd = strReport.find("\r\n", n);
        if (nEnd == std::string::npos)
            break;
        std::vector<double> row;
        std::istringstream line(strReport.substr(n, nEnd - n));
        // A tab at the end of a line adds no empty cell, so the row has as many numbers as there
        // are species. A cell that is not a number would read as 0.
        std::string cell;
        while (std::getline(line, cell, '\t'))
            row.push_back(std::strtod(cell.c_str(), nullptr));
        rows.push_back(row);
        n = nEnd + 2;
    }
    return rows;
}

TEST(CliHelp, EveryCommandHasRussianHelpWithExamples) {
    const Result top = RunCli({"--help"});
    EXPECT_EQ(top.nExit, 0);
    for (const char* psz : {"report", "thermo", "convert", "export", "Использование"})
        EXPECT_TRUE(Contains(top.strOut, psz)) << psz;
    for (const char* pszCommand : {"report", "thermo", "convert", "export"}) {
        const Result r = RunCli({pszCommand, "--help"});
        EXPECT_EQ(r.nExit, 0) << pszCommand;
        EXPECT_TRUE(Contains(r.strOut, "Использование: tavo-cli " + std::string(pszCommand)))
            << pszCommand;
        EXPECT_TRUE(Contains(r.strOut, "Пример")) << pszCommand;
    }
}

TEST(CliErrors, UnusableInputExitsWithTwoAndSaysWhy) {
    CTempDir dir;
    const std::string strGarbage = dir.File("garbage.tavo");
    { std::ofstream(strGarbage, std::ios::binary) << "not a document at all"; }
    // Built from the folder path and not with File(), because nothing is created here that would
    // need removing.
    const std::string strMissing = dir.Path() + "/missing.tavo";
    const std::string strAcetic = Sample("acetic-acid-titration.tavo");
    // Each row is one unusable call and a piece of text the message must contain, mostly the
    // offending argument itself. The limits are tried from just outside: point 22 of a document
    // with 21 points, and 0 and 257 threads where 1 to 256 are allowed. The acetic acid sample is
    // refused by thermo because it does not use activity coefficients.
    struct Case {
        std::vector<std::string> args;
        std::string strInMessage; // UTF-8
    } cases[] = {
        {{}, "Использование"},
        {{"frobnicate"}, "frobnicate"},
        {{"report", strMissing}, strMissing},
        {{"report", strGarbage}, strGarbage},
        {{"report", strAcetic, "--bogus"}, "--bogus"},
        {{"report", strAcetic, "-o"}, "-o"},
        {{"report", strAcetic, "--encoding", "koi8-r"}, "koi8-r"},
        {{"report"}, "файл"},
        {{"thermo", strAcetic}, "коэффициентов активности"},
        {{"thermo", Sample("edta-ca-mg-activity.tavo"), "--format", "%s"}, "%s"},
        {{"thermo", Sample("edta-ca-mg-activity.tavo"), "--quantity", "pH"}, "pH"},
        {{"thermo", Sample("edta-ca-mg-activity.tavo"), "--point", "22"}, "22"},
        {{"thermo", Sample("edta-ca-mg-activity.tavo"), "--point", "abc"}, "abc"},
        {{"convert", strAcetic}, "-o"},
        {{"convert", strGarbage, "-o", dir.Path() + "/out.tavo"}, strGarbage},
        {{"report", strAcetic, "-o", dir.Path() + "/no/such/folder/r.txt"}, "no/such/folder"},
        {{"report", strAcetic, "--threads", "0"}, "«0»"},
        {{"report", strAcetic, "--threads", "257"}, "«257»"},
        {{"report", strAcetic, "--threads=4x"}, "«4x»"},
        {{"thermo", Sample("edta-ca-mg-activity.tavo"), "--threads", "-2"}, "«-2»"},
        {{"report", strAcetic, "--threads"}, "--threads"},
    };
    for (const Case& c : cases) {
        const Result r = RunCli(c.args);
        std::string strArgs;
        for (const std::string& a : c.args)
            strArgs += a + " ";
        EXPECT_EQ(r.nExit, 2) << strArgs;
        EXPECT_TRUE(Contains(r.strErr, c.strInMessage)) << strArgs << "\n" << r.strErr;
        // Standard output stays empty, so a program reading it through a pipe never takes an error
        // for a report.
        EXPECT_TRUE(r.strOut.empty()) << strArgs;
    }
}

// An output that is the input itself, by its name, another spelling of it or
// a link to it, is refused before anything is written; the document stays.
TEST(CliErrors, OutputThatIsTheInputIsRefused) {
    CTempDir dir;
    const std::string strDoc = dir.File("doc.tavo");
    const std::string strBytes = ReadAll(Sample("acetic-acid-titration.tavo"));
    { std::ofstream(strDoc, std::ios::binary) << strBytes; }
    const std::string strLink = dir.File("link.tavo");
    ASSERT_EQ(symlink(strDoc.c_str(), strLink.c_str()), 0);
    const std::string strHard = dir.File("hard.png");
    ASSERT_EQ(link(strDoc.c_str(), strHard.c_str()), 0);
    const std::string strOther = dir.Path() + "/./doc.tavo";
    const std::vector<std::vector<std::string>> cases = {
        {"report", strDoc, "-o", strDoc},
        {"report", strDoc, "--output=" + strOther},
        {"thermo", strDoc, "-o", strLink},
        {"convert", strLink, "-o", strDoc},
        {"plot", strDoc, "--kind", "fraction", "-o", strHard},
    };
    for (const auto& args : cases) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.nExit, 2) << args[0] << " " << args.back();
        EXPECT_TRUE(Contains(r.strErr, "входной файл")) << r.strErr;
        EXPECT_TRUE(Contains(r.strErr, args.back().substr(args.back().find('/')))) << r.strErr;
        EXPECT_EQ(ReadAll(strDoc), strBytes) << args[0];
    }
    // A new file beside it is no conflict.
    const std::string strReport = dir.File("report.txt");
    EXPECT_EQ(RunCli({"report", strDoc, "-o", strReport}).nExit, 0);
    EXPECT_FALSE(ReadAll(strReport).empty());
}

TEST(CliReport, AceticAcidTitrationAgreesWithTheChemistry) {
    const Result r = RunCli({"report", Sample("acetic-acid-titration.tavo")});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // Searching backwards from position 0 can match nowhere but at the start, so this tests how
    // the report begins.
    EXPECT_EQ(
        r.strOut.rfind(W("\r\nСистема: Титрование 0,1 М уксусной кислоты 0,1 М NaOH\r\n\r\n"), 0),
        0u);
    // Point 41 is the last one, so its line shows that the log reached the end of the run. The log
    // has bare line feeds, while the report uses carriage returns as well.
    EXPECT_TRUE(Contains(r.strErr, "Точка №41 — Ok Число итераций: "));
    EXPECT_FALSE(Contains(r.strErr, "\r"));
    const auto rows = ConcRows(r.strOut);
    // Column 0 is H^+, so its negated decimal logarithm is the pH. The rows are 2.5 ml apart: row
    // 10 is at 25 ml and row 20 at 50 ml.
    ASSERT_EQ(rows.size(), 41u);
    // 0.1 M acetic acid: pH 2.88; at 50 ml, 0.05 M acetate: pH 8.72.
    EXPECT_NEAR(-std::log10(rows[0][0]), 2.88, 0.005);
    EXPECT_NEAR(-std::log10(rows[20][0]), 8.72, 0.01);
    // Half-way (25 ml) the buffer sits at pH = pKa.
    EXPECT_NEAR(-std::log10(rows[10][0]), 4.76, 0.01);
    // The equivalence point (0.1 M · 50 ml / 0.1 M = 50 ml, row 20) is where the
    // curve is steepest: the two largest pH steps are the two on either side of it.
    std::vector<std::pair<double, size_t>> steps;
    // The logarithm of the ratio of neighbouring H^+ concentrations is the rise in pH from row p
    // to row p + 1. Steps 19 and 20 are therefore the two that touch row 20.
    for (size_t p = 0; p + 1 < rows.size(); ++p)
        steps.emplace_back(std::log10(rows[p][0] / rows[p + 1][0]), p);
    // Sorting through reverse iterators puts the largest step first. Which of the two leads is
    // left open, hence the minimum and maximum below.
    std::sort(steps.rbegin(), steps.rend());
    EXPECT_EQ(std::min(steps[0].second, steps[1].second), 19u);
    EXPECT_EQ(std::max(steps[0].second, steps[1].second), 20u);
    const std::string strVolumes = W("Объемы титранта в каждой точке плана, л\r\n");
    const size_t nVolumes = r.strOut.find(strVolumes);
    ASSERT_NE(nVolumes, std::string::npos);
    std::istringstream volumes(r.strOut.substr(nVolumes + strVolumes.size()));
    std::string strVolume;
    // Reads 21 lines and keeps the last, the volume of row 20. Lines are split at the line feed,
    // so the carriage return stays: 50 ml appears as 0.05 followed by it.
    for (int p = 0; p <= 20; ++p)
        std::getline(volumes, strVolume);
    EXPECT_EQ(strVolume, "0.05\r");
}

TEST(CliReport, PhosphateBufferHoldsThePH) {
    const Result r = RunCli({"report", Sample("phosphoric-acid-buffer.tavo")});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const auto rows = ConcRows(r.strOut);
    // The plan runs from pH 1 to pH 13 in steps of 0.25, which makes 48 steps and 49 points.
    ASSERT_EQ(rows.size(), 49u);
    for (size_t p = 0; p < rows.size(); ++p) {
        ASSERT_EQ(rows[p].size(), 6u);
        EXPECT_NEAR(-std::log10(rows[p][0]), 1 + 0.25 * p, 1e-4) << p; // %g keeps six digits
        // The four phosphate forms must add up to the total of 0.01 at every pH. Column 2 is left
        // out of the sum.
        EXPECT_NEAR(rows[p][1] + rows[p][3] + rows[p][4] + rows[p][5], 0.01, 1e-6) << p;
    }
    // pH 7: [HPO_4^{2-}]/[H_2PO_4^-] = 10^(7 - 7.20).
    EXPECT_NEAR(rows[24][3] / rows[24][4], std::pow(10.0, -0.2), 1e-4);
    EXPECT_TRUE(Contains(r.strOut, W("Равновесная концентрация частицы H^+ зафиксирована")));
}

TEST(CliReport, ComplexesFormWhereTheChemistrySaysSo) {
    // Cu(II)-glycine: free Cu^{2+} in the acid start, CuGly_2 once the base is in excess.
    const Result cu = RunCli({"report", Sample("copper-glycine.tavo")});
    ASSERT_EQ(cu.nExit, 0) << cu.strErr;
    const auto rowsCu = ConcRows(cu.strOut);
    ASSERT_EQ(rowsCu.size(), 41u);
    // The total copper is 0.001 M, so more than nine tenths of it must still be the free ion in
    // column 1.
    EXPECT_GT(rowsCu[0][1] / 0.001, 0.9);
    // 50 ml become 54 ml, so the total falls to about 0.000926 M; comparing with 0.001 would make
    // complete binding look like about 93 percent.
    const double dCuEnd = 0.001 * 0.05 / 0.054; // diluted by 4 ml of titrant
    EXPECT_GT(rowsCu[40][7] / dCuEnd, 0.99);
    // EDTA: at pH above 10 both metals are bound as MY^{2-}.
    const Result edta = RunCli({"report", Sample("edta-ca-mg-activity.tavo")});
    ASSERT_EQ(edta.nExit, 0) << edta.strErr;
    const auto rowsY = ConcRows(edta.strOut);
    ASSERT_EQ(rowsY.size(), 21u);
    // Confirms that the last row really is above pH 10 before the binding of the two metals is
    // judged there.
    EXPECT_GT(-std::log10(rowsY[20][0]), 10);
    EXPECT_NEAR(rowsY[20][9] / 0.004, 1.0, 0.01);  // CaY^{2-}
    EXPECT_NEAR(rowsY[20][11] / 0.004, 1.0, 0.02); // MgY^{2-}
}

// The samples with solid phases: every point solved, and the log names the
// solids where they come down and where they have gone again.
TEST(CliReport, TheSolidsOfTheSamplesAreInTheLog) {
    const struct {
        const char* pszSample;
        std::vector<const char*> aLines;
    } cases[] = {
        {"copper-hydroxide-titration.tavo",
         {"Точка №1 — Твердые фазы: нет\n", "Точка №41 — Твердые фазы: Cu(OH)_2(тв)\n"}},
        {"aluminium-zinc-hydroxides.tavo",
         {"Точка №1 — Твердые фазы: нет\n", "Точка №30 — Твердые фазы: Al(OH)_3(тв)\n",
          "Точка №55 — Твердые фазы: Al(OH)_3(тв), Zn(OH)_2(тв)\n",
          "Точка №80 — Твердые фазы: Zn(OH)_2(тв)\n", "Точка №111 — Твердые фазы: нет\n"}},
    };
    for (const auto& c : cases) {
        const Result r = RunCli({"report", Sample(c.pszSample)});
        EXPECT_EQ(r.nExit, 0) << c.pszSample << r.strErr;
        EXPECT_FALSE(Contains(r.strErr, "Ошибка")) << c.pszSample;
        for (const char* pszLine : c.aLines)
            EXPECT_TRUE(Contains(r.strErr, pszLine)) << c.pszSample << ": " << pszLine;
    }
}

TEST(CliReport, FileAndEncodingGiveTheSameReport) {
    CTempDir dir;
    const std::string strFile = dir.File("report.txt");
    const std::string strDoc = Sample("copper-glycine.tavo");
    const Result toStdout = RunCli({"report", strDoc});
    ASSERT_EQ(toStdout.nExit, 0) << toStdout.strErr;
    const Result toFile = RunCli({"report", strDoc, "-o", strFile});
    ASSERT_EQ(toFile.nExit, 0);
    // With -o the report goes to the file alone.
    EXPECT_TRUE(toFile.strOut.empty());
    EXPECT_EQ(ReadAll(strFile), toStdout.strOut);
    // The option stands before the document and is joined by an equals sign here, so this also
    // covers that way of writing it.
    const Result utf8 = RunCli({"report", "--encoding=utf-8", strDoc});
    EXPECT_EQ(utf8.strOut, platform::Cp1251ToUtf8(toStdout.strOut));
}

// A report over an existing file leaves the report and nothing else, whether
// the old file was longer or shorter; the file keeps its mode.
TEST(CliReport, ReportOverAnExistingFileLeavesOnlyTheReport) {
    CTempDir dir;
    const std::string strDoc = Sample("copper-glycine.tavo");
    const Result toStdout = RunCli({"report", strDoc});
    ASSERT_EQ(toStdout.nExit, 0) << toStdout.strErr;
    for (const size_t nOld : {size_t{0}, size_t{10}, toStdout.strOut.size() + 12345}) {
        const std::string strFile = dir.File("old-" + std::to_string(nOld) + ".txt");
        {
            std::ofstream old(strFile, std::ios::binary);
            old << std::string(nOld, 'Z');
        }
        chmod(strFile.c_str(), 0640);
        const Result r = RunCli({"report", strDoc, "-o", strFile});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_TRUE(ReadAll(strFile) == toStdout.strOut) << nOld;
        struct stat st {};
        ASSERT_EQ(stat(strFile.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
    }
}

// A write that fails (here: the file size limit) is an error, and leaves what
// was written and nothing of the old, longer file after it.
TEST(CliReport, FailedWriteLeavesTheBytesWrittenAndNothingAfter) {
    CTempDir dir;
    const std::string strDoc = Sample("copper-glycine.tavo");
    const Result full = RunCli({"report", strDoc});
    ASSERT_EQ(full.nExit, 0) << full.strErr;
    constexpr size_t kLimit = 8 * 512; // sh's ulimit -f counts 512-byte blocks
    ASSERT_GT(full.strOut.size(), kLimit);
    const std::string strFile = dir.File("limited.txt");
    {
        std::ofstream old(strFile, std::ios::binary);
        old << std::string(full.strOut.size() + 5000, 'Z');
    }
    // An ignored SIGXFSZ stays ignored in tavo-cli: the write fails with EFBIG.
    // The log goes to a pipe, which the limit does not touch.
    const std::string strCommand = "trap '' XFSZ; ulimit -f 8; exec '" + std::string(TAVO_CLI_PATH) +
                                   "' report '" + strDoc + "' -o '" + strFile + "' 2>&1";
    FILE* pPipe = popen(strCommand.c_str(), "r");
    ASSERT_NE(pPipe, nullptr);
    std::string strErr;
    char sz[4096];
    for (size_t n; (n = std::fread(sz, 1, sizeof sz, pPipe)) > 0;)
        strErr.append(sz, n);
    const int nStatus = pclose(pPipe);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 2);
    EXPECT_TRUE(Contains(strErr, "tavo-cli: ") && Contains(strErr, strFile)) << strErr;
    const std::string strLeft = ReadAll(strFile);
    EXPECT_EQ(strLeft.size(), kLimit);
    EXPECT_TRUE(strLeft == full.strOut.substr(0, strLeft.size()));
}

// The number of workers changes nothing the user sees: report, thermo table
// and log (its date line aside) are those of one worker, on every sample.
TEST(CliThreads, AnyWorkerCountGivesTheOneWorkerOutput) {
    auto withoutDate = [](const std::string& strErr) {
        const size_t n = strErr.find('\n');
        return n == std::string::npos ? strErr : strErr.substr(n + 1);
    };
    for (const char* pszSample : {"acetic-acid-titration.tavo", "phosphoric-acid-buffer.tavo",
                                  "copper-glycine.tavo", "edta-ca-mg-activity.tavo",
                                  "copper-hydroxide-titration.tavo",
                                  "aluminium-zinc-hydroxides.tavo"}) {
        const std::string strDoc = Sample(pszSample);
        for (const char* pszCommand : {"report", "thermo"}) {
            if (std::string(pszCommand) == "thermo" &&
                std::string(pszSample).find("activity") == std::string::npos)
                continue;
            const Result one = RunCli({pszCommand, strDoc, "--threads", "1"});
            ASSERT_EQ(one.nExit, 0) << pszSample << one.strErr;
            ASSERT_FALSE(one.strOut.empty());
            for (const char* pszThreads : {"2", "7", "256"}) {
                const Result many = RunCli({pszCommand, strDoc, "--threads", pszThreads});
                EXPECT_EQ(many.nExit, 0) << pszSample << " " << pszThreads;
                EXPECT_EQ(many.strOut, one.strOut)
                    << pszCommand << " " << pszSample << " " << pszThreads;
                EXPECT_EQ(withoutDate(many.strErr), withoutDate(one.strErr))
                    << pszCommand << " " << pszSample << " " << pszThreads;
            }
            const Result automatic = RunCli({pszCommand, strDoc});
            EXPECT_EQ(automatic.strOut, one.strOut) << pszCommand << " " << pszSample;
        }
    }
}

// A long run: the report written row by row while the run goes on, and a log
// of over a megabyte converted through a buffer that fills many times, are
// byte for byte the report and the log of the same run made in the program.
TEST(CliReport, LongTitrationGivesTheProgramsReportAndLog) {
    class CTextLog : public ILogSink {
    public:
        void ClearText() override { m_str.clear(); }
        void AppendText(const std::string& strText) override { m_str += strText; }
        std::string m_str;
    };
    CSystem s;
    CTempDir dir;
    const std::string strDoc = dir.File("long-titration.tavo");
    ASSERT_TRUE(WriteLongTitration(strDoc, 10000, s));

    CTextLog log;
    ASSERT_TRUE(s.StartRun(&log));
    while (!s.PollRunDone(1000)) {
    }
    std::string strLog = platform::Cp1251ToUtf8(log.m_str);
    strLog.erase(std::remove(strLog.begin(), strLog.end(), '\r'), strLog.end());
    ASSERT_GT(strLog.size(), 1000000u);
    auto withoutDate = [](const std::string& str) { return str.substr(str.find('\n') + 1); };

    for (const char* pszThreads : {"1", "8"}) {
        const Result r = RunCli({"report", strDoc, "--threads", pszThreads});
        ASSERT_EQ(r.nExit, 0) << r.strErr.substr(0, 500);
        EXPECT_TRUE(r.strOut == FormatReport(s)) << pszThreads; // a megabyte: no dump
        EXPECT_TRUE(withoutDate(r.strErr) == withoutDate(strLog)) << pszThreads;
    }
}

// Pipes read slowly, as by a pager or a slow consumer, get exactly what files
// get, though the log of the run is several times what the run may queue
// before it waits for the reader; the pipes are widened for it.
TEST(CliReport, SlowPipesGetTheWholeReportAndLog) {
    CSystem s;
    CTempDir dir;
    const std::string strDoc = dir.File("long-titration.tavo");
    ASSERT_TRUE(WriteLongTitration(strDoc, 120000, s));
    auto withoutDate = [](const std::string& str) { return str.substr(str.find('\n') + 1); };
    const Result files = RunCli({"report", strDoc});
    ASSERT_EQ(files.nExit, 0) << files.strErr.substr(0, 500);
    ASSERT_GT(files.strErr.size(), 12u << 20);
    for (const char* pszThreads : {"1", "6"}) {
        const PipedResult piped =
            RunCliThroughPipes({"report", strDoc, "--threads", pszThreads}, 65536, 1000);
        EXPECT_EQ(piped.nExit, 0) << pszThreads;
        EXPECT_TRUE(piped.strOut == files.strOut) << pszThreads; // megabytes: no dump
        EXPECT_TRUE(withoutDate(piped.strErr) == withoutDate(files.strErr)) << pszThreads;
        EXPECT_GE(piped.nErrPipeBytes, 256 * 1024);
        EXPECT_GE(piped.nOutPipeBytes, 256 * 1024);
    }
}

// A point that fails, or whose ionic strength does not settle, gives exit
// code 1 with the report still written.
TEST(CliReport, PointThatDidNotConvergeGivesExitOne) {
    CTempDir dir;
    // Each row spoils one thing. The first has a zero total of L at point 1 but a normal cycle
    // limit; the second has normal totals but allows no cycles at all.
    struct Case {
        const char* pszName;
        double dTotalL; // L total at the first point
        int nMaxCycles; // ionic-strength cycle limit
        const char* pszLine;
    } cases[] = {
        {"zero-total.tavo", 0, 50, "Точка №1 — Ошибка!  Параметр ошибки: -1"},
        {"no-cycles.tavo", 0.001, 0, "Точка №1 — Ионная сила не установилась за 0 цикл."},
    };
    for (const Case& c : cases) {
        CSystem s;
        // Two components, four species and two points.
        s.Resize(2, 4, 2);
        const char* aNames[4] = {"H^+", "L^-", "OH^-", "HL"};
        // HL has lg K 5, so the acid has a pKa of 5. The charges matter because the system runs in
        // activity mode.
        const double aLgK[4] = {0, 0, -14, 5}, aZ[4] = {1, -1, -1, 0};
        const double aRows[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {1, 1}};
        for (int j = 0; j < 4; ++j) {
            s.SetName(j, aNames[j]);
            // The model keeps natural logarithms, so decimal constants are multiplied by ln 10:
            // for HL 5 becomes about 11.51.
            s.m_pLnK[j] = aLgK[j] * TAVO_LN10;
            s.m_pCharges[j] = aZ[j];
            s.m_pMatrix[j * 2] = aRows[j][0];
            s.m_pMatrix[j * 2 + 1] = aRows[j][1];
        }
        // Totals go point by point, H then L. Just the first point takes the value under test; the
        // second keeps 0.001 for both in each case.
        const double aPlan[4] = {0.001, c.dTotalL, 0.001, 0.001};
        for (int i = 0; i < 4; ++i)
            s.m_pPlan[i] = aPlan[i];
        for (int p = 0; p < 2; ++p) {
            s.m_pVolumes[p] = 0;
            s.m_pPX[p] = 7;
        }
        s.m_pTitrantAmount[0] = s.m_pTitrantAmount[1] = s.m_pInitialConc[0] = s.m_pInitialConc[1] =
            0;
        // Without activity mode there would be no ionic strength to settle, and the second case
        // would have nothing to report.
        s.m_nFlags = SF_ACTIVITY;
        s.m_nMaxIonicCycles = c.nMaxCycles;
        const std::string strDoc = dir.File(c.pszName);
        std::string strReason;
        ASSERT_TRUE(WriteSampleDocument(strDoc, s, strReason)) << strReason;
        const Result r = RunCli({"report", strDoc});
        EXPECT_EQ(r.nExit, 1) << c.pszName << "\n" << r.strErr;
        EXPECT_TRUE(Contains(r.strErr, c.pszLine)) << c.pszName << "\n" << r.strErr;
        // The point that did not converge keeps its row, so both points appear in the table.
        EXPECT_EQ(ConcRows(r.strOut).size(), 2u) << c.pszName;
    }
}

TEST(CliThermo, EdtaTablesInActivityMode) {
    const Result all = RunCli({"thermo", Sample("edta-ca-mg-activity.tavo"), "--quantity", "gamma",
                               "--encoding", "utf-8"});
    ASSERT_EQ(all.nExit, 0) << all.strErr;
    EXPECT_EQ(all.strOut.rfind("#\tH^+\tY^{4-}\tCa^{2+}\tMg^{2+}\tOH^-\t", 0), 0u);
    std::istringstream lines(all.strOut);
    std::string line;
    std::getline(lines, line);
    int nRows = 0;
    while (std::getline(lines, line)) {
        ++nRows;
        std::istringstream cells(line);
        std::vector<double> v;
        std::string cell;
        // Each value is followed by a tab, so the last cell of a line is a lone carriage return.
        // It is skipped, or it would count as a sixteenth value of 0.
        while (std::getline(cells, cell, '\t'))
            if (cell != "\r")
                v.push_back(std::strtod(cell.c_str(), nullptr));
        // The point number and 14 species.
        ASSERT_EQ(v.size(), 15u) << line;
        EXPECT_EQ(v[0], nRows);
        // H^+ has charge 1, so its column is γ1 itself, and the other ions are checked as powers
        // of it with exponent z².
        EXPECT_LT(v[1], 1.0);
        EXPECT_NEAR(v[3], std::pow(v[1], 4), 1e-5);  // Ca^{2+}: γ1⁴
        EXPECT_NEAR(v[2], std::pow(v[1], 16), 1e-5); // Y^{4-}: γ1¹⁶
    }
    // Also shows that the loop above ran; with no rows its checks would all have been skipped.
    EXPECT_EQ(nRows, 21);

    const Result one = RunCli({"thermo", Sample("edta-ca-mg-activity.tavo"), "--point", "3",
                               "--transpose", "--format", "%.2f"});
    ASSERT_EQ(one.nExit, 0) << one.strErr;
    // The transposed table has one column, headed by the point's own number 3, and one line for
    // each species.
    EXPECT_EQ(one.strOut.rfind("#:\t3\t\r\nH^+:\t0.00\t\r\n", 0), 0u) << one.strOut;
}

TEST(CliConvert, SavedSampleIsUnchangedAndReportsAlike) {
    CTempDir dir;
    for (const char* pszName : {"acetic-acid-titration.tavo", "phosphoric-acid-buffer.tavo",
                                "copper-glycine.tavo", "edta-ca-mg-activity.tavo"}) {
        // The prefix gives each copy its own name, apart from the sample it is compared with.
        const std::string strOut = dir.File(std::string("converted-") + pszName);
        const Result r = RunCli({"convert", Sample(pszName), "-o", strOut});
        ASSERT_EQ(r.nExit, 0) << pszName << r.strErr;
        // Reading and saving must give back the same bytes, not just the same values.
        EXPECT_EQ(ReadAll(strOut), ReadAll(Sample(pszName))) << pszName;
    }
    const std::string strFixture =
        std::string(TAVO_FIXTURES_DIR) + "/documents/diprotic-2x5x17.tavo";
    // ReadAll returns an empty string for a file it cannot open, so without this an unreadable
    // fixture would show up later as a puzzling exit code.
    ASSERT_FALSE(ReadAll(strFixture).empty()) << "cannot read fixture " << strFixture;
    const std::string strOut = dir.File("diprotic.tavo");
    ASSERT_EQ(RunCli({"convert", strFixture, "-o", strOut}).nExit, 0);
    const Result a = RunCli({"report", strFixture}), b = RunCli({"report", strOut});
    // The fixture and its copy just have to behave alike: this test does not demand that every
    // point converges, nor that the two files have the same bytes.
    EXPECT_EQ(a.nExit, b.nExit);
    EXPECT_EQ(a.strOut, b.strOut);
    EXPECT_FALSE(a.strOut.empty());
}

// 20 components with all their 1:1 complexes, 4000 points: a run of seconds.
bool WriteLongDocument(const std::string& strPath) {
    constexpr int nc = 20, np = 4000;
    // 20 components and 20 · 19 / 2 = 190 pairs make 210 species.
    const int ns = nc + nc * (nc - 1) / 2;
    CSystem s;
    s.Resize(nc, ns, np);
    s.ClearResults();
    // The index is shared by both loops: species 0 to 19 are the components, and the pairs carry
    // on from 20 to 209.
    int j = 0;
    for (; j < nc; ++j) {
        s.SetName(j, ("M" + std::to_string(j + 1)).c_str());
        s.m_pLnK[j] = 0;
        s.m_pCharges[j] = 0;
        // A component consists of itself alone, so the first 20 rows of the matrix form an
        // identity block.
        for (int c = 0; c < nc; ++c)
            s.m_pMatrix[j * nc + c] = c == j ? 1 : 0;
    }
    for (int a = 0; a < nc; ++a)
        for (int b = a + 1; b < nc; ++b, ++j) {
            s.SetName(j, ("M" + std::to_string(a + 1) + "M" + std::to_string(b + 1)).c_str());
            // Spreads lg K over 2 to 6 without random numbers, so each run gets the same document.
            // For a = 0 and b = 1 it is 2 + 3 % 5 = 5.
            s.m_pLnK[j] = (2 + (a * 7 + b * 3) % 5) * TAVO_LN10;
            s.m_pCharges[j] = 0;
            for (int c = 0; c < nc; ++c)
                s.m_pMatrix[j * nc + c] = c == a || c == b ? 1 : 0;
        }
    for (int p = 0; p < np; ++p) {
        // Totals cycle from 0.001 to 0.010 and differ between neighbouring components: p = 3 and c
        // = 8 give 0.001 · (1 + 1) = 0.002.
        for (int c = 0; c < nc; ++c)
            s.m_pPlan[p * nc + c] = 0.001 * (1 + (p + c) % 10);
        s.m_pVolumes[p] = 0;
        s.m_pPX[p] = 7;
    }
    for (int c = 0; c < nc; ++c)
        s.m_pTitrantAmount[c] = s.m_pInitialConc[c] = 0;
    std::string strReason;
    return WriteSampleDocument(strPath, s, strReason);
}

TEST(CliInterrupt, CtrlCStopsTheRunThroughTheStopEvent) {
    CTempDir dir;
    const std::string strBig = dir.File("long.tavo");
    ASSERT_TRUE(WriteLongDocument(strBig));
    // The callback runs after the child has started and before RunCli waits for it, so the process
    // id still belongs to the child when the signal is sent.
    const Result r = RunCli({"report", strBig}, [](pid_t pid, const std::string& strErr) {
        // Wait for the first solved points, then press Ctrl+C.
        for (int i = 0; i < 2000 && !Contains(ReadAll(strErr), "Точка №"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Sent even if no solved point showed up within the 2000 waits of 5 ms, about ten seconds,
        // so the test cannot hang in this loop.
        kill(pid, SIGINT);
    });
    // 130 is 128 + 2, the number of SIGINT. RunCli would report the same for a child killed by the
    // signal, so the messages checked next are what show an orderly stop.
    EXPECT_EQ(r.nExit, 130) << r.strErr;
    EXPECT_TRUE(Contains(r.strErr, "Рассчет остановлен!")) << r.strErr;
    EXPECT_TRUE(Contains(r.strErr, "Выполнение расчета было преостановлено пользователем!"))
        << r.strErr;
    // A stopped run writes no part of the report.
    EXPECT_TRUE(r.strOut.empty());
    // As in the program: the solved lines, the message, then the stopped
    // line, which the terminal gets with a line end.
    const size_t nMessage = r.strErr.find("tavo-cli: Рассчет остановлен!\n");
    // Has to hold before the next checks, because substr throws when given a position that was not
    // found.
    ASSERT_NE(nMessage, std::string::npos) << r.strErr;
    // No solved point may be logged after the message. The stopped line that follows it begins
    // with the same word but has no number sign, so it does not match.
    EXPECT_EQ(r.strErr.find("Точка №", nMessage), std::string::npos) << r.strErr.substr(nMessage);
    EXPECT_EQ(r.strErr.substr(nMessage).find("tavo-cli: Рассчет остановлен!\nТочка "), 0u)
        << r.strErr.substr(nMessage);
    EXPECT_EQ(r.strErr.back(), '\n');
}

// Ctrl+C while the run waits for a slow reader of its log: the run stops at
// once, and the log ends as after any stop.
TEST(CliInterrupt, CtrlCWhileTheLogWaitsForASlowReader) {
    CSystem s;
    CTempDir dir;
    const std::string strDoc = dir.File("long-titration.tavo");
    ASSERT_TRUE(WriteLongTitration(strDoc, 400000, s));
    bool bSent = false, bKilled = false;
    std::chrono::steady_clock::time_point tSent;
    const PipedResult r = RunCliThroughPipes(
        {"report", strDoc}, 16384, 1000, [&](pid_t pid, const std::string& strErr) {
            // A megabyte read at 16 MB/s: the run is well ahead by then.
            if (!bSent && strErr.size() > (1u << 20)) {
                kill(pid, SIGINT);
                bSent = true;
                tSent = std::chrono::steady_clock::now();
            }
            // What the run had queued is still written, no more than the
            // limit it waits at, read here at 16 MB/s: a minute means a hang.
            if (bSent && !bKilled && std::chrono::steady_clock::now() - tSent > std::chrono::seconds(60)) {
                kill(pid, SIGKILL);
                bKilled = true;
            }
        });
    ASSERT_TRUE(bSent);
    EXPECT_FALSE(bKilled) << "the run did not stop";
    EXPECT_EQ(r.nExit, 130) << r.strErr.substr(r.strErr.size() - std::min<size_t>(500, r.strErr.size()));
    EXPECT_TRUE(r.strOut.empty());
    EXPECT_TRUE(Contains(r.strErr, "tavo-cli: Рассчет остановлен!\nТочка "));
    EXPECT_EQ(r.strErr.back(), '\n');
}

} // namespace
