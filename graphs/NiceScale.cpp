#include "graphs/NiceScale.h"

#include <algorithm>
#include <cmath>

double Pow10(int e) {
    double dResult = 1.0;
    double dSquare = 10.0;
    unsigned n = e < 0 ? 0u - static_cast<unsigned>(e) : static_cast<unsigned>(e);
    while (n != 0) {
        if (n & 1u)
            dResult *= dSquare;
        n >>= 1;
        if (n != 0)
            dSquare *= dSquare;
    }
    return e < 0 ? 1.0 / dResult : dResult;
}

int32_t Decade(double x) {
    if (x == 0.0 || std::isnan(x))
        return -100;
    double L = std::log10(std::fabs(x));
    if (L > 400.0)
        L = 400.0; // an infinity: keep the conversion defined
    if (L < 0.0)
        return static_cast<int32_t>(std::trunc(L - 1.0));
    return static_cast<int32_t>(std::trunc(L));
}

namespace {

// The band of magnitudes the rounding handles without overflow: every
// 10^e and 10^-e it forms stays a normal double.
constexpr double kHuge = 1e300;
constexpr double kTiny = 1e-300;
// Ends closer than this fraction of their size give ticks a double cannot
// tell apart from the ends; such ranges are scaled as equal ends.
constexpr double kResolution = 1e-12;
// More steps than this between the ends means the step is of no use.
constexpr double kMaxSteps = 10000.0;

double IntoBand(double v) {
    if (std::isnan(v))
        return 0.0;
    if (v > kHuge)
        return kHuge;
    if (v < -kHuge)
        return -kHuge;
    if (std::fabs(v) < kTiny)
        return 0.0;
    return v;
}

bool IsUsable(double dMax, double dMin, double dStep) {
    if (!std::isfinite(dMax) || !std::isfinite(dMin) || !std::isfinite(dStep))
        return false;
    if (!(dStep > 0.0) || !(dMax > dMin))
        return false;
    if (dMin + dStep == dMin || dMax - dStep == dMax)
        return false;
    return (dMax - dMin) / dStep <= kMaxSteps;
}

void ScaleEqualEnds(double A, double& dMax, double& dMin, double& dStep, int32_t& nExp,
                    int32_t& nDecimals) {
    int32_t e = A == 0.0 ? 0 : Decade(A);
    nExp = e;
    double dUnit = Pow10(e);
    double t = std::trunc(A * Pow10(-e));
    dMax = (t + 1.0) * dUnit;
    dMin = (t - 1.0) * dUnit;
    dStep = 0.2 * dUnit;
    nDecimals = 1;
}

} // namespace

void NiceScale(double& dMax, double& dMin, double& dStep, int32_t& nExp, int32_t& nDecimals) {
    double hi = IntoBand(dMax);
    double lo = IntoBand(dMin);
    if (lo > hi) {
        double t = hi;
        hi = lo;
        lo = t;
    }

    if (hi == lo || hi - lo <= kResolution * std::fmax(std::fabs(hi), std::fabs(lo))) {
        ScaleEqualEnds(hi, dMax, dMin, dStep, nExp, nDecimals);
    } else {
        int32_t e = std::max(Decade(hi), Decade(lo));
        double dDown = Pow10(-e);
        double dUnit = Pow10(e);
        double a = hi * dDown;
        double b = lo * dDown;
        double d = a - b;
        double s, M;
        int32_t nDec;
        if (d < 1.5) {
            int k = 1;
            while (d * Pow10(k) < 2.0 && k < 400)
                ++k;
            M = Pow10(k);
            s = d * M >= 5.0 ? 2.0 / M : 1.0 / M;
            nDec = k;
        } else if (d < 3.6) {
            s = 0.5, M = 10.0, nDec = 1;
        } else if (d < 8.0) {
            s = 1.0, M = 1.0, nDec = 0;
        } else if (d < 15.0) {
            s = 2.0, M = 1.0, nDec = 0;
        } else {
            s = 5.0, M = 1.0, nDec = 0;
        }
        double n = std::trunc(b / s);
        if (lo < 0.0)
            n -= 1.0;
        dMax = std::trunc(a * M + 1.0) * dUnit / M;
        dMin = n * s * dUnit;
        dStep = s * dUnit;
        nExp = e;
        nDecimals = nDec;
        // Labels of one decade up read better unscaled.
        if (nExp == 1)
            nExp = 0;
    }

    if (!IsUsable(dMax, dMin, dStep))
        ScaleEqualEnds(hi, dMax, dMin, dStep, nExp, nDecimals);
    if (!IsUsable(dMax, dMin, dStep)) {
        dMax = 1.0, dMin = -1.0, dStep = 0.2, nExp = 0, nDecimals = 1;
    }
}
