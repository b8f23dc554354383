// Numbers as printf "%g" writes them in the classic locale: the one way the
// program writes a number in "%g" (report, graph texts, series export).
#pragma once

#include <string>

/// Appends d in "%g": exactly printf's characters, without a locale (a GUI's
/// LC_NUMERIC would turn the decimal point into a comma). The six digits come
/// from a long double scaling where that is certain to round as the exact
/// value does, and from to_chars with precision 6 (exact, and slower) where
/// it is not: a report of many thousand numbers is mostly this call.
void AppendG(std::string& str, double d);
/// AppendG followed by a TAB, in one append.
void AppendGTab(std::string& str, double d);
/// d in "%g".
std::string FormatG(double d);
