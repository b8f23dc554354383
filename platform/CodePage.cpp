/*
 * Converts text between Windows-1251 and UTF-8, using one table and one contiguous range for both
 * directions. Encoding goes byte to code point to UTF-8; decoding checks each UTF-8 sequence and
 * looks its code point up in reverse. The terminal variant uses a table of ready-made UTF-8, built
 * on first use from the same conversion, and leaves out carriage returns.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <cstdint>

namespace platform {

namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Every byte has a code point, 0x98 included, which maps to U+0098, so encoding cannot fail.
char32_t ByteToCodePoint(unsigned char b) {
    if (b < 0x80)
        return b;
    if (b < 0xC0)
        return kHigh[b - 0x80];
    return 0x0410 + (b - 0xC0);
}

// The inverse of ByteToCodePoint, or -1 when the code page lacks the character. U+20AC is found at
// index 8 and gives 0x88.
int CodePointToByte(char32_t cp) {
    if (cp < 0x80)
        return static_cast<int>(cp);
    if (cp >= 0x0410 && cp <= 0x044F)
        return static_cast<int>(0xC0 + (cp - 0x0410));
    for (int i = 0; i < 64; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

// Writes at most three bytes, which is enough because the table and the range stay below U+10000.
// U+0410 takes the middle branch and becomes D0 90.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Cp1251ToUtf8(std::string_view strText) {
    std::string out;
    out.reserve(strText.size() * 2);
    for (char c : strText)
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

namespace {

struct STerminalChar {
    char sz[3];
    unsigned char nLength; // 0 for CR, which is left out
};

// UTF-8 of every cp1251 byte, from the one conversion above.
const STerminalChar* TerminalTable() {
    // A static local is initialised once, even when several threads arrive together, and is only
    // read afterwards.
    static const auto table = [] {
        std::array<STerminalChar, 256> t{};
        for (int b = 0; b < 256; ++b) {
            std::string str;
            AppendUtf8(str, ByteToCodePoint(static_cast<unsigned char>(b)));
            STerminalChar& u = t[static_cast<size_t>(b)];
            u.nLength = b == '\r' ? 0 : static_cast<unsigned char>(std::min<size_t>(str.size(), 3));
            std::memcpy(u.sz, str.data(), u.nLength);
        }
        return t;
    }();
    return table.data();
}

} // namespace

// strCp1251 must not view strOut, because the resize may move its buffer.
void AppendCp1251AsTerminal(std::string& strOut, std::string_view strCp1251) {
    const STerminalChar* pTable = TerminalTable();
    const size_t nAt = strOut.size();
    // A cp1251 byte is at most 3 bytes of UTF-8; the slack is cut below.
    strOut.resize(nAt + 3 * strCp1251.size());
    char* const pBegin = strOut.data() + nAt;
    char* pOut = pBegin;
    for (const char c : strCp1251) {
        const STerminalChar& u = pTable[static_cast<unsigned char>(c)];
        // Copies three bytes whatever the length, and the next character overwrites the excess.
        // This stays in bounds because three bytes were reserved per input byte. For "A", CR, LF,
        // nine bytes are reserved and two are kept.
        std::memcpy(pOut, u.sz, 3);
        pOut += u.nLength;
    }
    strOut.resize(nAt + static_cast<size_t>(pOut - pBegin));
}

bool Utf8ToCp1251(std::string_view s, std::string& out) {
    // Emptied before s is read, so s must not view out.
    out.clear();
    out.reserve(s.size());
    bool ok = true;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char b0 = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (b0 < 0x80) {
            cp = b0;
            len = 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            len = 2;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            len = 3;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            len = 4;
        } else {
            out += '?';
            ok = false;
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is invalid and must not be read past it.
        bool valid = i + len <= s.size();
        // Each continuation byte adds six bits: D0 90 starts as 0x10, becomes 0x410 and ends as
        // byte 0xC0.
        for (size_t k = 1; valid && k < len; ++k) {
            const unsigned char b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong forms are not valid UTF-8.
        if (valid && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)))
            valid = false;
        if (!valid) {
            out += '?';
            ok = false;
            // Moves on by one byte only, so decoding can resume at a good character right after a
            // broken one. A trailing E2 82 therefore gives two question marks.
            ++i;
            continue;
        }
        const int byte = CodePointToByte(cp);
        // A well-formed character the code page lacks gives a single question mark, since its
        // whole sequence is skipped below.
        if (byte < 0) {
            out += '?';
            ok = false;
        } else {
            out += static_cast<char>(byte);
        }
        i += len;
    }
    return ok;
}

std::string Utf8ToCp1251(std::string_view strText) {
    std::string out;
    // The success flag is dropped, so the caller cannot tell a replaced character from a real
    // question mark.
    Utf8ToCp1251(strText, out);
    return out;
}

} // namespace platform
