// The program's string table: every user-visible text, by its numeric id.
#pragma once

#include <string>

namespace res {

/// Text of string id nId in code page 1251 (the form the core works in);
/// the empty string for an unknown id.
const std::string& LoadStr(unsigned nId);

/// The same text in UTF-8, for the GUI and the terminal.
const std::string& LoadStrUtf8(unsigned nId);

/// True when the table holds nId.
bool HasStr(unsigned nId);

} // namespace res
