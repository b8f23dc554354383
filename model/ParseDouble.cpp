#include "model/ParseDouble.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

// Neither the user's locale nor another thread's setlocale can change what a
// number means through this object.
locale_t GetClassicLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

bool ParseDouble(const char* pszText, double& dValue) {
    if (pszText == nullptr)
        return false;
    if (*pszText == '\0') {
        dValue = 0.0;
        return true;
    }
    // Hexadecimal is the only form strtod accepts with an x in it.
    if (std::strpbrk(pszText, "xX") != nullptr)
        return false;
    // A spreadsheet or a Russian desktop writes "0,505": one comma and no full
    // stop is the decimal point. A number here never holds a thousands
    // separator, so "1,234" is 1.234 and "1,2,3" or "1.2,3" is no number.
    std::string strPointed;
    if (const char* pComma = std::strchr(pszText, ',')) {
        if (std::strchr(pComma + 1, ',') != nullptr || std::strchr(pszText, '.') != nullptr)
            return false;
        strPointed = pszText;
        strPointed[static_cast<size_t>(pComma - pszText)] = '.';
        pszText = strPointed.c_str();
    }
    const locale_t loc = GetClassicLocale();
    if (loc == static_cast<locale_t>(nullptr))
        return false;
    char* pEnd = nullptr;
    const double d = strtod_l(pszText, &pEnd, loc);
    if (pEnd == pszText || *pEnd != '\0')
        return false;
    // "inf", "nan" and an overflow to infinity are not numbers a user means;
    // an underflow to (nearly) zero is kept.
    if (!std::isfinite(d))
        return false;
    dValue = d;
    return true;
}
