/*
 * Checks the activity arithmetic from the bottom up, then the text made from it. The Davies
 * coefficient and the ionic strength are compared with hand-worked numbers, and the per-point
 * tables of ComputeThermoTables with the same formulas applied to small systems. The fixture tests
 * hand such tables to FormatThermoText together with their system, so the concentrations must be
 * set before the tables are computed. The last test covers the point text, whose −1 for an
 * unusable entry is also the point number that makes the formatter give an empty text.
 */
#include "RunFixtures.h"

#include "calc/Thermo.h"
#include "tests/model/CommaLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace calctest;

namespace {

TEST(Davies, GammaOfASinglyChargedIon) {
    // lg γ1 = −0.505·(√I/(1 + √I) − 0.2·I)
    struct Case {
        double dI, dLgGamma;
    } cases[] = {{0, 0}, {0.001, -0.0153790}, {0.1, -0.1112279}, {1.0, -0.1515}};
    // For I = 0.1: √I = 0.3162, 0.3162/1.3162 = 0.2403, less 0.02 is 0.2203, and times −0.505
    // gives −0.1112.
    for (const Case& c : cases)
        EXPECT_NEAR(std::log10(DaviesGamma1(c.dI)), c.dLgGamma, 5e-7) << c.dI;
    // DaviesTerm is a natural logarithm with the sign turned, while the table above is decimal.
    EXPECT_DOUBLE_EQ(DaviesTerm(0.1), -std::log(DaviesGamma1(0.1)));
}

TEST(Davies, IonicStrengthCountsSquaredCharges) {
    const double aConc[3] = {0.01, 0.02, 0.5};
    const double aZ[3] = {1, -2, 0};
    // 0.5·(0.01·1 + 0.02·4) + 0.1 = 0.145; the 0.5 of the uncharged third species adds nothing.
    EXPECT_DOUBLE_EQ(IonicStrength(aConc, aZ, 3, 0.1), 0.5 * (0.01 + 4 * 0.02) + 0.1);
    // Without charges only the additional ionic strength is left.
    EXPECT_DOUBLE_EQ(IonicStrength(aConc, nullptr, 3, 0.1), 0.1);
}

TEST(ThermoTables, UnchargedSystemKeepsConcentrationsAndConstants) {
    CSystem s;
    Build(s, 2, {{"A", 0, 0, {1, 0}}, {"B", 0, 0, {0, 1}}, {"AB", 3.5, 0, {1, 1}}},
          {{0.1, 0.1}, {0.2, 0.1}});
    for (int i = 0; i < 6; ++i)
        s.m_pConc[i] = 0.01 * (i + 1);
    CThermoTables t;
    ComputeThermoTables(s, t);
    for (int p = 0; p < 2; ++p)
        for (int j = 0; j < 3; ++j) {
            // The tables run point by point, with the species of a point side by side: p = 1, j =
            // 2 is entry 5.
            const size_t k = p * 3 + j;
            EXPECT_EQ(t.m_aGamma[k], 1.0);
            EXPECT_EQ(t.m_aAct[k], s.m_pConc[k]);
            EXPECT_DOUBLE_EQ(t.m_aLgK[k], j == 2 ? 3.5 : 0.0);
        }
}

TEST(ThermoTables, ChargedSpeciesFollowDavies) {
    CSystem s;
    BuildDiprotic(s, {{0.01, 0.005}});
    const double aConc[5] = {0.004, 0.001, 2.5e-12, 0.002, 0.002};
    for (int j = 0; j < 5; ++j)
        s.m_pConc[j] = aConc[j];
    s.m_dExtraIonicStrength = 0.05;
    CThermoTables t;
    ComputeThermoTables(s, t);
    // (0.004 + 0.004 + 0.002)/2 + 0.05 gives I ≈ 0.055; the neutral fifth species is left out.
    const double dI = 0.5 * (0.004 + 4 * 0.001 + 2.5e-12 + 0.002) + 0.05;
    const double g1 = std::pow(10.0, -0.505 * (std::sqrt(dI) / (1 + std::sqrt(dI)) - 0.2 * dI));
    EXPECT_NEAR(t.m_aGamma[0], g1, 1e-12);
    // lg γ grows with z², so a double charge raises γ1 to the fourth power.
    EXPECT_NEAR(t.m_aGamma[1], std::pow(g1, 4), 1e-12); // z = 2
    EXPECT_NEAR(t.m_aGamma[4], 1.0, 0);
    EXPECT_NEAR(t.m_aAct[3], g1 * 0.002, 1e-15);
    // lgK′ = lgK − lgγ1·(z² − Σ m·z_i²): HB^- 1 − (1 + 4), H_2B 0 − (2 + 4), OH^- 1 − (−1).
    const double lg1 = std::log10(g1);
    EXPECT_NEAR(t.m_aLgK[3], 4 + 4 * lg1, 1e-9);
    EXPECT_NEAR(t.m_aLgK[4], 10 + 6 * lg1, 1e-9);
    EXPECT_NEAR(t.m_aLgK[2], -14 - 2 * lg1, 1e-9);
    // A component consists of itself alone, so its z² cancels and lgK′ stays exactly 0.
    EXPECT_EQ(t.m_aLgK[0], 0.0);
}

class ThermoText : public ::testing::Test {
protected:
    void SetUp() override {
        // Both charges are 0, so every γ is 1 and the activities printed below are the
        // concentrations set here.
        Build(m_s, 1, {{"H^+", 0, 0, {1}}, {"OH^-", -14, 0, {-1}}}, {{0.1}, {0.2}});
        const double aConc[4] = {0.1, 1e-13, 0.25, 4e-14};
        for (int i = 0; i < 4; ++i)
            m_s.m_pConc[i] = aConc[i];
        ComputeThermoTables(m_s, m_t);
    }
    std::string Text(int q, int nPoint, bool bTranspose, int nFormat) {
        // The preset text shows up in a comparison if a successful call fails to write its output.
        std::string str = "unchanged";
        EXPECT_TRUE(FormatThermoText(m_s, m_t, q, nPoint, bTranspose, nFormat, str));
        return str;
    }
    CSystem m_s;
    CThermoTables m_t;
};

TEST_F(ThermoText, RowsPerPoint) {
    EXPECT_EQ(Text(TQ_ACTIVITY, 0, false, 0), "#\tH^+\tOH^-\t\r\n1\t0.1\t1e-13\t\r\n2\t0.25\t4e-14\t\r\n");
    EXPECT_EQ(Text(TQ_LGK, 0, false, 3), "#\tH^+\tOH^-\t\r\n1\t0.00\t-14.00\t\r\n2\t0.00\t-14.00\t\r\n");
    // Point numbers start at 1 and 0 means all points; a single row keeps its own number, here 2.
    EXPECT_EQ(Text(TQ_GAMMA, 2, false, 6), "#\tH^+\tOH^-\t\r\n2\t1.00e+00\t1.00e+00\t\r\n");
}

TEST_F(ThermoText, DecimalPointWhateverTheLocale) {
    // Both texts are taken before the locale changes, to serve as the reference.
    const std::string strFixed = Text(TQ_LGK, 0, false, 3);
    const std::string strExp = Text(TQ_ACTIVITY, 0, false, 0);
    CCommaLocale loc;
    if (!loc.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    char sz[16];
    std::snprintf(sz, sizeof sz, "%.2f", 0.5);
    ASSERT_STREQ(sz, "0,50"); // the C library now writes the comma
    EXPECT_EQ(Text(TQ_LGK, 0, false, 3), strFixed);
    EXPECT_EQ(Text(TQ_ACTIVITY, 0, false, 0), strExp);
}

TEST_F(ThermoText, RowsPerSpeciesWhenTransposed) {
    EXPECT_EQ(Text(TQ_ACTIVITY, 0, true, 1), "#:\t1\t2\t\r\nH^+:\t0.1\t0.25\t\r\nOH^-:\t1E-13\t4E-14\t\r\n");
    // Format 4 pads to 12 characters with 8 decimals, so 1e-13 is shown as zero.
    EXPECT_EQ(Text(TQ_ACTIVITY, 1, true, 4), "#:\t1\t\r\nH^+:\t  0.10000000\t\r\nOH^-:\t  0.00000000\t\r\n");
}

TEST_F(ThermoText, OnePointOfASinglePointSystemEqualsAllPoints) {
    // The fixture's system has two points, so this comparison needs a system of its own.
    CSystem s;
    Build(s, 1, {{"H^+", 0, 0, {1}}, {"OH^-", -14, 0, {-1}}}, {{0.1}});
    s.m_pConc[0] = 0.1;
    s.m_pConc[1] = 1e-13;
    CThermoTables t;
    ComputeThermoTables(s, t);
    for (const bool bTranspose : {false, true}) {
        std::string strAll, strOne;
        ASSERT_TRUE(FormatThermoText(s, t, TQ_ACTIVITY, 0, bTranspose, 0, strAll));
        ASSERT_TRUE(FormatThermoText(s, t, TQ_ACTIVITY, 1, bTranspose, 0, strOne));
        EXPECT_EQ(strAll, strOne);
    }
}

TEST_F(ThermoText, EveryFormatEndsEachValueWithATab) {
    for (int f = 0; f < NUMBER_FORMATS; ++f) {
        const std::string str = Text(TQ_ACTIVITY, 1, false, f);
        char sz[64];
        std::snprintf(sz, sizeof sz, (std::string(g_aNumberFormats[f]) + "\t").c_str(), 0.1);
        // The leading "1\t" is the row number, which ties the match to the first value of the row.
        EXPECT_NE(str.find(std::string("1\t") + sz), std::string::npos) << g_aNumberFormats[f];
    }
}

TEST_F(ThermoText, InvalidPointEmptiesAndInvalidSelectionDoesNothing) {
    // Text also expects success here: an invalid point is not an error but gives an empty text.
    EXPECT_EQ(Text(TQ_LGK, -1, false, 0), "");
    std::string str = "kept";
    EXPECT_FALSE(FormatThermoText(m_s, m_t, 3, 0, false, 0, str));
    EXPECT_FALSE(FormatThermoText(m_s, m_t, -1, 0, false, 0, str));
    EXPECT_FALSE(FormatThermoText(m_s, m_t, 0, 0, false, 7, str));
    EXPECT_EQ(str, "kept");
}

TEST(ThermoPoint, ParsesTheWholeTextWithinTheRange) {
    struct Case {
        const char* pszText;
        int np;
        int nShown;
    } cases[] = {{"2.9", 3, 2}, {"1", 1, 1}, {"3", 3, 3},  {" 2", 3, 2},  {"1e0", 2, 1},
                 {"0", 3, -1},  {"abc", 3, -1}, {"4", 3, -1}, {"", 3, -1}, {"2x", 3, -1},
                 {"inf", 3, -1}, {"0x2", 3, -1}, {"-2", 3, -1}, {"0.5", 3, -1}};
    // A fraction is cut off, so "2.9" is 2 and "0.5" falls to 0, below the range. Trailing
    // characters, "inf" and hexadecimal are refused, although strtod would read a number from
    // them.
    for (const Case& c : cases)
        EXPECT_EQ(ParseThermoPoint(c.pszText, c.np), c.nShown) << '"' << c.pszText << '"';
}

} // namespace
