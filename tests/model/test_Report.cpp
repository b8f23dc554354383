/*
 * Compares finished reports byte for byte with text written out by hand or built with snprintf, in
 * code page 1251 with CRLF line ends. Each test fills the arrays of a CSystem directly and formats
 * it, so the stored numbers are what must appear. Separate tests cover long tables built in parts,
 * the digits of awkward doubles and a locale with a decimal comma. The last ones take the default
 * file name and the writing of the file, where a message recorder catches what the user would be
 * told.
 */
#include "model/Report.h"

#include "CommaLocale.h"

#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace {

// The literals in this source are UTF-8 while the report is in code page 1251, so expected
// Cyrillic text has to pass through here before it is compared or searched for.
std::string Cp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

// Sets only the two concentrations; the title, the counts and the composition matrix in the
// expected text come from a newly constructed CSystem. With no flags set by the test, the
// titration and buffer sections must be absent.
TEST(Report, NewSystemAfterACalculation) {
    CSystem sys;
    sys.m_pConc[0] = 1e-07;
    sys.m_pConc[1] = 1.5e-12;
    const std::string strExpected =
        Cp1251("\r\n"
               "Система: Без названия\r\n\r\n"
               "Число компонентов: 1\r\nОбщее число частиц: 2\r\nЧисло точек плана: 1\r\n\r\n"
               "Матрица состава (lgK, ||V||, имя частицы)\r\n"
               "0\t1\tH^+\r\n"
               "-14.0025\t-1\tOH^-\r\n"
               "\r\n"
               "Общие концентрации компонентов в каждой точке плана, моль/л\r\n"
               "0\t\r\n"
               "Матрица равновесного состава, моль/л\r\n"
               "1e-07\t1.5e-12\t\r\n");
    EXPECT_EQ(FormatReport(sys), strExpected);
}

// Titration and buffer mode together, a title with percent signs, numbers on
// both sides of the "%g" switch to exponent form.
TEST(Report, TitrationAndBufferMode) {
    CSystem sys;
    // The arguments are components, species and plan points. The composition matrix and the
    // concentrations then hold 2 x 3 = 6 values each, and the plan 2 x 2 = 4.
    sys.Resize(2, 3, 2);
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    // The title must come out literally: used as a printf format, its "%s" and "%d" would read
    // arguments that do not exist.
    sys.SetTitle(Cp1251("Тест 100% %s %d").c_str());
    sys.SetName(0, "H^+");
    sys.SetName(1, "Ac^-");
    sys.SetName(2, "HAc");
    // Constants are stored as natural logarithms and reported as decimal ones, so 4.76 * TAVO_LN10
    // has to appear as 4.76.
    const double adLnK[] = {0, 0, 4.76 * TAVO_LN10};
    // One row per species, one column per component: {1, 0} is H^+, {0, 1} is Ac^- and {1, 1} is
    // HAc.
    const double adMatrix[] = {1, 0, 0, 1, 1, 1};
    for (int j = 0; j < 3; ++j)
        sys.m_pLnK[j] = adLnK[j];
    for (int i = 0; i < 6; ++i)
        sys.m_pMatrix[i] = adMatrix[i];
    // Index 1 selects Ac^-, whose name must then appear in both buffer sentences of the report.
    sys.m_nBufferComponent = 1;
    sys.m_dInitialVolume = 0.05;
    sys.m_dTitrantConc = 0.1;
    sys.m_pInitialConc[0] = 0.01;
    sys.m_pInitialConc[1] = 0.01;
    sys.m_pTitrantAmount[0] = -1;
    sys.m_pTitrantAmount[1] = 0;
    sys.m_pVolumes[0] = 0;
    sys.m_pVolumes[1] = 0.001;
    // Totals at the two volumes. At 0.001 l the first is (0.01 * 0.05 - 0.1 * 0.001) / 0.051 =
    // 0.00784314 and the second 0.01 * 0.05 / 0.051 = 0.00980392.
    const double adPlan[] = {0.01, 0.01, 0.0078431372549, 0.0098039215686};
    for (int i = 0; i < 4; ++i)
        sys.m_pPlan[i] = adPlan[i];
    sys.m_pPX[0] = 7;
    sys.m_pPX[1] = 7.5;
    // Three species for the first point, then three for the second. Six significant digits turn
    // 3.16227766e-08 into 3.16228e-08 and 123456789 into 1.23457e+08; 0.0001 stays in fixed form
    // while 1e-05 does not.
    const double adConc[] = {1e-05, 0.0001, 0.00999, 3.16227766e-08, 123456789.0, 0};
    for (int i = 0; i < 6; ++i)
        sys.m_pConc[i] = adConc[i];

    // Rows of the plan and of the equilibrium table end with a tab before the CRLF, but the
    // single-column volumes and pX rows do not.
    const std::string strExpected = Cp1251(
        "\r\n"
        "Система: Тест 100% %s %d\r\n\r\n"
        "Число компонентов: 2\r\nОбщее число частиц: 3\r\nЧисло точек плана: 2\r\n\r\n"
        "Матрица состава (lgK, ||V||, имя частицы)\r\n"
        "0\t1\t0\tH^+\r\n"
        "0\t0\t1\tAc^-\r\n"
        "4.76\t1\t1\tHAc\r\n"
        "\r\n"
        "Концентрации рассчитываются, исходя из объемов титранта\r\n"
        "и параметров титриметрической системы\r\n\r\n"
        "При расчете учитывается буферная концентрация частицы Ac^-\r\n\r\n"
        "Параметры титрования:\r\n"
        "Начальный объем системы: 0.05 л\r\n"
        "Концентрация титранта: 0.1 моль/л\r\n"
        "Компонент: нач. конц-ция; кол-во, вносимое титрантом (моль/моль титранта)\r\n"
        "H^+:\t 0.01;\t -1\r\n"
        "Ac^-:\t 0.01;\t 0\r\n"
        "Объемы титранта в каждой точке плана, л\r\n"
        "0\r\n"
        "0.001\r\n"
        "Общие концентрации компонентов в каждой точке плана, моль/л\r\n"
        "0.01\t0.01\t\r\n"
        "0.00784314\t0.00980392\t\r\n"
        "Равновесная концентрация частицы Ac^- зафиксирована и равна в каждой точке плана, pX\r\n"
        "7\r\n"
        "7.5\r\n"
        "Матрица равновесного состава, моль/л\r\n"
        "1e-05\t0.0001\t0.00999\t\r\n"
        "3.16228e-08\t1.23457e+08\t0\t\r\n");
    EXPECT_EQ(FormatReport(sys), strExpected);
}

// The tables of a long plan are formatted in pieces at once: every row is
// still where it belongs, the pieces' seams too, and the head is what it is
// for a short plan.
TEST(Report, LongPlanTablesKeepEveryRowInOrder) {
    constexpr int np = 70001; // several pieces of every table, the last one short
    CSystem sys;
    sys.Resize(2, 2, np);
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    sys.SetName(0, "H^+");
    sys.SetName(1, "L^-");
    sys.m_pMatrix[0] = sys.m_pMatrix[3] = 1;
    sys.m_nBufferComponent = 1;
    std::string strVolumes, strPlan, strPX;
    char sz[64];
    // Within each table no two rows read the same even at six digits, so a lost, doubled or
    // swapped row changes the text. The volume runs from 0 to 0.7 and pX from 3 to 10.
    for (int p = 0; p < np; ++p) {
        sys.m_pVolumes[p] = p * 1e-5;
        sys.m_pPlan[2 * p] = 1.0 / (p + 1);
        // The minus applies to the int p, so row 0 holds plain 0 and not -0, which would print as
        // "-0".
        sys.m_pPlan[2 * p + 1] = -p * 1e-7;
        sys.m_pPX[p] = 3 + p * 1e-4;
        std::snprintf(sz, sizeof sz, "%g\r\n", sys.m_pVolumes[p]);
        strVolumes += sz;
        std::snprintf(sz, sizeof sz, "%g\t%g\t\r\n", sys.m_pPlan[2 * p], sys.m_pPlan[2 * p + 1]);
        strPlan += sz;
        std::snprintf(sz, sizeof sz, "%g\r\n", sys.m_pPX[p]);
        strPX += sz;
    }
    const std::string strHead = FormatReportHead(sys);
    const std::string strVolumesTitle = Cp1251("Объемы титранта в каждой точке плана, л\r\n");
    const std::string strPlanTitle =
        Cp1251("Общие концентрации компонентов в каждой точке плана, моль/л\r\n");
    const std::string strPXTitle = Cp1251(
        "Равновесная концентрация частицы L^- зафиксирована и равна в каждой точке плана, pX\r\n");
    // The head ends with the title of the equilibrium table; the rows of that table are not part
    // of it.
    const std::string strTail = strVolumesTitle + strVolumes + strPlanTitle + strPlan + strPXTitle +
                                strPX + Cp1251("Матрица равновесного состава, моль/л\r\n");
    // Must stop the test on failure: the unsigned subtraction below would wrap if the head were
    // shorter than the tail.
    ASSERT_GT(strHead.size(), strTail.size());
    // Comparing to a bool keeps a mismatch from printing both very long texts.
    EXPECT_TRUE(strHead.compare(strHead.size() - strTail.size(), strTail.size(), strTail) == 0);
    std::vector<std::string> aParts = FormatReportHeadParts(sys);
    // A count above ten shows that the tables really were cut up; joining the parts in order must
    // then give the head with nothing lost or added at a seam.
    EXPECT_GT(aParts.size(), 10u);
    std::string strJoined;
    for (const std::string& str : aParts)
        strJoined += str;
    EXPECT_TRUE(strJoined == strHead);
}

// Values where a "%g" writer could go wrong: every magnitude from the
// subnormals to the overflow, signs, zeros of both signs, the ends of the
// range, non-finite values, values next to powers of ten and to the rounding
// boundaries of six digits, exact ties, and random bit patterns.
std::vector<double> AwkwardValues() {
    // Hand-picked cases. 999999.5 rounds up into the next decade and prints as 1e+06, while the
    // ties 1234565 and 1234575 go to the even digit, 1.23456e+06 and 1.23458e+06.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  DBL_MIN,
                                  -DBL_MIN,
                                  std::nextafter(DBL_MIN, 0.0),
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_EPSILON,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  9.999995,
                                  9.9999949999999,
                                  99999.95,
                                  999999.5,
                                  999999.4999999,
                                  0.0001,
                                  0.00001,
                                  0.000099999995,
                                  0.00009999995,
                                  1234565.0, // exact ties at the sixth digit
                                  1234575.0,
                                  9999995.0,
                                  2.5e-7,
                                  -14.0025,
                                  1.5e-12,
                                  123456789.0};
    // The ends leave the finite range on purpose: 10^-324 becomes 0 and 9.999995 * 10^308 becomes
    // infinity. Both are still valid inputs, since the expected text is made from the same double.
    for (int k = -324; k <= 308; ++k) {
        for (double m : {1.0, 9.999995, 9.9999949, 9.9999951, 1.000005, 5.0, 1.234565}) {
            const double d = m * std::pow(10.0, k);
            for (double v : {d, std::nextafter(d, 0.0), std::nextafter(d, HUGE_VAL)}) {
                values.push_back(v);
                values.push_back(-v);
            }
        }
    }
    // Covers each power of two a double can hold, from the smallest subnormal, 2^-1074, up to
    // 2^1023.
    for (int e = -1074; e <= 1023; ++e)
        values.push_back(std::ldexp(1.0, e));
    // A fixed seed repeats the same sequence on each run, so a failing value can be found again.
    std::mt19937_64 rng(1851);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-320, 300);
    for (int i = 0; i < 200000; ++i) {
        values.push_back((i % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, decade(rng)));
        // Raw bits also reach NaNs with odd payloads and either sign. Copying the bytes avoids
        // reading an integer through a double pointer, which is undefined.
        const uint64_t nBits = rng();
        double d;
        std::memcpy(&d, &nBits, sizeof d);
        values.push_back(d);
    }
    return values;
}

// Every number of the results table is written as printf "%g" writes it.
TEST(Report, NumbersAreWrittenAsPrintfGDoes) {
    const std::vector<double> values = AwkwardValues();
    CSystem sys;
    // One component, one species and one plan point per value, so each line of the equilibrium
    // table holds exactly one number and line p belongs to values[p].
    sys.Resize(1, 1, static_cast<int>(values.size()));
    sys.SetName(0, "X");
    std::string strExpected;
    for (size_t p = 0; p < values.size(); ++p) {
        sys.m_pPlan[p] = 0;
        sys.m_pConc[p] = values[p];
        char sz[64];
        std::snprintf(sz, sizeof sz, "%g", values[p]);
        strExpected += sz;
        strExpected += "\t\r\n";
    }
    const std::string strReport = FormatReport(sys);
    const std::string strTitle = Cp1251("Матрица равновесного состава, моль/л\r\n");
    // The equilibrium table closes the report, so everything after its title can be compared
    // whole.
    const size_t nTable = strReport.rfind(strTitle);
    ASSERT_NE(nTable, std::string::npos);
    const std::string strTable = strReport.substr(nTable + strTitle.size());
    if (strTable == strExpected)
        return;
    // Name the first value written differently.
    size_t nLine = 0, nPos = 0;
    // Walks both texts line by line while they agree. As all earlier lines are equal, one position
    // serves both texts, and nLine is the index of the value at fault.
    while (strTable.compare(nPos, strTable.find('\n', nPos) - nPos, strExpected, nPos,
                            strExpected.find('\n', nPos) - nPos) == 0) {
        nPos = strExpected.find('\n', nPos) + 1;
        ++nLine;
    }
    char sz[64];
    // "%a" shows the double exactly in hexadecimal, where "%g" could hide which neighbour it is.
    std::snprintf(sz, sizeof sz, "%a", values[nLine]);
    FAIL() << "value " << sz << ": written as "
           << strTable.substr(nPos, strTable.find('\t', nPos) - nPos) << ", printf writes "
           << strExpected.substr(nPos, strExpected.find('\t', nPos) - nPos);
}

// A locale whose decimal separator is a comma (as a GUI started under a
// Russian locale has) does not change the report.
TEST(Report, DecimalPointWhateverTheLocale) {
    CSystem sys;
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    sys.m_pConc[1] = 1.5e-12;
    sys.m_pPX[0] = 7.25;
    // The reference has to be made before the locale changes. The two asserts after it make sure
    // it contains fractions, without which the final comparison would prove nothing.
    const std::string strClassic = FormatReport(sys);
    ASSERT_NE(strClassic.find("1.5e-12\t"), std::string::npos);
    ASSERT_NE(strClassic.find("0.05"), std::string::npos);
    CCommaLocale loc;
    if (!loc.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    char sz[16];
    // Shows that a plain snprintf is affected at this point, so an equal report means the
    // formatter does not depend on the locale.
    std::snprintf(sz, sizeof sz, "%g", 0.05);
    ASSERT_STREQ(sz, "0,05"); // the C library now writes the comma
    EXPECT_EQ(FormatReport(sys), strClassic);
}

// A new system has two species, so -1 lies below the valid indices, 2 is the first above them and
// 1000000 is far outside. The report must keep both sentences with an empty name, hence the space
// before the line end and the double space.
TEST(Report, BufferComponentThatNamesNoSpeciesIsLeftUnnamed) {
    CSystem sys;
    sys.m_nFlags = SF_BUFFER;
    for (int b : {-1, 2, 1000000}) {
        sys.m_nBufferComponent = b;
        const std::string str = FormatReport(sys);
        EXPECT_NE(str.find(Cp1251("буферная концентрация частицы \r\n")), std::string::npos) << b;
        EXPECT_NE(str.find(Cp1251("Равновесная концентрация частицы  зафиксирована")),
                  std::string::npos)
            << b;
    }
}

// Only the part after the last dot is replaced, so "run.1.tavo" keeps its ".1". An empty result
// means that no default name can be derived.
TEST(ReportName, DotRule) {
    struct Case {
        const char* pszDoc;
        const char* pszReport;
    } cases[] = {
        {"C:\\data\\run.1.tavo", "C:\\data\\run.1.txt"},
        {"/home/chem/run.1.tavo", "/home/chem/run.1.txt"},
        {"/home/chem/acid.tavo", "/home/chem/acid.txt"},
        {"", ""},                   // a new, unsaved document
        {"/home/chem/acid", ""},    // no dot
        {"/home/chem.v2/acid", ""}, // the only dot is in a folder name
        {".tavo", ""},              // nothing before the dot
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDefaultReportName(c.pszDoc), c.pszReport) << c.pszDoc;
}

TEST(ReportFile, WritesTheReportBytes) {
    CSystem sys;
    const std::string strPath = testing::TempDir() + "tavo-report-test.txt";
    { std::ofstream(strPath) << "an older, longer file that must be truncated entirely"; }
    // Has to exist before the write, so that any message raised by it is recorded; a successful
    // write must raise none.
    platform::CMessageRecorder recorder;
    ASSERT_TRUE(WriteReportFile(strPath, sys));
    // Binary mode keeps the CRLF pairs as they are on disk, so the comparison is of the actual
    // bytes.
    std::ifstream in(strPath, std::ios::binary);
    const std::string strFile((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(strFile, FormatReport(sys));
    EXPECT_TRUE(recorder.m_entries.empty());
    std::filesystem::remove(strPath);
}

TEST(ReportFile, FailuresAreReported) {
    CSystem sys;
    platform::CMessageRecorder recorder;
    // The folder is missing, so the failure comes from opening the file, and the message must
    // quote the path.
    const std::string strMissing = testing::TempDir() + "no-such-folder-tavo/report.txt";
    EXPECT_FALSE(WriteReportFile(strMissing, sys));
    ASSERT_EQ(recorder.m_entries.size(), 1u);
    EXPECT_EQ(recorder.m_entries[0].strText,
              Cp1251("Нарушение доступа к файлу ") + strMissing +
                  Cp1251("\nПроверьте, возможно этот файл открыт другой программой"));
    EXPECT_EQ(recorder.m_entries[0].nIcon, platform::MSG_ICON_STOP);

    // This device opens normally and fails only when data is written, so it reaches the write
    // error with its own text and no icon. The recorder still holds the first message, hence entry
    // 1. Systems without the device skip this part.
    if (std::filesystem::exists("/dev/full")) { // every write there fails: disk full
        EXPECT_FALSE(WriteReportFile("/dev/full", sys));
        ASSERT_EQ(recorder.m_entries.size(), 2u);
        EXPECT_EQ(recorder.m_entries[1].strText, Cp1251("Ошибка записи в файл!"));
        EXPECT_EQ(recorder.m_entries[1].nIcon, platform::MSG_ICON_NONE);
    }
}

} // namespace
