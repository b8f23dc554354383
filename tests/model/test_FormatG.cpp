// AppendG against printf "%g" itself: the report's bytes depend on every
// digit, exponent and trailing-zero rule matching.
#include "model/FormatG.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Printf(double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%g", d);
    return sz;
}

void ExpectSame(double d) {
    ASSERT_EQ(FormatG(d), Printf(d)) << std::hexfloat << d;
    std::string str = "x";
    AppendGTab(str, d);
    ASSERT_EQ(str, "x" + Printf(d) + "\t") << std::hexfloat << d;
}

TEST(FormatG, EdgeValuesMatchPrintf) {
    const double aValues[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 1e-4, 9.99999e-5, 0.0001, 0.00012345678,
        1e-5, 123456.0, 999999.0, 999999.4, 999999.5, 999999.6, 1e6, 1234565.0, 1234575.0,
        9.999995, 9.9999949999, 0.000099999950, 99999.95, 2.5, 1.000005, 1.0000050000001,
        1e100, 1e-100, 1.5e-300, 1e300, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 5e-324,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::nan(""), 0.30102999566398120, 1.0 / 3.0, 2.0 / 3.0, 1e22, 1e23, 8.5e-15, 4.35e-8};
    for (const double d : aValues) {
        ExpectSame(d);
        ExpectSame(-d);
    }
    // Every power of ten and its neighbours, where the decade and the scale turn.
    for (int e = -320; e <= 308; ++e) {
        const double d = std::pow(10.0, e);
        ExpectSame(d);
        ExpectSame(std::nextafter(d, 0.0));
        ExpectSame(std::nextafter(d, HUGE_VAL));
        ExpectSame(d * 9.999995);
        ExpectSame(d * 1.000005);
    }
}

TEST(FormatG, RandomValuesMatchPrintf) {
    std::mt19937_64 rng(20261218);
    // Any bit pattern: every exponent, every significand.
    for (int i = 0; i < 100000; ++i) {
        const uint64_t u = rng();
        double d;
        std::memcpy(&d, &u, sizeof d);
        ExpectSame(d);
    }
    // Concentrations and volumes as a report holds them.
    std::uniform_real_distribution<double> lg(-30.0, 10.0);
    for (int i = 0; i < 100000; ++i)
        ExpectSame(std::pow(10.0, lg(rng)));
    // Six-digit values with a half in the seventh: the rounding boundaries.
    std::uniform_int_distribution<int> digits(100000, 999999), exp10(-40, 40);
    for (int i = 0; i < 100000; ++i) {
        const double d = (digits(rng) + 0.5) * std::pow(10.0, exp10(rng));
        ExpectSame(d);
        ExpectSame(std::nextafter(d, 0.0));
        ExpectSame(std::nextafter(d, HUGE_VAL));
    }
}

// The double nearest to the decimal text (strtod rounds correctly, pow need not).
double Nearest(const char* psz) {
    return std::strtod(psz, nullptr);
}

// d and its neighbours up to nSteps units in the last place either way.
void ExpectSameAround(double d, int nSteps) {
    ExpectSame(d);
    double dDown = d, dUp = d;
    for (int i = 0; i < nSteps; ++i) {
        dDown = std::nextafter(dDown, -HUGE_VAL);
        dUp = std::nextafter(dUp, HUGE_VAL);
        ExpectSame(dDown);
        ExpectSame(dUp);
    }
}

TEST(FormatG, EveryDecadeAtItsTurns) {
    // In every decade of doubles: the power of ten itself, the values just under
    // it that round up into it (9.999995 and beyond) or just fail to, the
    // six-digit ties nearest a double can come, and 999999.5-like values.
    const char* const apszMantissas[] = {"1",        "9.999995", "9.9999949999", "9.99999",
                                         "9.9999951", "1.000005", "1.234565",    "1.234575",
                                         "9.999985", "5.000005", "2.5",          "1.00000500000001"};
    char sz[64];
    for (int e = -324; e <= 308; ++e)
        for (const char* psz : apszMantissas) {
            std::snprintf(sz, sizeof sz, "%se%d", psz, e);
            const double d = Nearest(sz);
            ExpectSameAround(d, 2);
            ExpectSameAround(-d, 1);
        }
}

TEST(FormatG, ExactTiesRoundToEven) {
    // A seven-digit D ending in 5 times 10^j is a double exactly when D·5^j is
    // below 2^53 (j >= 0) or when 5^-j divides D (j < 0, where the value is
    // D/5^-j times a power of two): the only true ties at six digits. printf
    // rounds them to even; the scaled value of each is within a rounding of
    // the half, so it must reach the exact path.
    std::mt19937_64 rng(20270102);
    std::uniform_int_distribution<int> tens(100000, 999999);
    int nTies = 0;
    for (int j = -10; j <= 12; ++j) {
        int64_t n5 = 1; // 5^|j|
        for (int i = 0; i < (j < 0 ? -j : j); ++i)
            n5 *= 5;
        for (int k = 0; k < 2000; ++k) {
            int64_t nD = int64_t{tens(rng)} * 10 + 5;
            if (j < 0)
                nD = (nD / n5 | 1) * n5; // an odd multiple of 5^-j: it ends in 5
            if (nD < 1000000 || nD % 10 != 5)
                continue;
            const double d = j >= 0 ? static_cast<double>(nD * n5) * std::ldexp(1.0, j)
                                    : std::ldexp(static_cast<double>(nD / n5), j);
            ExpectSameAround(d, 1);
            ++nTies;
        }
    }
    EXPECT_GT(nTies, 20000);
    // Ties whose rounding goes each way, in every layout.
    const struct {
        double d;
        const char* pszG;
    } aTies[] = {{1234565.0, "1.23456e+06"}, {1234575.0, "1.23458e+06"}, {9999995.0, "1e+07"},
                 {0.001953125, "0.00195312"}, {0.0009765625, "0.000976562"},
                 {1.953125, "1.95312"},       {19.53125, "19.5312"},      {-5.859375, "-5.85938"}};
    for (const auto& tie : aTies) {
        ExpectSame(tie.d);
        EXPECT_EQ(FormatG(tie.d), tie.pszG);
    }
}

TEST(FormatG, ValuesAtTheEdgeOfTheExactBand) {
    // The scaled value just inside and just outside the distance from a half
    // where the exact path takes over, in every decade of the fast range: both
    // sides must give printf's digits.
    std::mt19937_64 rng(5);
    std::uniform_int_distribution<int> digits(100000, 999999);
    const double aOffsets[] = {-2e-6, -1.0000001e-6, -0.9999999e-6, -1e-7, 1e-7,
                               0.9999999e-6, 1.0000001e-6, 2e-6, 1e-5, -1e-5};
    for (int e = -303; e <= 308; ++e)
        for (const double dOffset : aOffsets) {
            const double dScaled = digits(rng) + 0.5 + dOffset;
            const double d = dScaled * Nearest(("1e" + std::to_string(e - 5)).c_str());
            if (std::isfinite(d))
                ExpectSame(d);
        }
}

TEST(FormatG, LargeRandomComparison) {
    std::mt19937_64 rng(20270103);
    // Uniform in the logarithm over every decade of doubles, subnormals too.
    std::uniform_real_distribution<double> lg(-323.0, 308.0);
    for (int i = 0; i < 100000; ++i) {
        const double d = std::pow(10.0, lg(rng));
        ExpectSame(d);
        ExpectSame(-d);
    }
    // Six-digit values with a half in the seventh, over the whole range.
    std::uniform_int_distribution<int> digits(100000, 999999), exp10(-307, 302);
    for (int i = 0; i < 50000; ++i) {
        const double d = (digits(rng) + 0.5) * std::pow(10.0, exp10(rng));
        ExpectSameAround(d, 1);
    }
    // Short decimals as a user types them: one to seven digits at any scale.
    std::uniform_int_distribution<int> shortDigits(1, 9999999), exp10Short(-30, 30);
    char sz[32];
    for (int i = 0; i < 50000; ++i) {
        std::snprintf(sz, sizeof sz, "%de%d", shortDigits(rng), exp10Short(rng));
        ExpectSame(Nearest(sz));
    }
}

TEST(FormatG, RowsAreTheirNumbersInTurn) {
    // Rows mixing every path (the fast one, exact ties, zeros, subnormals,
    // infinities, NaN) and every length, after a text that must stay.
    std::mt19937_64 rng(11);
    std::vector<double> a = {0.0, -0.0, 1234565.0, 5e-324, -DBL_MAX, kInf, kNaN,
                             0.001953125, 999999.5, 1e-5, -0.000123457, 1e100};
    std::uniform_real_distribution<double> lg(-40.0, 40.0);
    for (int i = 0; i < 2000; ++i)
        a.push_back((i % 2 != 0 ? -1 : 1) * std::pow(10.0, lg(rng)));
    for (const size_t nRow : {size_t{0}, size_t{1}, size_t{3}, size_t{12}, a.size()}) {
        std::string strRows = "head\r\n", strOneByOne = strRows;
        for (size_t i = 0; i + nRow <= a.size() && nRow > 0; i += nRow) {
            AppendGTabs(strRows, a.data() + i, nRow);
            for (size_t j = i; j < i + nRow; ++j)
                strOneByOne += Printf(a[j]) + "\t";
        }
        AppendGTabs(strRows, a.data(), 0);
        ASSERT_EQ(strRows, strOneByOne) << nRow;
    }
}

// The characters of every format for the values that test each rule: signed
// zero, rounding to even at the last digit, the switch between %f and %e in
// %g, subnormals, the width of %12.8f and the texts of infinity and NaN.

struct FormatCase {
    double d;
    const char* apszText[NUMBER_FORMATS];
};
const FormatCase kFormatCases[] = {
    {0, {"0", "0", "0.000000", "0.00", "  0.00000000", "0.000000e+00", "0.00e+00"}},
    {-0.0, {"-0", "-0", "-0.000000", "-0.00", " -0.00000000", "-0.000000e+00", "-0.00e+00"}},
    {1, {"1", "1", "1.000000", "1.00", "  1.00000000", "1.000000e+00", "1.00e+00"}},
    {-14.0025, {"-14.0025", "-14.0025", "-14.002500", "-14.00", "-14.00250000", "-1.400250e+01", "-1.40e+01"}},
    {0.1, {"0.1", "0.1", "0.100000", "0.10", "  0.10000000", "1.000000e-01", "1.00e-01"}},
    {2.302585092994, {"2.30259", "2.30259", "2.302585", "2.30", "  2.30258509", "2.302585e+00", "2.30e+00"}},
    {1e-07, {"1e-07", "1E-07", "0.000000", "0.00", "  0.00000010", "1.000000e-07", "1.00e-07"}},
    {5092994.0000001, {"5.09299e+06", "5.09299E+06", "5092994.000000", "5092994.00", "5092994.00000010", "5.092994e+06", "5.09e+06"}},
    {999999.5, {"1e+06", "1E+06", "999999.500000", "999999.50", "999999.50000000", "9.999995e+05", "1.00e+06"}},
    {0.125, {"0.125", "0.125", "0.125000", "0.12", "  0.12500000", "1.250000e-01", "1.25e-01"}},
    {1e-5, {"1e-05", "1E-05", "0.000010", "0.00", "  0.00001000", "1.000000e-05", "1.00e-05"}},
    {123456789, {"1.23457e+08", "1.23457E+08", "123456789.000000", "123456789.00", "123456789.00000000", "1.234568e+08", "1.23e+08"}},
    {1e22, {"1e+22", "1E+22", "10000000000000000000000.000000", "10000000000000000000000.00", "10000000000000000000000.00000000", "1.000000e+22", "1.00e+22"}},
    {-1e-300, {"-1e-300", "-1E-300", "-0.000000", "-0.00", " -0.00000000", "-1.000000e-300", "-1.00e-300"}},
    {5e-324, {"4.94066e-324", "4.94066E-324", "0.000000", "0.00", "  0.00000000", "4.940656e-324", "4.94e-324"}},
    {kInf, {"inf", "INF", "inf", "inf", "         inf", "inf", "inf"}},
    {-kInf, {"-inf", "-INF", "-inf", "-inf", "        -inf", "-inf", "-inf"}},
    {kNaN, {"nan", "NAN", "nan", "nan", "         nan", "nan", "nan"}},
};

TEST(NumberFormats, EachFormatWritesTheseCharacters) {
    for (const FormatCase& c : kFormatCases)
        for (int f = 0; f < NUMBER_FORMATS; ++f) {
            EXPECT_EQ(FormatNumber(f, c.d), c.apszText[f]) << g_aNumberFormats[f] << " of " << c.d;
            std::string str = "x";
            AppendNumber(str, f, c.d);
            EXPECT_EQ(str, std::string("x") + c.apszText[f]) << g_aNumberFormats[f];
        }
}

TEST(NumberFormats, LongFixedTextsAreWhole) {
    // %f of 1e300 is 301 digits, 1e308 309: beyond any small buffer.
    for (double d : {1e300, -1e308, DBL_MAX}) {
        char sz[512];
        for (int f : {2, 3, 4}) {
            std::snprintf(sz, sizeof sz, g_aNumberFormats[f], d);
            EXPECT_EQ(FormatNumber(f, d), sz) << g_aNumberFormats[f] << " of " << d;
        }
    }
}

TEST(NumberFormats, OutOfRangeIsG) {
    for (int f : {-1, NUMBER_FORMATS, 99})
        EXPECT_EQ(FormatNumber(f, 0.1), "0.1") << f;
}

struct GeneralCase {
    double d;
    const char* pszG15; // "%.15g"
    const char* pszSignedG; // "%+g"
};
const GeneralCase kGeneralCases[] = {
    {0, "0", "+0"},
    {-0.0, "-0", "-0"},
    {1, "1", "+1"},
    {-14.0025, "-14.0025", "-14.0025"},
    {0.1, "0.1", "+0.1"},
    {2.302585092994, "2.302585092994", "+2.30259"},
    {1e-07, "1e-07", "+1e-07"},
    {5092994.0000001, "5092994.0000001", "+5.09299e+06"},
    {999999.5, "999999.5", "+1e+06"},
    {0.125, "0.125", "+0.125"},
    {1e-5, "1e-05", "+1e-05"},
    {123456789, "123456789", "+1.23457e+08"},
    {1e22, "1e+22", "+1e+22"},
    {1e300, "1e+300", "+1e+300"},
    {-1e-300, "-1e-300", "-1e-300"},
    {5e-324, "4.94065645841247e-324", "+4.94066e-324"},
    {kInf, "inf", "+inf"},
    {-kInf, "-inf", "-inf"},
    {kNaN, "nan", "+nan"},
};

TEST(NumberFormats, FieldAndSignedTexts) {
    for (const GeneralCase& c : kGeneralCases) {
        EXPECT_EQ(FormatGeneral(c.d, 15), c.pszG15) << c.d;
        EXPECT_EQ(FormatSignedG(c.d), c.pszSignedG) << c.d;
    }
}

TEST(NumberFormats, FindAndValidate) {
    for (int f = 0; f < NUMBER_FORMATS; ++f) {
        EXPECT_EQ(FindNumberFormat(g_aNumberFormats[f]), f);
        EXPECT_EQ(ValidNumberFormat(g_aNumberFormats[f]), g_aNumberFormats[f]);
    }
    for (const char* psz : {"", "%G ", "%.15g", "%+g", "%12.8F"}) {
        EXPECT_EQ(FindNumberFormat(psz), -1) << psz;
        EXPECT_EQ(ValidNumberFormat(psz), "%g") << psz;
    }
}

} // namespace
