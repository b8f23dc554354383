// tavo-cli on documents with solid phases: the report's tables, the export's
// columns, the thermo constants and the log, against silver chloride worked
// out by hand (s = √Ksp in water, SI = 2·lg C + lgK below saturation).
#include "CliRunner.h"

#include "model/System.h"
#include "platform/CodePage.h"
#include "samples/SampleSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace clitest;

namespace {

constexpr double kLgK = 9.75; // AgCl(s) from Ag+ and Cl-: -lg Ksp

// AgCl in water at three totals: undersaturated, just below saturation and
// well above it.
const char kAgCl[] = "tavo-document 2\n"
                     "[system]\ntitle = \"AgCl\"\n"
                     "[components]\n\"Ag^+\" 1\n\"Cl^-\" -1\n"
                     "[solids]\n\"AgCl(s)\" 9.75 1 1\n"
                     "[plan]\n1e-6 1e-6\n1e-5 1e-5\n1e-3 1e-3\n";
const double kTotals[] = {1e-6, 1e-5, 1e-3};

std::string Write(CTempDir& dir, const char* pszName, const std::string& strText) {
    const std::string strPath = dir.File(pszName);
    std::ofstream(strPath, std::ios::binary) << strText;
    return strPath;
}

std::vector<std::string> Split(const std::string& strLine, char cSep) {
    std::vector<std::string> cells;
    std::string strCell;
    std::istringstream in(strLine);
    while (std::getline(in, strCell, cSep))
        cells.push_back(strCell);
    return cells;
}

// The fields of a CSV line, quoted ones ("V, л") unquoted.
std::vector<std::string> SplitCsv(const std::string& strLine) {
    std::vector<std::string> cells(1);
    bool bQuoted = false;
    for (size_t i = 0; i < strLine.size(); ++i) {
        const char ch = strLine[i];
        if (bQuoted && ch == '"' && i + 1 < strLine.size() && strLine[i + 1] == '"')
            cells.back() += strLine[++i];
        else if (ch == '"')
            bQuoted = !bQuoted;
        else if (ch == ',' && !bQuoted)
            cells.emplace_back();
        else
            cells.back() += ch;
    }
    return cells;
}

// The CSV as columns by their heading:
// the plain names (nHeading 0) or the names as written (1).
std::map<std::string, std::vector<double>> ReadCsv(const std::string& strCsv, int nHeading = 0) {
    std::map<std::string, std::vector<double>> columns;
    std::istringstream in(strCsv);
    std::string strLine;
    std::vector<std::string> headings;
    for (int n = 0; std::getline(in, strLine); ++n) {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        const std::vector<std::string> cells = SplitCsv(strLine);
        if (n == nHeading)
            headings = cells;
        else if (n >= 2)
            for (size_t c = 0; c < cells.size() && c < headings.size(); ++c)
                columns[headings[c]].push_back(cells[c].empty() ? NAN
                                                                 : std::strtod(cells[c].c_str(), nullptr));
    }
    return columns;
}

TEST(CliSolids, ReportEndsWithTheSolidsTables) {
    CTempDir dir;
    const std::string strDoc = Write(dir, "agcl.tvt", kAgCl);
    const Result r = RunCli({"report", strDoc, "--encoding", "utf-8"});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    const double s = std::pow(10.0, -kLgK / 2);
    char szAmount[32];
    std::snprintf(szAmount, sizeof szAmount, "%g", 1e-3 - s);
    const std::string strTail = std::string("Матрица равновесного состава, моль/л\r\n") +
                                "1e-06\t1e-06\t\r\n1e-05\t1e-05\t\r\n" +
                                "1.33352e-05\t1.33352e-05\t\r\n" +
                                "Матрица состава твердых фаз (lgK, ||V||, имя фазы)\r\n"
                                "9.75\t1\t1\tAgCl(s)\r\n\r\n"
                                "Количества твердых фаз в каждой точке плана, моль/л раствора\r\n"
                                "0\t\r\n0\t\r\n" +
                                szAmount + "\t\r\n" +
                                "Индексы насыщения твердых фаз в каждой точке плана, SI\r\n"
                                "-2.25\t\r\n-0.25\t\r\n0\t\r\n";
    ASSERT_GE(r.strOut.size(), strTail.size());
    EXPECT_EQ(r.strOut.substr(r.strOut.size() - strTail.size()), strTail);
    // The log names the solids present at each point.
    EXPECT_NE(r.strErr.find("Точка №1 — Твердые фазы: нет"), std::string::npos) << r.strErr;
    EXPECT_NE(r.strErr.find("Точка №3 — Твердые фазы: AgCl(s)"), std::string::npos) << r.strErr;

    // The default encoding is the program's: the same report in cp1251.
    const std::string strFile = dir.File("agcl.txt");
    const Result cp = RunCli({"report", strDoc, "-o", strFile});
    ASSERT_EQ(cp.nExit, 0) << cp.strErr;
    EXPECT_NE(ReadAll(strFile).find("\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xE0 \xF2\xE2\xE5\xF0\xE4\xFB\xF5"),
              std::string::npos); // "Количества твердых"
}

// Full precision: the mass balances hold to 1e-12, a present solid is at
// saturation and an absent one below it, against the hand-worked values.
TEST(CliSolids, ExportCarriesAmountsIndicesAndShares) {
    CTempDir dir;
    const std::string strDoc = Write(dir, "agcl.tvt", kAgCl);
    const std::string strCsv = dir.File("r.csv");
    const Result r = RunCli({"export", strDoc, "-o", strCsv});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::map<std::string, std::vector<double>> t = ReadCsv(ReadAll(strCsv));
    for (const char* pszColumn : {"[Ag+]", "n(AgCl(s))", "lg n(AgCl(s))", "SI(AgCl(s))",
                                  "%Ag+ в AgCl(s)", "%Cl- в AgCl(s)"})
        ASSERT_EQ(t[pszColumn].size(), 3u) << pszColumn;
    for (int p = 0; p < 3; ++p) {
        const double c = kTotals[p], n = t["n(AgCl(s))"][p], si = t["SI(AgCl(s))"][p];
        EXPECT_NEAR(t["[Ag+]"][p] + n, c, 1e-12 * c) << p;
        EXPECT_NEAR(t["[Cl-]"][p] + n, c, 1e-12 * c) << p;
        EXPECT_NEAR(t["%Ag+ в Ag+"][p] + t["%Ag+ в AgCl(s)"][p], 100, 1e-10) << p;
        if (p < 2) {
            EXPECT_EQ(n, 0) << p;
            EXPECT_TRUE(std::isnan(t["lg n(AgCl(s))"][p])) << p;
            EXPECT_NEAR(si, 2 * std::log10(c) + kLgK, 1e-9) << p;
            EXPECT_LT(si, 0) << p;
        } else {
            EXPECT_NEAR(n, c - std::pow(10.0, -kLgK / 2), 1e-12 * c);
            EXPECT_NEAR(si, 0, 1e-9);
            EXPECT_EQ(t["lg n(AgCl(s))"][p], std::log10(n));
        }
    }

    const std::string strSolids = dir.File("s.csv");
    const Result one = RunCli({"export", strDoc, "-o", strSolids, "--table", "solids"});
    ASSERT_EQ(one.nExit, 0) << one.strErr;
    const std::string strOne = ReadAll(strSolids);
    EXPECT_EQ(strOne.rfind("Точка,n(AgCl(s)),SI(AgCl(s))\r\nТочка,n(AgCl(s)),SI(AgCl(s))\r\n1,0,", 0),
              0u)
        << strOne;
    const std::string strBook = dir.File("r.xlsx");
    const Result book = RunCli({"export", strDoc, "-o", strBook});
    ASSERT_EQ(book.nExit, 0) << book.strErr;
    EXPECT_NE(ReadAll(strBook).find("xl/worksheets/sheet5.xml"), std::string::npos);
}

// In activity mode the constant of the solid takes the activity coefficients
// thermo lists for its ions.
TEST(CliSolids, ThermoListsTheConditionalConstantOfEachSolid) {
    CTempDir dir;
    std::string strText = kAgCl;
    strText += "[activity]\nmode = on\nextra-ionic-strength = 0.1\n";
    const std::string strDoc = Write(dir, "agcl.tvt", strText);
    const Result lgk = RunCli({"thermo", strDoc, "--format", "%e"});
    const Result gamma = RunCli({"thermo", strDoc, "--quantity", "gamma", "--format", "%e"});
    ASSERT_EQ(lgk.nExit, 0) << lgk.strErr;
    ASSERT_EQ(gamma.nExit, 0) << gamma.strErr;
    std::istringstream inK(lgk.strOut), inG(gamma.strOut);
    std::string strK, strG;
    std::getline(inK, strK);
    std::getline(inG, strG);
    EXPECT_EQ(strK, "#\tAg^+\tCl^-\tAgCl(s)\t\r");
    EXPECT_EQ(strG, "#\tAg^+\tCl^-\t\r");
    for (int p = 0; p < 3; ++p) {
        ASSERT_TRUE(std::getline(inK, strK) && std::getline(inG, strG));
        const std::vector<std::string> k = Split(strK, '\t'), g = Split(strG, '\t');
        ASSERT_GE(k.size(), 4u);
        ASSERT_GE(g.size(), 3u);
        const double dGAg = std::strtod(g[1].c_str(), nullptr), dGCl = std::strtod(g[2].c_str(), nullptr);
        EXPECT_LT(dGAg, 0.9); // an ionic strength above 0.1
        EXPECT_NEAR(std::strtod(k[3].c_str(), nullptr), kLgK + std::log10(dGAg) + std::log10(dGCl),
                    1e-5);
    }
}

// The rows of a graph's text export: the X value, then a value per curve.
std::vector<std::vector<double>> SeriesRows(const std::string& strText, std::string& strHeader) {
    std::istringstream in(strText);
    std::getline(in, strHeader);
    std::vector<std::vector<double>> rows;
    std::string strLine;
    while (std::getline(in, strLine)) {
        std::vector<double> row;
        for (const std::string& strCell : Split(strLine, '\t'))
            row.push_back(strCell.empty() ? NAN : std::strtod(strCell.c_str(), nullptr));
        rows.push_back(row);
    }
    return rows;
}

// --component draws the fractions of a component over every species that
// holds it, so they add up to 1 at every point, whichever way it is named.
TEST(CliSolids, PlotFractionsOfTheComponentAsked) {
    CTempDir dir;
    struct Case {
        const char* pszArg;
        const char* pszTotal; // as the curves' names give it
        size_t nCurves;
    } cases[] = {{"Gly^-", "/C(Gly^-)", 5}, {"Gly-", "/C(Gly^-)", 5}, {"2", "/C(Cu^{2+})", 5},
                 {"H+", "/C(H^+)", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszArg);
        const std::string strOut = dir.File("f.txt");
        const Result r = RunCli({"plot", Sample("copper-glycine.tavo"), "--kind", "fraction",
                                 "--component", c.pszArg, "--encoding", "utf-8", "-o", strOut});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        std::string strHeader;
        const std::vector<std::vector<double>> rows = SeriesRows(ReadAll(strOut), strHeader);
        const std::vector<std::string> names = Split(strHeader, '\t');
        ASSERT_EQ(names.size(), c.nCurves + 1) << strHeader;
        for (size_t k = 1; k < names.size(); ++k)
            EXPECT_NE(names[k].find(c.pszTotal), std::string::npos) << names[k];
        ASSERT_FALSE(rows.empty());
        for (const std::vector<double>& row : rows) {
            ASSERT_EQ(row.size(), c.nCurves + 1);
            double dSum = 0;
            for (size_t k = 1; k < row.size(); ++k)
                dSum += row[k];
            EXPECT_NEAR(dSum, 1.0, 1e-5) << "at X = " << row[0];
        }
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--kind", "fraction", "--component", "4"},
          std::vector<std::string>{"--kind", "fraction", "--component", "Na+"},
          std::vector<std::string>{"--kind", "log", "--component", "1"}}) {
        std::vector<std::string> all{"plot", Sample("copper-glycine.tavo"), "-o", dir.File("bad.txt")};
        all.insert(all.end(), args.begin(), args.end());
        const Result r = RunCli(all);
        EXPECT_EQ(r.nExit, 2) << args.back();
        EXPECT_TRUE(r.strErr.find(args[1] == "log" ? "fraction" : "нет компонента «" + args.back() + "»") !=
                    std::string::npos)
            << r.strErr;
    }
}

// The samples with solid phases, calculated by tavo-cli and exported at full
// precision: at every point each mass balance holds to 1e-12 of its terms, a
// present solid is at saturation within 1e-9, an absent one is not above it,
// and each index is the one the exported concentrations give.
TEST(CliSolids, SamplesMeetTheConditionsOfEquilibriumAtEveryPoint) {
    int nWithSolids = 0;
    for (const SampleDef& sample : g_aSamples) {
        CSystem s;
        sample.pfnBuild(s);
        if (s.m_Solids.IsEmpty())
            continue;
        ++nWithSolids;
        SCOPED_TRACE(sample.pszFile);
        CTempDir dir;
        const std::string strCsv = dir.File("r.csv");
        const Result r = RunCli({"export", Sample(sample.pszFile), "-o", strCsv});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        std::map<std::string, std::vector<double>> t = ReadCsv(ReadAll(strCsv), 1);
        const int nc = s.m_nComponents, ns = s.m_nSpecies, nSolids = s.m_Solids.m_nSolids;
        auto name = [](const char* pszCp1251) { return platform::Cp1251ToUtf8(pszCp1251); };
        int nPresent = 0, nAbsent = 0;
        for (int p = 0; p < s.m_nPoints; ++p) {
            for (int c = 0; c < nc; ++c) {
                if ((s.m_nFlags & SF_BUFFER) && c == s.m_nBufferComponent)
                    continue; // fixed by its pX, not by a balance
                double dHeld = 0, dScale = 0;
                for (int j = 0; j < ns; ++j) {
                    const double d = s.m_pMatrix[j * nc + c] * t["[" + name(s.GetName(j)) + "]"].at(p);
                    dHeld += d;
                    dScale += std::fabs(d);
                }
                for (int k = 0; k < nSolids; ++k) {
                    const double d = s.m_Solids.m_aMatrix[k * nc + c] *
                                     t["n(" + name(s.m_Solids.GetName(k)) + ")"].at(p);
                    dHeld += d;
                    dScale += std::fabs(d);
                }
                EXPECT_NEAR(dHeld, t["C(" + name(s.GetName(c)) + ")"].at(p), 1e-12 * dScale)
                    << "component " << c << " point " << p + 1;
            }
            for (int k = 0; k < nSolids; ++k) {
                const std::string strSolid = name(s.m_Solids.GetName(k));
                const double n = t["n(" + strSolid + ")"].at(p), si = t["SI(" + strSolid + ")"].at(p);
                double dSI = s.m_Solids.m_aLnK[k] / TAVO_LN10;
                for (int c = 0; c < nc; ++c)
                    if (s.m_Solids.m_aMatrix[k * nc + c] != 0)
                        dSI += s.m_Solids.m_aMatrix[k * nc + c] *
                               std::log10(t["[" + name(s.GetName(c)) + "]"].at(p));
                if ((s.m_nFlags & SF_ACTIVITY) == 0) {
                    EXPECT_NEAR(si, dSI, 1e-9) << strSolid << " point " << p + 1;
                }
                EXPECT_GE(n, 0) << strSolid << " point " << p + 1;
                if (n > 0) {
                    ++nPresent;
                    EXPECT_NEAR(si, 0, 1e-9) << strSolid << " point " << p + 1;
                } else {
                    ++nAbsent;
                    EXPECT_LE(si, 1e-9) << strSolid << " point " << p + 1;
                }
            }
        }
        // Each sample shows its solids both coming down and absent.
        EXPECT_GT(nPresent, 0);
        EXPECT_GT(nAbsent, 0);
    }
    EXPECT_GE(nWithSolids, 2);
}

// --solids adds the solid phases to the log graph (lg n, no value where a
// solid is absent) and to the fraction graph (its share of the component,
// with which the species' shares add up to 1).
TEST(CliSolids, PlotDrawsTheSolidsAsked) {
    CTempDir dir;
    const std::string strDoc = Write(dir, "agcl.tvt", kAgCl);
    const std::string strOut = dir.File("g.txt");
    Result r = RunCli({"plot", strDoc, "--kind", "log", "--solids", "AgCl(s)", "--encoding", "utf-8",
                       "-o", strOut});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    std::string strHeader;
    std::vector<std::vector<double>> rows = SeriesRows(ReadAll(strOut), strHeader);
    std::vector<std::string> names = Split(strHeader, '\t');
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "lg(n(AgCl(s)))") << strHeader;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::isnan(rows[0].back()));
    EXPECT_TRUE(std::isnan(rows[1].back()));
    EXPECT_NEAR(rows[2].back(), std::log10(1e-3 - std::pow(10.0, -kLgK / 2)), 1e-5);

    r = RunCli({"plot", strDoc, "--kind", "fraction", "--component", "Ag+", "--encoding", "utf-8",
                "-o", strOut});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    rows = SeriesRows(ReadAll(strOut), strHeader);
    names = Split(strHeader, '\t');
    ASSERT_EQ(names.size(), 3u) << strHeader;
    EXPECT_EQ(names[1], "[Ag^+]/C(Ag^+)");
    EXPECT_EQ(names[2], "n(AgCl(s))/C(Ag^+)");
    ASSERT_EQ(rows.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(rows[p].size(), 3u);
        EXPECT_NEAR(rows[p][1] + rows[p][2], 1.0, 1e-5) << p;
    }
    EXPECT_EQ(rows[0][2], 0);
    EXPECT_NEAR(rows[2][2], 1 - std::pow(10.0, -kLgK / 2) / 1e-3, 1e-5);

    // --solids overrides the solids --component chose.
    r = RunCli({"plot", strDoc, "--kind", "fraction", "--component", "1", "--solids", "none", "-o",
                strOut});
    ASSERT_EQ(r.nExit, 0) << r.strErr;
    SeriesRows(ReadAll(strOut), strHeader);
    EXPECT_EQ(Split(strHeader, '\t').size(), 2u) << strHeader;

    struct Case {
        std::vector<std::string> args;
        const char* pszInMessage;
    } cases[] = {{{"--kind", "log", "--solids", "AgBr(s)"}, "нет твердой фазы «AgBr(s)»"},
                 {{"--kind", "log", "--solids", "1,2"}, "нет твердой фазы «2»"},
                 {{"--kind", "sum", "--solids", "all"}, "не sum"}};
    for (const Case& c : cases) {
        std::vector<std::string> all{"plot", strDoc, "-o", dir.File("bad.txt")};
        all.insert(all.end(), c.args.begin(), c.args.end());
        r = RunCli(all);
        EXPECT_EQ(r.nExit, 2) << c.args.back();
        EXPECT_NE(r.strErr.find(c.pszInMessage), std::string::npos) << r.strErr;
    }
}

} // namespace
