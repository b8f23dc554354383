// Numbers written so that they read back to the same double: the shortest
// text that does (std::to_chars), in the classic form whatever the locale.
// The one number format of the text form of a document, of the results
// export and of the full-precision grid copy.
#pragma once

#include <string>
#include <string_view>

/// Appends the shortest text of d that reads back to d: "0.1", "-0",
/// "1e-05", "inf", "-inf"; every NaN is "nan".
void AppendRoundTrip(std::string& str, double d);
std::string FormatRoundTrip(double d);

/// Reads a whole number text as AppendRoundTrip writes it (a sign, digits, a
/// point, an exponent; "inf", "-inf", "nan"): false for anything else,
/// a leading '+' and spaces included.
[[nodiscard]] bool ParseRoundTrip(std::string_view str, double& d);
