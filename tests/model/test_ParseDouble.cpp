/*
 * Checks ParseDouble against a table of texts, each with its expected success flag and value, and
 * then again while the C locale has a decimal comma. Before a text that must be refused, the
 * output variable holds a value such as 123 or 7, so a write on failure would show.
 */
#include "model/ParseDouble.h"

#include "CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

TEST(ParseDouble, AcceptsWhatStrtodReadsInTheClassicLocaleOrWithADecimalComma) {
    struct Case {
        const char* pszText;
        bool bOk;
        double dValue;
    };
    // Empty text counts as 0, yet a lone space is refused. Leading blanks are skipped, trailing
    // ones are not. One separator of either kind may appear: "1,234" gives 1.234, while "1,234,5"
    // and "1.2,5" fail.
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"1.5", true, 1.5},
        {"-14", true, -14},
        {"+2.5e3", true, 2500},
        {"1E-3", true, 1e-3},
        {"  \t-0.25", true, -0.25},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e-400", true, 0}, // underflow: the nearest double is 0
        {"1,5", true, 1.5},  // the decimal comma of a Russian desktop
        {"-0,505", true, -0.505},
        {"1,5e-3", true, 1.5e-3},
        {",5", true, 0.5},
        {"1,234", true, 1.234}, // never a thousands separator
        {"1,234,5", false, 0},
        {"1.2,5", false, 0},
        {"1,5.", false, 0},
        {",", false, 0},
        {"1,5 ", false, 0},
        {"1.5 ", false, 0},
        {"1.5x", false, 0},
        {"abc", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {"--1", false, 0},
        {"inf", false, 0},
        {"-INF", false, 0},
        {"infinity", false, 0},
        {"nan", false, 0},
        {"NAN(1)", false, 0},
        {"0x1A", false, 0},
        {" 0X10", false, 0},
        {"0x1p3", false, 0},
        {"1e999", false, 0}, // overflows to infinity
        {"-1e309", false, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.pszText);
        double d = 123.0;
        EXPECT_EQ(ParseDouble(tc.pszText, d), tc.bOk);
        if (tc.bOk)
            EXPECT_EQ(d, tc.dValue);
        else
            EXPECT_EQ(d, 123.0); // untouched on failure
    }
    double d = 123.0;
    // A null pointer is a failure, unlike the empty text, which succeeds with 0.
    EXPECT_FALSE(ParseDouble(nullptr, d));
    EXPECT_EQ(d, 123.0);
}

TEST(ParseDouble, KeepsTheFullStopUnderALocaleWithDecimalComma) {
    CCommaLocale loc;
    if (!loc.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    // The plain library call now reads the comma: the locale is in force.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    // A conversion that followed the locale would stop at the full stop here and read "1.5" as 1
    // with ".5" left over.
    double d = 0;
    EXPECT_TRUE(ParseDouble("1.5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(ParseDouble("-2.25e-1", d));
    EXPECT_EQ(d, -0.225);
    EXPECT_TRUE(ParseDouble("1,5", d));
    EXPECT_EQ(d, 1.5);
    d = 7;
    EXPECT_FALSE(ParseDouble("1,5,0", d));
    EXPECT_EQ(d, 7.0);
}

} // namespace
