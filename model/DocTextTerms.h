// The words of the text form of a document, shared by its writer and reader.
#pragma once

#include "graphs/Graphics.h"
#include "model/System.h"

#include <cstdint>
#include <cstring>

namespace doctext {

inline constexpr char kMagic[] = "tavo-document";
inline constexpr char kIntroComment[] =
    "# Документ TAVO в текстовой форме: разделы [имя], строки «ключ = значение» и строки\n"
    "# значений через пробел; имена в кавычках; # начинает комментарий.\n";

inline constexpr char kSecSystem[] = "system";
inline constexpr char kSecComponents[] = "components";
inline constexpr char kSecSpecies[] = "species";
inline constexpr char kSecPlan[] = "plan";
inline constexpr char kSecTitration[] = "titration";
inline constexpr char kSecPX[] = "px";
inline constexpr char kSecActivity[] = "activity";
inline constexpr char kSecGraphs[] = "graphs";
inline constexpr char kSecGraphLog[] = "graph log";
inline constexpr char kSecGraphFraction[] = "graph fraction";
inline constexpr char kSecGraphSum[] = "graph sum";
inline constexpr char kSecTails[] = "tails";

inline constexpr char kOn[] = "on";
inline constexpr char kOff[] = "off";
inline constexpr char kNone[] = "none";
inline constexpr char kAll[] = "all";
inline constexpr char kWords[] = "words";
inline constexpr char kLog[] = "log";
inline constexpr char kLinear[] = "linear";
inline constexpr char kLnPrefix[] = "ln:";

/// The mode bits that have sections of their own; any other is "other-flags".
inline constexpr uint32_t kKnownSystemFlags =
    SF_TITRATION | SF_BUFFER | SF_ACTIVITY | SF_PX_ACTIVITY;

struct Term {
    const char* pszWord;
    uint32_t nValue;
};
inline constexpr Term kGraphFlags[] = {{"legend", GF_LEGEND}, {"stoich", GF_STOICH}};
inline constexpr size_t kGraphFlagCount = sizeof kGraphFlags / sizeof kGraphFlags[0];

/// m_nKind by name; a larger value is written as its number.
inline constexpr const char* kGraphKinds[] = {"log", "fraction", "sum"};
inline constexpr uint32_t kGraphKindCount = 3;
/// The X quantities XK_TOTAL..XK_VOLUME by name.
inline constexpr const char* kAxisKinds[] = {"total", "conc", "ratio", "point", "volume"};
inline constexpr uint32_t kAxisKindCount = 5;

/// The bits of the NaN that arithmetic and "nan" give; any other NaN is
/// written by its bits.
inline constexpr uint64_t kUsualNaN = 0x7FF8000000000000ull;

inline uint64_t DoubleBits(double d) {
    uint64_t n;
    std::memcpy(&n, &d, sizeof n);
    return n;
}

} // namespace doctext
