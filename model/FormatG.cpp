#include "model/FormatG.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Powers of ten exact in double (5^22 < 2^53).
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExact = 22;

// 10^i for i in [kFirstDecade, kFirstDecade + 110], each the nearest double.
constexpr int kFirstDecade = -50;
constexpr double kDecades[] = {
    1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39,
    1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27,
    1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15,
    1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2,
    1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
    1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28,
    1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42,
    1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56,
    1e57, 1e58, 1e59, 1e60};

// "00" to "99", two digits at a time.
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";
// The rounding below needs double arithmetic in double precision (no x87
// excess precision); elsewhere every number goes to to_chars.
constexpr bool kDoubleEvaluation = FLT_EVAL_METHOD == 0;

// d·10^k with one rounding per exact power used: three at most for the
// scales SixDigits asks for (|k| <= 55), so the result is within a few units
// in the last place, some 1e-9 at 1e6.
double Scale(double d, int k) {
    if (k >= 0) {
        while (k > kMaxExact) {
            d *= kPow10[kMaxExact];
            k -= kMaxExact;
        }
        return d * kPow10[k];
    }
    k = -k;
    while (k > kMaxExact) {
        d /= kPow10[kMaxExact];
        k -= kMaxExact;
    }
    return d / kPow10[k];
}

// The six significant digits of d > 0 rounded to nearest, and the decimal
// exponent of the first: d ≈ nDigits·10^(nExp-5). False where the scaled
// value lies so near a rounding boundary that its error (below 1e-9 at 1e6)
// could decide it, or where d is outside the range Scale covers; to_chars
// then decides, so every result is the exactly rounded one.
bool SixDigits(double d, uint32_t& nDigits, int& nExp) {
    uint64_t uBits = 0;
    std::memcpy(&uBits, &d, sizeof d);
    const int e2 = static_cast<int>((uBits >> 52) & 0x7FF) - 1022; // 2^(e2-1) <= d < 2^e2
    if (e2 < -160 || e2 > 190)
        return false; // subnormals too
    // floor((e2-1)·log10 2) is the exponent or one below it; one compare
    // with the next power settles which. A d within a rounding of that
    // power is caught below (m of 1e6, or digits below 100000).
    int e10 = ((e2 - 1) * 78913) >> 18;
    e10 += d >= kDecades[e10 + 1 - kFirstDecade] ? 1 : 0;
    double m = Scale(d, 5 - e10);
    if (m >= 1e6) {
        ++e10;
        m = Scale(d, 5 - e10);
    }
    // Rounded to an integer by the addition: from 2^52 on a double's unit in
    // the last place is 1, so the sum rounds m to nearest.
    constexpr double kRound = 4503599627370496.0; // 2^52
    const double q = (m + kRound) - kRound;
    const double r = m - q; // in [-0.5, 0.5], exact
    if (std::fabs(std::fabs(r) - 0.5) < 1e-6)
        return false;
    uint32_t n = static_cast<uint32_t>(q);
    if (n >= 1000000) { // 999999.5 and above round up to the next decade
        n = 100000;
        ++e10;
    } else if (n < 100000) {
        return false; // only an off-by-one scale can give this; to_chars decides
    }
    nDigits = n;
    nExp = e10;
    return true;
}

// "%g" of d into p (at least 16 bytes); returns the end.
char* WriteG(char* p, double d) {
    uint32_t n = 0;
    int x = 0;
    if (!kDoubleEvaluation || !std::isfinite(d) || d == 0 || !SixDigits(std::fabs(d), n, x))
        return std::to_chars(p, p + 32, d, std::chars_format::general, 6).ptr;
    if (d < 0)
        *p++ = '-';
    char sz[6];
    std::memcpy(sz, kPairs + 2 * (n / 10000), 2);
    std::memcpy(sz + 2, kPairs + 2 * (n / 100 % 100), 2);
    std::memcpy(sz + 4, kPairs + 2 * (n % 100), 2);
    int nLast = 5; // the last digit kept: trailing zeros go
    while (nLast > 0 && sz[nLast] == '0')
        --nLast;
    if (x < -4 || x >= 6) {
        *p++ = sz[0];
        if (nLast > 0) {
            *p++ = '.';
            std::memcpy(p, sz + 1, static_cast<size_t>(nLast));
            p += nLast;
        }
        *p++ = 'e';
        *p++ = x < 0 ? '-' : '+';
        unsigned u = static_cast<unsigned>(x < 0 ? -x : x);
        if (u >= 100)
            *p++ = static_cast<char>('0' + u / 100);
        *p++ = static_cast<char>('0' + u / 10 % 10);
        *p++ = static_cast<char>('0' + u % 10);
        return p;
    }
    if (x < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > x; --i)
            *p++ = '0';
        std::memcpy(p, sz, static_cast<size_t>(nLast + 1));
        return p + nLast + 1;
    }
    // x + 1 digits before the point, the rest after it while not zeros.
    std::memcpy(p, sz, static_cast<size_t>(x + 1));
    p += x + 1;
    if (nLast > x) {
        *p++ = '.';
        std::memcpy(p, sz + x + 1, static_cast<size_t>(nLast - x));
        p += nLast - x;
    }
    return p;
}

} // namespace

void AppendG(std::string& str, double d) {
    char sz[32]; // "-1.23457e-308" at most
    str.append(sz, static_cast<size_t>(WriteG(sz, d) - sz));
}

void AppendGTab(std::string& str, double d) {
    char sz[32];
    char* p = WriteG(sz, d);
    *p++ = '\t';
    str.append(sz, static_cast<size_t>(p - sz));
}

std::string FormatG(double d) {
    std::string str;
    AppendG(str, d);
    return str;
}

std::string FormatSignedG(double d) {
    std::string str;
    if (!std::signbit(d))
        str += '+';
    AppendG(str, d);
    return str;
}

std::string FormatGeneral(double d, int nDigits) {
    char sz[48]; // "-1.<16 digits>e-308" at most for the precisions used
    const auto result = std::to_chars(sz, sz + sizeof sz, d, std::chars_format::general, nDigits);
    return std::string(sz, result.ec == std::errc() ? static_cast<size_t>(result.ptr - sz) : 0);
}

const char* const g_aNumberFormats[NUMBER_FORMATS] = {"%g",     "%G", "%f",  "%.2f",
                                                      "%12.8f", "%e", "%.2e"};

int FindNumberFormat(const std::string& strFormat) {
    for (int i = 0; i < NUMBER_FORMATS; ++i)
        if (strFormat == g_aNumberFormats[i])
            return i;
    return -1;
}

std::string ValidNumberFormat(const std::string& strFormat) {
    return FindNumberFormat(strFormat) < 0 ? std::string(g_aNumberFormats[0]) : strFormat;
}

void AppendNumber(std::string& str, int nFormat, double d) {
    // to_chars with a precision is defined to write exactly what printf does
    // for the same conversion and precision (two-digit exponents included).
    struct Conversion {
        std::chars_format kind;
        int nPrecision;
        int nWidth;
        bool bUpper;
    };
    static constexpr Conversion kConversions[NUMBER_FORMATS] = {
        {std::chars_format::general, 6, 0, false},    {std::chars_format::general, 6, 0, true},
        {std::chars_format::fixed, 6, 0, false},      {std::chars_format::fixed, 2, 0, false},
        {std::chars_format::fixed, 8, 12, false},     {std::chars_format::scientific, 6, 0, false},
        {std::chars_format::scientific, 2, 0, false},
    };
    if (nFormat < 0 || nFormat >= NUMBER_FORMATS)
        nFormat = 0;
    if (nFormat == 0) {
        AppendG(str, d);
        return;
    }
    const Conversion& conv = kConversions[nFormat];
    char sz[400]; // "%f" of 1e308 has 309 digits before the point
    const auto result = std::to_chars(sz, sz + sizeof sz, d, conv.kind, conv.nPrecision);
    const size_t n = result.ec == std::errc() ? static_cast<size_t>(result.ptr - sz) : 0;
    if (static_cast<int>(n) < conv.nWidth)
        str.append(static_cast<size_t>(conv.nWidth) - n, ' ');
    const size_t nAt = str.size();
    str.append(sz, n);
    if (conv.bUpper)
        for (size_t i = nAt; i < str.size(); ++i)
            str[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(str[i])));
}

std::string FormatNumber(int nFormat, double d) {
    std::string str;
    AppendNumber(str, nFormat, d);
    return str;
}
