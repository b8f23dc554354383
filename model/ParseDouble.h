// The program's one rule for numbers typed by the user.
#pragma once

#include <locale.h>

/// Converts the whole of pszText as strtod does in the classic ("C") locale,
/// whatever locale the user runs: a full stop as the decimal point, leading
/// white space, a sign and an e/E exponent allowed. A single comma in a text
/// without a full stop is read as the decimal point (never as a thousands
/// separator). The empty text gives 0.
/// Refused (false, dValue untouched): a null pointer, text left over after the
/// number, "inf"/"nan", hexadecimal forms and numbers too large for a double.
[[nodiscard]] bool ParseDouble(const char* pszText, double& dValue);

/// The classic ("C") locale as an object of its own, for number conversions
/// that must not follow the user's locale (strtod_l, uselocale). Null only
/// when the C library cannot create it.
locale_t GetClassicLocale();
