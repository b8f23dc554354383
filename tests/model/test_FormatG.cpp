// AppendG against printf "%g" itself: the report's bytes depend on every
// digit, exponent and trailing-zero rule matching.
#include "model/FormatG.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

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

} // namespace
