// Numbers as printf "%g" writes them in the classic locale: the one way the
// program writes a number in "%g" (report, graph texts, series export).
#pragma once

#include <string>

/// Appends d in "%g". to_chars with precision 6 is defined to give exactly
/// printf's characters; unlike printf it makes no pass to measure and takes
/// no locale (a GUI's LC_NUMERIC would turn the decimal point into a comma).
void AppendG(std::string& str, double d);
/// d in "%g".
std::string FormatG(double d);
