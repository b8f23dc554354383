// The number formats of the grid views: the seven printf formats a user can
// choose, written without the process locale (a Russian LC_NUMERIC would
// turn the decimal point into a comma).
#pragma once

#include <string>

constexpr int NUMBER_FORMATS = 7;
/// "%g", "%G", "%f", "%.2f", "%12.8f", "%e", "%.2e", in the dialog's order.
extern const char* const g_aNumberFormats[NUMBER_FORMATS];

/// Index of strFormat in g_aNumberFormats (exact comparison), -1 when absent.
int FindNumberFormat(const std::string& strFormat);

/// strFormat when it is one of the seven, else "%g": a stored or typed
/// format never reaches a formatting routine unchecked.
std::string ValidNumberFormat(const std::string& strFormat);

/// The characters printf(g_aNumberFormats[nFormat], d) writes in the classic
/// locale; nFormat out of range is taken as 0 ("%g").
std::string FormatNumber(int nFormat, double d);

/// The example of the format dialog: the three sample numbers in format
/// nFormat, joined by "; ".
std::string FormatExample(int nFormat);
