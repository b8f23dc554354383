/*
 * Writes three numbers of very different magnitude, from 1e-07 to about five million, in one
 * format.
 */
#include "views/NumberFormat.h"

std::string FormatExample(int nFormat) {
    static constexpr double kSamples[] = {2.302585092994, 1e-07, 5092994.0000001};
    std::string str;
    for (double d : kSamples) {
        if (!str.empty())
            str += "; ";
        AppendNumber(str, nFormat, d);
    }
    return str;
}
