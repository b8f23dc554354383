#include "model/RoundTrip.h"

#include <charconv>
#include <cmath>
#include <limits>

void AppendRoundTrip(std::string& str, double d) {
    if (std::isnan(d)) {
        str += "nan";
        return;
    }
    if (std::isinf(d)) {
        str += d < 0 ? "-inf" : "inf";
        return;
    }
    char sz[32];
    const std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, d);
    str.append(sz, r.ptr);
}

std::string FormatRoundTrip(double d) {
    std::string str;
    AppendRoundTrip(str, d);
    return str;
}

bool ParseRoundTrip(std::string_view str, double& d) {
    if (str == "inf" || str == "-inf") {
        d = str[0] == '-' ? -std::numeric_limits<double>::infinity()
                          : std::numeric_limits<double>::infinity();
        return true;
    }
    if (str == "nan") {
        d = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    // from_chars itself takes "infinity", "nan(...)" and hexadecimal
    // digits; only the plain decimal form is a number here. It refuses a
    // leading '+', so a '+' passes only in an exponent.
    for (char c : str)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    if (str.empty())
        return false;
    double dValue = 0;
    const char* pEnd = str.data() + str.size();
    const std::from_chars_result r = std::from_chars(str.data(), pEnd, dValue);
    if (r.ec != std::errc() || r.ptr != pEnd)
        return false;
    d = dValue;
    return true;
}
