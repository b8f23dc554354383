#include "model/FormatG.h"

#include <bit>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// 10^j for j in [kFirstPower, 308], each the double nearest to it (the
// compiler rounds a decimal literal correctly): a relative error of at most
// 2^-53. All are normal doubles.
constexpr int kFirstPower = -307;
constexpr double kPowers[] = {
    1e-307, 1e-306, 1e-305, 1e-304, 1e-303, 1e-302, 1e-301, 1e-300, 1e-299, 1e-298, 1e-297, 1e-296,
    1e-295, 1e-294, 1e-293, 1e-292, 1e-291, 1e-290, 1e-289, 1e-288, 1e-287, 1e-286, 1e-285, 1e-284,
    1e-283, 1e-282, 1e-281, 1e-280, 1e-279, 1e-278, 1e-277, 1e-276, 1e-275, 1e-274, 1e-273, 1e-272,
    1e-271, 1e-270, 1e-269, 1e-268, 1e-267, 1e-266, 1e-265, 1e-264, 1e-263, 1e-262, 1e-261, 1e-260,
    1e-259, 1e-258, 1e-257, 1e-256, 1e-255, 1e-254, 1e-253, 1e-252, 1e-251, 1e-250, 1e-249, 1e-248,
    1e-247, 1e-246, 1e-245, 1e-244, 1e-243, 1e-242, 1e-241, 1e-240, 1e-239, 1e-238, 1e-237, 1e-236,
    1e-235, 1e-234, 1e-233, 1e-232, 1e-231, 1e-230, 1e-229, 1e-228, 1e-227, 1e-226, 1e-225, 1e-224,
    1e-223, 1e-222, 1e-221, 1e-220, 1e-219, 1e-218, 1e-217, 1e-216, 1e-215, 1e-214, 1e-213, 1e-212,
    1e-211, 1e-210, 1e-209, 1e-208, 1e-207, 1e-206, 1e-205, 1e-204, 1e-203, 1e-202, 1e-201, 1e-200,
    1e-199, 1e-198, 1e-197, 1e-196, 1e-195, 1e-194, 1e-193, 1e-192, 1e-191, 1e-190, 1e-189, 1e-188,
    1e-187, 1e-186, 1e-185, 1e-184, 1e-183, 1e-182, 1e-181, 1e-180, 1e-179, 1e-178, 1e-177, 1e-176,
    1e-175, 1e-174, 1e-173, 1e-172, 1e-171, 1e-170, 1e-169, 1e-168, 1e-167, 1e-166, 1e-165, 1e-164,
    1e-163, 1e-162, 1e-161, 1e-160, 1e-159, 1e-158, 1e-157, 1e-156, 1e-155, 1e-154, 1e-153, 1e-152,
    1e-151, 1e-150, 1e-149, 1e-148, 1e-147, 1e-146, 1e-145, 1e-144, 1e-143, 1e-142, 1e-141, 1e-140,
    1e-139, 1e-138, 1e-137, 1e-136, 1e-135, 1e-134, 1e-133, 1e-132, 1e-131, 1e-130, 1e-129, 1e-128,
    1e-127, 1e-126, 1e-125, 1e-124, 1e-123, 1e-122, 1e-121, 1e-120, 1e-119, 1e-118, 1e-117, 1e-116,
    1e-115, 1e-114, 1e-113, 1e-112, 1e-111, 1e-110, 1e-109, 1e-108, 1e-107, 1e-106, 1e-105, 1e-104,
    1e-103, 1e-102, 1e-101, 1e-100, 1e-99, 1e-98, 1e-97, 1e-96, 1e-95, 1e-94, 1e-93, 1e-92, 1e-91,
    1e-90, 1e-89, 1e-88, 1e-87, 1e-86, 1e-85, 1e-84, 1e-83, 1e-82, 1e-81, 1e-80, 1e-79, 1e-78,
    1e-77, 1e-76, 1e-75, 1e-74, 1e-73, 1e-72, 1e-71, 1e-70, 1e-69, 1e-68, 1e-67, 1e-66, 1e-65,
    1e-64, 1e-63, 1e-62, 1e-61, 1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52,
    1e-51, 1e-50, 1e-49, 1e-48, 1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39,
    1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26,
    1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
    1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3,
    1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20,
    1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36,
    1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52,
    1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68,
    1e69, 1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79, 1e80, 1e81, 1e82, 1e83, 1e84,
    1e85, 1e86, 1e87, 1e88, 1e89, 1e90, 1e91, 1e92, 1e93, 1e94, 1e95, 1e96, 1e97, 1e98, 1e99, 1e100,
    1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111, 1e112, 1e113,
    1e114, 1e115, 1e116, 1e117, 1e118, 1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125, 1e126,
    1e127, 1e128, 1e129, 1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139,
    1e140, 1e141, 1e142, 1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152,
    1e153, 1e154, 1e155, 1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165,
    1e166, 1e167, 1e168, 1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178,
    1e179, 1e180, 1e181, 1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189, 1e190, 1e191,
    1e192, 1e193, 1e194, 1e195, 1e196, 1e197, 1e198, 1e199, 1e200, 1e201, 1e202, 1e203, 1e204,
    1e205, 1e206, 1e207, 1e208, 1e209, 1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217,
    1e218, 1e219, 1e220, 1e221, 1e222, 1e223, 1e224, 1e225, 1e226, 1e227, 1e228, 1e229, 1e230,
    1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237, 1e238, 1e239, 1e240, 1e241, 1e242, 1e243,
    1e244, 1e245, 1e246, 1e247, 1e248, 1e249, 1e250, 1e251, 1e252, 1e253, 1e254, 1e255, 1e256,
    1e257, 1e258, 1e259, 1e260, 1e261, 1e262, 1e263, 1e264, 1e265, 1e266, 1e267, 1e268, 1e269,
    1e270, 1e271, 1e272, 1e273, 1e274, 1e275, 1e276, 1e277, 1e278, 1e279, 1e280, 1e281, 1e282,
    1e283, 1e284, 1e285, 1e286, 1e287, 1e288, 1e289, 1e290, 1e291, 1e292, 1e293, 1e294, 1e295,
    1e296, 1e297, 1e298, 1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307, 1e308,
};
static_assert(sizeof kPowers / sizeof kPowers[0] == 308 - kFirstPower + 1);

double Power10(int j) {
    return kPowers[j - kFirstPower];
}

// "00" to "99", two digits at a time.
constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// The digits are assembled as bytes of a 64-bit word, the first character in
// the lowest byte, and the rounding needs double arithmetic in double
// precision (no x87 excess precision); elsewhere every number goes to
// to_chars.
constexpr bool kFastPath = FLT_EVAL_METHOD == 0 && std::endian::native == std::endian::little;

// Biased exponents of the doubles RoundToSixDigits takes: from 2^-1006 (about
// 1.5e-303, where 10^(5-e10) is still a double) to the largest finite.
constexpr unsigned kFirstFastExponent = 17;
constexpr unsigned kFastExponents = 2047 - kFirstFastExponent;

// The six significant digits of a number rounded to nearest, and the decimal
// exponent of the first: |d| ≈ nDigits·10^(nExp-5); nDigits is 0 where
// to_chars must decide.
struct SixDigits {
    uint32_t nDigits;
    int nExp;
};

// SixDigits of a = |d| > 0 (uBits the bits of d): none for a outside the
// exponents above or a scaled value too near a rounding boundary.
//
// Why one multiplication is enough: let v = a·10^(5-e10) be the exact value
// and m = fl(a·P), P = fl(10^(5-e10)). With u = 2^-53, |P - 10^(5-e10)| <=
// u·10^(5-e10) and |m - a·P| <= u·a·P, so |m - v| <= (2u + u^2)·v. As v stays
// below 1e6·(1 + u) (see the decade below), |m - v| < 2.3e-10. The integer
// q nearest to m and r = m - q are exact, so when r is more than 1e-6 from
// ±0.5, no half-integer lies between m and v and q is v rounded to nearest:
// the digits printf writes. A tie of v (exactly a half) is within 2.3e-10 of
// m and goes to to_chars, which rounds it to even as printf does; the band
// is over 4000 times the error and takes some 2e-6 of all values.
//
// The decade: floor((e2-1)·log10 2) (exact for |e2| < 1100 with 78913/2^18)
// is the exponent or one below it, so 10^e10 <= a exactly; one compare with
// the nearest double of 10^(e10+1) settles which. After it, a < P(e10+1) <=
// 10^(e10+1)·(1 + u), so v < 1e6·(1 + u): m rounds to at most 1000000,
// which is 100000 of the next decade (a just under a power of ten, or just
// over one whose double is a little above it: either way six-digit
// rounding gives 1 followed by zeros there). And a >= P(e10) >= 10^e10·(1-u)
// keeps v >= 1e5·(1-u), so q >= 100000 and the six digits are all there.
[[gnu::always_inline]] inline SixDigits RoundToSixDigits(double a, uint64_t uBits) {
    const unsigned nBiased = static_cast<unsigned>(uBits >> 52) & 0x7FF;
    if (nBiased - kFirstFastExponent >= kFastExponents)
        return {0, 0}; // zero, subnormals, the tiniest normals, inf and NaN
    const int e2 = static_cast<int>(nBiased) - 1022; // 2^(e2-1) <= a < 2^e2
    // The three powers are loaded at once, before the compare that picks.
    const int e10Low = ((e2 - 1) * 78913) >> 18;
    const double dNext = Power10(e10Low + 1);
    const double dScaleLow = Power10(5 - e10Low), dScaleHigh = Power10(4 - e10Low);
    const bool bUp = a >= dNext;
    int e10 = e10Low + (bUp ? 1 : 0);
    const double m = a * (bUp ? dScaleHigh : dScaleLow);
    // Rounded to an integer by the addition: from 2^52 on a double's unit in
    // the last place is 1, so the sum rounds m to nearest.
    constexpr double kRound = 4503599627370496.0; // 2^52
    const double q = (m + kRound) - kRound;
    const double r = m - q; // in [-0.5, 0.5], exact
    if (std::fabs(std::fabs(r) - 0.5) < 1e-6)
        return {0, 0};
    // q again, sooner: m + 0.5 (below 2^20) is off by at most 2^-33, which
    // moves its integer part only for an m that near a half, refused above.
    uint32_t n = static_cast<uint32_t>(m + 0.5);
    if (n >= 1000000) { // a rounds up to the next power of ten
        n = 100000;
        ++e10;
    } else if (n < 100000) {
        return {0, 0}; // not reached by the argument above; to_chars decides
    }
    return {n, e10};
}

uint64_t Load2(const char* p) {
    uint16_t u = 0;
    std::memcpy(&u, p, 2);
    return u;
}

void Store8(char* p, uint64_t u) {
    std::memcpy(p, &u, 8);
}

// The six digits of n in [100000, 999999] as characters, the first in the
// lowest byte; bytes 6 and 7 are zero.
uint64_t DigitBytes(uint32_t n) {
    const uint32_t nHigh = n / 10000, nLow = n % 10000;
    return Load2(kPairs + 2 * nHigh) | Load2(kPairs + 2 * (nLow / 100)) << 16 |
           Load2(kPairs + 2 * (nLow % 100)) << 32;
}

// "%g" of d into p (at least 16 bytes); returns the end. Whole 8-byte words
// are stored and the end set past the characters that count: no loops over
// digits or zeros.
[[gnu::always_inline]] inline char* WriteG(char* p, double d) {
    uint64_t uBits = 0;
    std::memcpy(&uBits, &d, sizeof d);
    const SixDigits digits = kFastPath ? RoundToSixDigits(std::fabs(d), uBits) : SixDigits{0, 0};
    if (digits.nDigits == 0) {
        if (d == 0) { // "0" or "-0"
            *p = '-';
            p += uBits >> 63;
            *p++ = '0';
            return p;
        }
        return std::to_chars(p, p + 16, d, std::chars_format::general, 6).ptr;
    }
    *p = '-';
    p += uBits >> 63;
    const uint64_t uDigits = DigitBytes(digits.nDigits);
    const int x = digits.nExp;
    // The last digit kept (trailing zeros go): the highest nonzero byte of
    // the digit values; the first digit is never zero.
    const int nLast = (std::bit_width(uDigits - 0x303030303030u) - 1) >> 3;
    if (static_cast<unsigned>(x + 4) < 4) { // 1e-4 <= |d| < 1: "0.000ddd"
        Store8(p, 0x3030303030302E30u); // "0.000000"
        p += 1 - x;
        Store8(p, uDigits);
        return p + nLast + 1;
    }
    // The point after nPoint digits: 1 with an exponent, x + 1 without; it
    // is left out when no digit follows it.
    const bool bExponent = static_cast<unsigned>(x) >= 6;
    const int nPoint = bExponent ? 1 : x + 1;
    const int nShift = 8 * nPoint;
    const uint64_t uLow = uDigits & ((uint64_t{1} << nShift) - 1);
    Store8(p, uLow | uint64_t{'.'} << nShift | (uDigits >> nShift) << (nShift + 8));
    p += nLast >= nPoint ? nLast + 2 : nPoint;
    if (!bExponent)
        return p;
    // "e-05", "e+17", "e-123": at least two exponent digits.
    const unsigned u = static_cast<unsigned>(x < 0 ? -x : x);
    uint64_t uExp = 'e' | static_cast<uint64_t>(x < 0 ? '-' : '+') << 8;
    if (u >= 100) {
        uExp |= static_cast<uint64_t>('0' + u / 100) << 16 | Load2(kPairs + 2 * (u % 100)) << 24;
        Store8(p, uExp);
        return p + 5;
    }
    Store8(p, uExp | Load2(kPairs + 2 * u) << 16);
    return p + 4;
}

// Every text WriteG makes, with a TAB after it, fits in 16 bytes:
// "-1.23457e-308\t" is the longest, and WriteG's word stores stay inside
// them. So 16 bytes are appended (a fixed-size copy, no call), the number is
// written in place and the string cut back to it.
constexpr size_t kRoom = 16;
constexpr char kBlank[kRoom] = {};

template <bool bTab>
void AppendInPlace(std::string& str, double d) {
    const size_t nAt = str.size();
    str.append(kBlank, kRoom);
    char* const pFirst = str.data();
    char* p = WriteG(pFirst + nAt, d);
    if (bTab)
        *p++ = '\t';
    str.resize(static_cast<size_t>(p - pFirst));
}

} // namespace

void AppendG(std::string& str, double d) {
    AppendInPlace<false>(str, d);
}

void AppendGTab(std::string& str, double d) {
    AppendInPlace<true>(str, d);
}

void AppendGTabs(std::string& str, const double* pd, size_t n) {
    const size_t nAt = str.size();
    str.resize(nAt + n * kRoom);
    char* const pFirst = str.data();
    char* p = pFirst + nAt;
    for (size_t i = 0; i < n; ++i) {
        p = WriteG(p, pd[i]);
        *p++ = '\t';
    }
    str.resize(static_cast<size_t>(p - pFirst));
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
