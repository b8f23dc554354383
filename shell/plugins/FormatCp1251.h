// A fixed text (UTF-8, printf placeholders) filled in, in code page 1251, for
// the log window and the messages about plug-ins. The format is always the
// program's; only the arguments come from outside.
#pragma once

#include "platform/CodePage.h"

#include <cstdio>
#include <string>

template <class... Args> std::string FormatCp1251(const char* pszUtf8Format, Args... args) {
    const std::string strFormat = platform::Utf8ToCp1251(pszUtf8Format);
    const int n = std::snprintf(nullptr, 0, strFormat.c_str(), args...);
    std::string strOut(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    std::snprintf(strOut.data(), strOut.size() + 1, strFormat.c_str(), args...);
    return strOut;
}
