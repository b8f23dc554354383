#include "model/FormatG.h"

#include <charconv>

void AppendG(std::string& str, double d) {
    char sz[32]; // "-1.23457e-308" at most
    const auto result = std::to_chars(sz, sz + sizeof sz, d, std::chars_format::general, 6);
    str.append(sz, static_cast<size_t>(result.ptr - sz)); // the iterator overload goes through replace
}

std::string FormatG(double d) {
    std::string str;
    AppendG(str, d);
    return str;
}
