// Code page 1251 <-> UTF-8. The core keeps every text in code page 1251; the
// GUI and the terminal speak UTF-8 and convert at their edge.
#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Converts cp1251 bytes to UTF-8. Every byte value has a character (0x98,
/// unassigned in the code page, maps to U+0098 so the round trip is total).
std::string Cp1251ToUtf8(std::string_view strText);

/// Converts UTF-8 to cp1251. Returns false when the text is not valid UTF-8 or
/// holds a character that cp1251 cannot represent; strOut then holds the
/// convertible part with '?' in place of each such character.
bool Utf8ToCp1251(std::string_view strText, std::string& strOut);

/// Appends cp1251 bytes to strOut as a terminal shows them: UTF-8 with the
/// CR of each CR LF left out (so lines end in LF). Table-driven: a log of a
/// million lines is mostly this call.
void AppendCp1251AsTerminal(std::string& strOut, std::string_view strCp1251);

/// Convenience for texts known to be representable (the program's own strings).
std::string Utf8ToCp1251(std::string_view strText);

} // namespace platform
