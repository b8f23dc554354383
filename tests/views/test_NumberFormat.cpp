/*
 * Checks number formatting against printf for each format in the table, with a decimal-comma
 * locale in force and through the dialog's examples. Format texts outside the table and indexes
 * out of range must fall back to "%g".
 */
#include "../model/CommaLocale.h"

#include "views/NumberFormat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Printf(const char* pszFormat, double d) {
    // In fixed notation 1e300 has 301 digits before the point, so a customary small buffer would
    // cut the reference text short.
    char sz[512];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    return sz;
}

TEST(NumberFormat, WritesWhatPrintfWritesInTheClassicLocale) {
    const double aValues[] = {
        0,     -0.0,      1,   -14.0025, 2.302585092994, 1e-07,    5092994.0000001,
        1e300, 123456789, 0.5, -1e-300,  100000,         999999.5, 1e-5};
    for (int f = 0; f < NUMBER_FORMATS; ++f)
        for (double d : aValues)
            EXPECT_EQ(FormatNumber(f, d), Printf(g_aNumberFormats[f], d))
                << g_aNumberFormats[f] << " of " << d;
}

TEST(NumberFormat, IgnoresTheUsersDecimalComma) {
    CCommaLocale comma;
    if (!comma.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(FormatNumber(0, 2.5), "2.5");
    // Format 4 is "%12.8f": the ten characters are padded to twelve.
    EXPECT_EQ(FormatNumber(4, 2.5), "  2.50000000");
}

TEST(NumberFormat, ExamplesOfTheFormatDialog) {
    const char* const aExamples[NUMBER_FORMATS] = {
        "2.30259; 1e-07; 5.09299e+06",
        "2.30259; 1E-07; 5.09299E+06",
        "2.302585; 0.000000; 5092994.000000",
        "2.30; 0.00; 5092994.00",
        "  2.30258509;   0.00000010; 5092994.00000010",
        "2.302585e+00; 1.000000e-07; 5.092994e+06",
        "2.30e+00; 1.00e-07; 5.09e+06",
    };
    for (int f = 0; f < NUMBER_FORMATS; ++f)
        EXPECT_EQ(FormatExample(f), aExamples[f]) << f;
}

TEST(NumberFormat, OnlyTheSevenFormatsAreEverUsed) {
    EXPECT_EQ(FindNumberFormat("%12.8f"), 4);
    EXPECT_EQ(FindNumberFormat("%12.8F"), -1);
    // Only an exact match counts; " %g" and "%10g" are valid for printf but not in the table.
    for (const char* psz : {"", "%s", "%n", "%g%s", "%10g", " %g"})
        EXPECT_EQ(ValidNumberFormat(psz), "%g") << psz;
    EXPECT_EQ(ValidNumberFormat("%.2e"), "%.2e");
    EXPECT_EQ(FormatNumber(99, 0.5), "0.5"); // out of range: "%g"
}

} // namespace
