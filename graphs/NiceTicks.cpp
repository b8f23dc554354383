/*
 * Chooses the tick step of an axis and fills in its labelled and minor ticks. Both entry functions
 * first make the range finite and non-empty, then settle a step and the axis ends, and leave the
 * rest to Fill, which reads those three values from the struct. MakeNiceTicks searches for the
 * step, while MakeTicksWithStep takes the caller's and goes back to the search when that step is
 * unusable.
 */
#include "graphs/NiceTicks.h"

#include "graphs/NiceScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxUserTicks = 200;

// A step of 0.25 gives 0.25, 2.5 and then 25, the first whole number, so the result is 2.
int DecimalsOf(double dStep) {
    // The fewest decimals that write every multiple of the step exactly.
    for (int d = 0; d < 15; ++d) {
        const double q = dStep * Pow10(d);
        if (std::fabs(q - std::round(q)) < 1e-9 * std::max(1.0, q))
            return d;
    }
    return 15;
}

// Rounds to a multiple of the step a hair inside, so that 0.30000000000000004
// counts as the third tick of 0.1.
double SnapDown(double v, double s) {
    return std::floor(v / s + 1e-9) * s;
}
// The mirror of SnapDown: 0.30000000000000004 / 0.1 lands just above 3, and the small subtraction
// keeps ceil from going on to 4.
double SnapUp(double v, double s) {
    return std::ceil(v / s - 1e-9) * s;
}

// Needs m_dLow, m_dHigh and m_dStep set beforehand. Each tick is computed from its index rather
// than by adding up steps, so rounding errors do not accumulate along the axis.
void Fill(NiceTicks& t, int nMinorParts) {
    const double s = t.m_dStep;
    const double first = SnapUp(t.m_dLow, s);
    const long n = std::lround((SnapDown(t.m_dHigh, s) - first) / s);
    for (long i = 0; i <= n; ++i) {
        double v = first + i * s;
        // A tick that misses zero by rounding becomes an exact 0, so its label does not show a
        // tiny remainder.
        if (std::fabs(v) < 1e-12 * s)
            v = 0.0;
        t.m_aMajor.push_back(v);
    }
    t.m_nMinor = nMinorParts - 1;
    const double m = s / nMinorParts;
    const double lo = SnapUp(t.m_dLow, m);
    const long nm = std::lround((SnapDown(t.m_dHigh, m) - lo) / m);
    // The test on nm drops the minor ticks altogether when there would be too many, rather than
    // cutting them off partway.
    for (long i = 0; i <= nm && nm < 5000; ++i) {
        const double v = lo + i * m;
        const double q = v / s;
        // Positions that fall on a multiple of the labelled step are left out, since m_aMajor
        // already holds them.
        if (std::fabs(q - std::round(q)) > 1e-6)
            t.m_aMinor.push_back(v);
    }
    t.m_nDecimals = DecimalsOf(s);
}

void MakeUsable(double& dMin, double& dMax) {
    if (!std::isfinite(dMin))
        dMin = std::isfinite(dMax) ? dMax : 0.0;
    if (!std::isfinite(dMax))
        dMax = dMin;
    if (dMin > dMax)
        std::swap(dMin, dMax);
    dMin = std::clamp(dMin, -1e300, 1e300);
    dMax = std::clamp(dMax, -1e300, 1e300);
    // Equal or nearly equal ends would give a span of zero and break the logarithm and divisions
    // later: 5..5 becomes 4.5..5.5, and 0..0 becomes -1..1.
    if (dMax - dMin <= 1e-12 * std::max(std::fabs(dMin), std::fabs(dMax))) {
        const double d = dMin == 0.0 ? 1.0 : std::fabs(dMin) * 0.1;
        dMin -= d;
        dMax += d;
    }
}

} // namespace

NiceTicks MakeNiceTicks(double dMin, double dMax, int nMaxLabels, bool bIntegers, bool bFixedEnds) {
    MakeUsable(dMin, dMax);
    nMaxLabels = std::max(2, nMaxLabels);
    const double dSpan = dMax - dMin;
    static const double aMantissa[] = {1.0, 2.0, 2.5, 5.0};
    static const int aMinorParts[] = {5, 4, 5, 5};
    // The search starts a decade below the ideal step and climbs, so the first step that fits is
    // the finest. For 0..10 with 10 labels it tries 0.1 upwards; 1 gives 11 labels, so 2 wins with
    // 6.
    int e = static_cast<int>(std::floor(std::log10(dSpan / nMaxLabels))) - 1;
    for (int nTry = 0; nTry < 40; ++nTry, ++e) {
        for (int i = 0; i < 4; ++i) {
            const double s = aMantissa[i] * Pow10(e);
            // 2.5 is the only candidate from 1 upwards that is not whole; 25 and 250 pass.
            if (bIntegers && (s < 1.0 || (aMantissa[i] == 2.5 && e == 0)))
                continue;
            const double lo = bFixedEnds ? dMin : SnapDown(dMin, s);
            const double hi = bFixedEnds ? dMax : SnapUp(dMax, s);
            // Labels are counted on the snapped ends, because widening the range to multiples of
            // the step can add some.
            const long nLabels = std::lround((SnapDown(hi, s) - SnapUp(lo, s)) / s) + 1;
            if (nLabels > nMaxLabels)
                continue;
            NiceTicks t;
            t.m_dLow = lo;
            t.m_dHigh = hi;
            t.m_dStep = s;
            // With whole-number steps, a step of 1 is not divided, so no minor tick falls on a
            // fraction.
            Fill(t, bIntegers && s == 1.0 ? 1 : aMinorParts[i]);
            return t;
        }
    }
    NiceTicks t; // not reached for finite input
    t.m_dLow = dMin, t.m_dHigh = dMax, t.m_dStep = dSpan;
    Fill(t, 5);
    return t;
}

NiceTicks MakeTicksWithStep(double dMin, double dMax, double dStep, bool bFixedEnds) {
    MakeUsable(dMin, dMax);
    // Written as a negation so that a NaN step is caught as well.
    if (!(dStep > 0.0) || !std::isfinite(dStep))
        return MakeNiceTicks(dMin, dMax, NICE_MAX_LABELS, false, bFixedEnds);
    // A step of 1 over 0..1000 would give 1000 intervals, so it becomes 10, which gives 100.
    while ((dMax - dMin) / dStep > kMaxUserTicks)
        dStep *= 10.0;
    NiceTicks t;
    t.m_dLow = bFixedEnds ? dMin : SnapDown(dMin, dStep);
    t.m_dHigh = bFixedEnds ? dMax : SnapUp(dMax, dStep);
    t.m_dStep = dStep;
    Fill(t, 5);
    return t;
}
