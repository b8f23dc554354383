/*
 * Turns doubles into text in one of a fixed list of printf formats without calling printf.
 * FindNumberFormat maps a format string to its index, ValidNumberFormat swaps an unlisted string
 * for the first entry, and FormatNumber uses the index to pick a conversion from a table of its
 * own. That table and g_aNumberFormats run in parallel, so a change of order or length in one must
 * be made in the other too.
 */
#include "views/NumberFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>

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

std::string FormatNumber(int nFormat, double d) {
    // to_chars with a precision is defined to write exactly what printf does
    // for the same conversion and precision (two-digit exponents included).
    struct CConversion {
        std::chars_format kind;
        int nPrecision;
        int nWidth;
        bool bUpper;
    };
    static constexpr CConversion kConversions[NUMBER_FORMATS] = {
        {std::chars_format::general, 6, 0, false},    {std::chars_format::general, 6, 0, true},
        {std::chars_format::fixed, 6, 0, false},      {std::chars_format::fixed, 2, 0, false},
        {std::chars_format::fixed, 8, 12, false},     {std::chars_format::scientific, 6, 0, false},
        {std::chars_format::scientific, 2, 0, false},
    };
    const CConversion& conv = kConversions[nFormat >= 0 && nFormat < NUMBER_FORMATS ? nFormat : 0];
    // The longest result is "%12.8f" of a negative 1e308: a sign, 309 digits, the point and 8
    // decimals make 319 characters.
    char sz[400]; // "%f" of 1e308 has 309 digits before the point
    const auto result = std::to_chars(sz, sz + sizeof sz, d, conv.kind, conv.nPrecision);
    std::string str(sz, result.ec == std::errc() ? static_cast<size_t>(result.ptr - sz) : 0);
    // to_chars writes lower case, so "%G" gets its 1E-07 from 1e-07 here.
    if (conv.bUpper)
        for (char& ch : str)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // 1.5 in "%12.8f" is "1.50000000", ten characters, so two spaces go in front; a longer number
    // is kept whole.
    if (static_cast<int>(str.size()) < conv.nWidth)
        str.insert(0, static_cast<size_t>(conv.nWidth) - str.size(), ' ');
    return str;
}

std::string FormatExample(int nFormat) {
    static constexpr double kSamples[] = {2.302585092994, 1e-07, 5092994.0000001};
    std::string str;
    for (double d : kSamples) {
        if (!str.empty())
            str += "; ";
        str += FormatNumber(nFormat, d);
    }
    return str;
}
