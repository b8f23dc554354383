// Texts of the program that have no string-table id: dialog captions and
// labels, a few messages, and the texts of the installer and uninstaller.
// One place for the wording; all UTF-8, all representable in code page 1251.
#pragma once

#include <span>

namespace res {

#define TAVO_FIXED_TEXT(name, text) inline constexpr char name[] = text;
#include "resources/FixedTexts.inc"
#undef TAVO_FIXED_TEXT

struct FixedText {
    const char* pszName;
    const char* pszUtf8;
};

/// Every fixed text with its name, in declaration order.
inline std::span<const FixedText> GetFixedTexts() {
    static constexpr FixedText kTexts[] = {
#define TAVO_FIXED_TEXT(name, text) {#name, name},
#include "resources/FixedTexts.inc"
#undef TAVO_FIXED_TEXT
    };
    return kTexts;
}

} // namespace res
