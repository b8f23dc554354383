#include "model/ParseDouble.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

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
