// Numbers as printf writes them in the classic locale: the one way the program
// writes a number, whether "%g" (report, graph texts, series export), one of
// the seven formats a user can choose (grid views, thermodynamic tables) or the
// full precision of a dialog field. A GUI's LC_NUMERIC would turn the decimal
// point into a comma, so no routine here reads the locale.
#pragma once

#include <cstddef>
#include <string>

/// Appends d in "%g": exactly printf's characters, without a locale (a GUI's
/// LC_NUMERIC would turn the decimal point into a comma). The six digits come
/// from a double scaling where that is certain to round as the exact
/// value does, and from to_chars with precision 6 (exact, and slower) where
/// it is not: a report of many thousand numbers is mostly this call.
void AppendG(std::string& str, double d);
/// AppendG followed by a TAB, in one append.
void AppendGTab(std::string& str, double d);
/// AppendGTab of pd[0] to pd[n-1] with the text grown once for them all (a
/// row of a table): about 1 ns a number less than n calls of AppendGTab.
void AppendGTabs(std::string& str, const double* pd, size_t n);
/// d in "%g".
std::string FormatG(double d);

/// d in "%+g": "%g" with a plus sign before a value whose sign bit is clear.
std::string FormatSignedG(double d);
/// d in "%.<nDigits>g" (a dialog field's full precision is 15 digits).
std::string FormatGeneral(double d, int nDigits);

constexpr int NUMBER_FORMATS = 7;
/// "%g", "%G", "%f", "%.2f", "%12.8f", "%e", "%.2e": the formats a user can
/// choose, in the order the dialogs list them.
extern const char* const g_aNumberFormats[NUMBER_FORMATS];

/// Index of strFormat in g_aNumberFormats (exact comparison), -1 when absent.
int FindNumberFormat(const std::string& strFormat);

/// strFormat when it is one of the seven, else "%g": a stored or typed
/// format never reaches a formatting routine unchecked.
std::string ValidNumberFormat(const std::string& strFormat);

/// The characters printf(g_aNumberFormats[nFormat], d) writes in the classic
/// locale; nFormat out of range is taken as 0 ("%g").
std::string FormatNumber(int nFormat, double d);
/// FormatNumber appended to str.
void AppendNumber(std::string& str, int nFormat, double d);
