/*
 * Runs the plot command through RunCli and checks what each run leaves behind: the exit code, the
 * text on stdout and stderr, and the PNG, SVG or text file named by the output option. Pictures
 * are checked by their size, by fragments of SVG text or against another picture, while the
 * plotted numbers are checked in the text export. Every test that writes files makes its own
 * CTempDir, so the tests share no state and need no order. Within a test, a run's exit code is
 * asserted before its output is read, since output names are often reused and an older file could
 * otherwise be judged. Refused requests exit with 2 and explain themselves on stderr.
 */
#include "CliRunner.h"

#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace clitest;

namespace {

bool Contains(const std::string& str, const std::string& strPart) {
    return str.find(strPart) != std::string::npos;
}

// Any failure of stat counts as absent, and a directory counts as present, which is enough for
// paths inside a test's own directory.
bool Exists(const std::string& strPath) {
    struct stat st;
    return stat(strPath.c_str(), &st) == 0;
}

// Width and height from the IHDR chunk of a PNG file; 0 x 0 when it is none.
std::pair<uint32_t, uint32_t> PngSize(const std::string& strBytes) {
    // Eight bytes without the terminating zero, hence the explicit length in the comparison below.
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type (4), the width (4)
    // and the height (4). The size test must come first: it keeps compare at offset 12 from
    // throwing and be32(20) from reading past the end.
    if (strBytes.size() < 24 || strBytes.compare(0, 8, kSignature, 8) != 0 ||
        strBytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    // PNG stores integers with the high byte first: 00 00 03 20 becomes 3, then 3 * 256 + 32 =
    // 800. The cast stops a byte of 0x80 or more from being sign-extended, where char is signed,
    // and filling the upper bits of n.
    auto be32 = [&](size_t i) {
        uint32_t n = 0;
        for (size_t k = 0; k < 4; ++k)
            n = (n << 8) | static_cast<unsigned char>(strBytes[i + k]);
        return n;
    };
    return {be32(16), be32(20)};
}

TEST(CliPlot, HelpIsListedAndRussian) {
    const Result top = RunCli({"--help"});
    // The leading spaces tie the match to an indented entry, so the word inside a sentence of the
    // help does not pass for it.
    EXPECT_TRUE(Contains(top.strOut, "  plot")) << top.strOut;
    const Result r = RunCli({"plot", "--help"});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_TRUE(Contains(r.strOut, "Использование: tavo-cli plot"));
    EXPECT_TRUE(Contains(r.strOut, "Пример"));
}

TEST(CliPlot, EverySampleInEveryKindAsPngAndSvg) {
    CTempDir dir;
    for (const char* pszSample : {"acetic-acid-titration.tavo", "phosphoric-acid-buffer.tavo",
                                  "copper-glycine.tavo", "edta-ca-mg-activity.tavo"}) {
        // File names carry the kind only, so each sample overwrites the pictures of the one
        // before. The PNG run uses "-o" and the SVG run "--output=", which covers both spellings
        // of the option.
        for (const char* pszKind : {"log", "fraction", "sum"}) {
            SCOPED_TRACE(std::string(pszSample) + " " + pszKind);
            const std::string strPng = dir.File(std::string(pszKind) + ".png");
            const std::string strSvg = dir.File(std::string(pszKind) + ".svg");
            Result r = RunCli({"plot", Sample(pszSample), "--kind", pszKind, "-o", strPng});
            ASSERT_EQ(r.nExit, 0) << r.strErr;
            // Without --size a picture is 800 by 500; the SVG viewBox below must agree.
            EXPECT_EQ(PngSize(ReadAll(strPng)), std::make_pair(800u, 500u));
            r = RunCli({"plot", Sample(pszSample), "--kind", pszKind, "--output=" + strSvg});
            ASSERT_EQ(r.nExit, 0) << r.strErr;
            const std::string strSvgText = ReadAll(strSvg);
            EXPECT_TRUE(Contains(strSvgText, "<svg"));
            EXPECT_TRUE(Contains(strSvgText, "viewBox=\"0 0 800 500\""));
            EXPECT_TRUE(Contains(strSvgText, "<polyline")) << "a graph with curves";
        }
    }
}

TEST(CliPlot, SizeAndTheDocumentsOwnKind) {
    CTempDir dir;
    const std::string strPng = dir.File("big.png");
    // No --kind is given, so the command has to settle on a kind by itself. Only success and the
    // requested size are checked here.
    const Result r =
        RunCli({"plot", Sample("copper-glycine.tavo"), "--size", "1600x1000", "-o", strPng});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    EXPECT_EQ(PngSize(ReadAll(strPng)), std::make_pair(1600u, 1000u));
}

TEST(CliPlot, TextExportOfTheSeries) {
    CTempDir dir;
    const std::string strTxt = dir.File("sum.txt");
    Result r =
        RunCli({"plot", Sample("acetic-acid-titration.tavo"), "--kind", "sum", "-o", strTxt});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const std::string strText = ReadAll(strTxt);
    // Header: the titrant volume and the proton balance of the sample.
    const std::string strHeader =
        platform::Utf8ToCp1251("Объем титранта") + "\tSUM=1[H^+]-1[OH^-]+1[HAc]\t\n";
    // Fatal on mismatch, because the substr at strHeader.size() further down would throw on a text
    // shorter than the header.
    ASSERT_EQ(strText.compare(0, strHeader.size(), strHeader), 0) << strText.substr(0, 80);
    // One line a point, two cells, each ending in a tab; LF line ends.
    size_t nLines = 0, nTabs = 0;
    for (char c : strText) {
        nLines += c == '\n';
        nTabs += c == '\t';
        EXPECT_NE(c, '\r');
    }
    // The header is counted too: 42 lines are 41 points. It also ends in a tab after its second
    // cell, so the rule of two tabs a line holds for it as well, 84 in all.
    EXPECT_EQ(nLines, 42u);
    EXPECT_EQ(nTabs, 2 * nLines);
    EXPECT_EQ(strText.substr(strHeader.size(), 2), "0\t");

    r = RunCli({"plot", Sample("acetic-acid-titration.tavo"), "--kind", "sum", "--encoding",
                "utf-8", "-o", strTxt});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    // rfind with position 0 can match only at the very start, so this is a prefix test. It also
    // shows that nothing, such as a byte order mark, comes before the header.
    EXPECT_EQ(ReadAll(strTxt).rfind("Объем титранта\tSUM=", 0), 0u);
}

// The series of a run of several workers are those of one, in every kind.
TEST(CliPlot, WorkerCountChangesNoValue) {
    CTempDir dir;
    const std::string strOne = dir.File("one.txt"), strMany = dir.File("many.txt");
    for (const char* pszKind : {"log", "fraction", "sum"}) {
        for (const char* pszSample : {"copper-glycine.tavo", "phosphoric-acid-buffer.tavo"}) {
            ASSERT_EQ(RunCli({"plot", Sample(pszSample), "--kind", pszKind, "--threads", "1", "-o",
                              strOne})
                          .nExit,
                      0);
            ASSERT_EQ(RunCli({"plot", Sample(pszSample), "--kind", pszKind, "--threads", "5", "-o",
                              strMany})
                          .nExit,
                      0);
            const std::string strText = ReadAll(strOne);
            // Two empty files would compare equal, so the reference text must hold something.
            EXPECT_FALSE(strText.empty());
            EXPECT_EQ(ReadAll(strMany), strText) << pszSample << " " << pszKind;
        }
    }
    const Result r =
        RunCli({"plot", Sample("copper-glycine.tavo"), "--threads", "x", "-o", strOne});
    // A thread count that is not a number is refused, and the message quotes it.
    EXPECT_EQ(r.nExit, 2);
    EXPECT_NE(r.strErr.find("«x»"), std::string::npos) << r.strErr;
}

TEST(CliPlot, UnusableRequestsExitWithTwoAndWriteNothing) {
    CTempDir dir;
    const std::string strPng = dir.File("never.png");
    // Each row pairs a command line with words its message must contain: the rejected value, or
    // the supported extensions when the output name is absent or has another one. "800" lacks a
    // height, while 8x8 and 99999x500 are well formed but out of range on either side.
    struct {
        std::vector<std::string> args;
        const char* pszSays;
    } cases[] = {
        {{"plot", Sample("copper-glycine.tavo")}, ".png, .svg"},
        {{"plot", Sample("copper-glycine.tavo"), "-o", dir.Path() + "/x.bmp"}, ".png, .svg"},
        {{"plot", Sample("copper-glycine.tavo"), "--kind", "pie", "-o", strPng}, "pie"},
        {{"plot", Sample("copper-glycine.tavo"), "--size", "800", "-o", strPng}, "800"},
        {{"plot", Sample("copper-glycine.tavo"), "--size", "8x8", "-o", strPng}, "8x8"},
        {{"plot", Sample("copper-glycine.tavo"), "--size", "99999x500", "-o", strPng}, "99999x500"},
        {{"plot", dir.Path() + "/missing.tavo", "-o", strPng}, "missing.tavo"},
        {{"plot", "-o", strPng}, "один файл"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.nExit, 2) << c.args.back();
        EXPECT_TRUE(Contains(r.strErr, c.pszSays)) << r.strErr;
        EXPECT_FALSE(Exists(strPng)) << c.args.back();
    }
}

// A graph whose X values cannot be computed (lg of a zero total) is refused
// with the program's own message, not drawn as a picture of the message.
TEST(CliPlot, InvalidSeriesAreReportedWithTheProgramsMessage) {
    CTempDir dir;
    const std::string strDoc = dir.File("zero.tavo"), strPng = dir.File("zero.png");
    {
        // sys is declared before graphics and so outlives it, which matters because graphics keeps
        // a pointer to it. Both are gone before the command runs; the saved file is all that it
        // sees.
        CSystem sys; // H^+ and OH^-, one point of total 0
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        graphics.m_Log.m_Selected.Set(0, true);
        // The logarithmic axis is what makes the zero total fatal, since lg 0 has no value.
        graphics.m_Log.m_AxisX.m_bLog = true;
        int nErrno = 0;
        ASSERT_TRUE(SaveDocumentFile(strDoc, sys, graphics, &nErrno));
    }
    const Result r = RunCli({"plot", strDoc, "--kind", "log", "-o", strPng});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_TRUE(Contains(r.strErr, "Ошибка при расчете значений оси X.")) << r.strErr;
    EXPECT_FALSE(Exists(strPng));
}

// Pictures are drawn in the publication style unless --style classic asks
// for the drawing of the window's classic style.
TEST(CliPlot, StyleOfThePicture) {
    CTempDir dir;
    const std::string strPub = dir.File("pub.svg"), strClassic = dir.File("classic.svg"),
                      strDefault = dir.File("default.svg");
    const std::string strSample = Sample("copper-glycine.tavo");
    ASSERT_EQ(RunCli({"plot", strSample, "--style", "publication", "-o", strPub}).nExit, 0);
    ASSERT_EQ(RunCli({"plot", strSample, "--style=classic", "-o", strClassic}).nExit, 0);
    ASSERT_EQ(RunCli({"plot", strSample, "-o", strDefault}).nExit, 0);
    const std::string strPubText = ReadAll(strPub), strClassicText = ReadAll(strClassic);
    // Compared byte for byte, so a picture may hold nothing that varies between runs, such as a
    // time or a random id.
    EXPECT_EQ(ReadAll(strDefault), strPubText);
    EXPECT_NE(strClassicText, strPubText);
    // The title line of the system is in the publication picture only.
    const std::string strTitle = ">Медь(<"; // the title line's first run of text
    EXPECT_TRUE(Contains(strPubText, strTitle));
    EXPECT_FALSE(Contains(strClassicText, strTitle));
    // The text export has no style.
    const std::string strTxt = dir.File("s.txt"), strTxtClassic = dir.File("c.txt");
    ASSERT_EQ(RunCli({"plot", strSample, "-o", strTxt}).nExit, 0);
    ASSERT_EQ(RunCli({"plot", strSample, "--style", "classic", "-o", strTxtClassic}).nExit, 0);
    EXPECT_EQ(ReadAll(strTxt), ReadAll(strTxtClassic));

    // The name pub.svg.png is new and has a supported extension, so the style is the only thing to
    // refuse and any file found there came from this run.
    const Result r = RunCli({"plot", strSample, "--style", "pretty", "-o", strPub + ".png"});
    EXPECT_EQ(r.nExit, 2);
    EXPECT_TRUE(Contains(r.strErr, "«pretty»")) << r.strErr;
    EXPECT_FALSE(Exists(strPub + ".png"));
    EXPECT_TRUE(Contains(RunCli({"plot", "--help"}).strOut, "--style"));
}

} // namespace

// Solid phases a document's graphs draw are drawn and written by plot, with
// the run's amounts: the silver's shares add up to 1, and lg n is an empty
// cell where the salt has not come down.
TEST(CliPlot, SolidPhasesTheDocumentDrawsAreInItsPicturesAndText) {
    CTempDir dir;
    const std::string strDoc = dir.File("agcl.tvt");
    {
        // The inner block closes the stream, so the document is fully on disk before the command
        // reads it. At the first point lg([Ag][Cl]) is at most -3 - 8 = -11, below -9.75, so no
        // salt forms. The fraction graph selects 0, 2 and 3, which are the forms holding silver;
        // Cl^- at 1 is left out, or the shares would not add up to 1.
        std::ofstream out(strDoc, std::ios::binary);
        out << "tavo-document 2\n[components]\n\"Ag^+\" 1\n\"Cl^-\" -1\n"
               "[species]\n\"AgCl\" 0 3.3 1 1\n\"AgCl_2^-\" -1 5.25 1 2\n"
               "[solids]\n\"AgCl(s)\" 9.75 1 1\n"
               "[plan]\n0.001 1e-8\n0.001 0.001\n0.001 0.01\n"
               "[graph log]\nselected = 0\nsolids = 0\naxis-x = total 1 0 log\n"
               "[graph fraction]\nflags = legend stoich\nselected = 0 2 3\nsolids = 0\n"
               "axis-x = total 1 0 log\n";
    }
    // Text after the last LF is dropped, so the size checks below also require the final line to
    // be terminated: a header and three points make 4.
    auto lines = [](const std::string& strText) {
        std::vector<std::string> a;
        for (size_t n = 0, nEnd; (nEnd = strText.find('\n', n)) != std::string::npos; n = nEnd + 1)
            a.push_back(strText.substr(n, nEnd - n));
        return a;
    };
    const std::string strTxt = dir.File("fraction.txt");
    Result r = RunCli({"plot", strDoc, "--kind", "fraction", "-o", strTxt});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::vector<std::string> a = lines(ReadAll(strTxt));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], "lg(C(Cl^-))\t[Ag^+]/C(Ag^+)\t[AgCl]/C(Ag^+)\t[AgCl_2^-]/C(Ag^+)\t"
                    "n(AgCl(s))/C(Ag^+)\t");
    for (size_t i = 1; i < a.size(); ++i) {
        std::istringstream cells(a[i]);
        double x = 0, y = 0, dSum = 0, dSolid = 0;
        cells >> x;
        // Extraction skips the tabs, and the solid is the last column, so dSolid ends up with its
        // share. This reading suits only rows without empty cells, as an empty one would vanish;
        // the log rows below are therefore checked by their endings.
        for (int k = 0; k < 4 && cells >> y; ++k)
            dSum += y, dSolid = y;
        EXPECT_NEAR(dSum, 1.0, 1e-5) << a[i];
        EXPECT_EQ(dSolid == 0.0, i == 1) << a[i]; // no salt at 1e-8 M chloride
    }

    r = RunCli({"plot", strDoc, "--kind", "log", "-o", strTxt});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    a = lines(ReadAll(strTxt));
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0], "lg(C(Cl^-))\tlg(Ag^+)\tlg(n(AgCl(s)))\t");
    // Every cell ends in a tab, so an empty last cell leaves two in a row, while a value puts a
    // character before the final tab.
    EXPECT_EQ(a[1].substr(a[1].size() - 2), "\t\t") << a[1]; // the empty cell
    EXPECT_NE(a[2].substr(a[2].size() - 2), "\t\t") << a[2];

    // Both styles must accept a graph with a solid phase; only the picture's format and size are
    // checked, not what is drawn.
    for (const char* pszStyle : {"publication", "classic"}) {
        const std::string strPng = dir.File(std::string(pszStyle) + ".png");
        r = RunCli({"plot", strDoc, "--kind", "fraction", "--style", pszStyle, "-o", strPng});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_EQ(PngSize(ReadAll(strPng)), std::make_pair(800u, 500u));
    }
}
