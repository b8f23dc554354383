// The text form of a document: the reader. The text is parsed into a system
// and graph settings, written as the binary document, and that is loaded as
// a binary file is, so both forms meet the same checks.
#include "model/DocText.h"

#include "graphs/Graphics.h"
#include "model/DocTextTerms.h"
#include "model/RoundTrip.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <optional>

namespace {

using namespace doctext;

// Thrown inside this file only: ParseDocText turns it into its message.
struct CTextError {
    // Counted from 1 over the whole text, blank and comment lines included; ParseDocText puts it
    // in front of the message.
    int nLine;
    std::string strUtf8;
};

// Replaces the %s marks from left to right with args. Inserted text is not scanned again, so a
// user's word that itself contains %s comes through unchanged, and a %s with no argument left
// stays as written.
std::string Fill(const char* pszPattern, std::initializer_list<std::string> args) {
    std::string str;
    auto it = args.begin();
    for (const char* p = pszPattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's' && it != args.end()) {
            str += *it++;
            ++p;
        } else {
            str += *p;
        }
    }
    return str;
}

// Throwing lets the nested helpers give up without handing a status back through Parse. Because it
// is noreturn, a function such as Choose may end with a call to it and need no return value.
[[noreturn]] void Fail(int nLine, const std::string& strUtf8) {
    throw CTextError{nLine, strUtf8};
}

// The quoted flag is kept because the same letters mean different things: a bare none is a
// keyword, while "none" in quotes is text that Bare refuses.
struct CToken {
    bool bQuoted = false;
    std::string str; ///< a bare word as written (UTF-8), a quoted text as cp1251 bytes
};

// On a key line, tokens 0 and 1 are the key and the equals sign, so values start at index 2. On a
// row, values start at index 0. The index arguments of the helpers below count in this way.
struct CLine {
    int nLine = 0;
    std::vector<CToken> tokens;
};

// The order of rows carries meaning, since a row's position is the number of its component,
// species, solid or point. The line number is that of the [section] header, for errors that have
// no row to point at.
struct CSection {
    int nLine = 0;
    std::vector<CLine> keys; ///< "key = value" lines
    std::vector<CLine> rows; ///< the other lines
};

// Gives 0 to 15, or -1 for a character that is not a hex digit, which callers must test before
// combining two digits into a byte.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Splits a line into words and quoted texts.
std::vector<CToken> Tokenize(std::string_view str, int nLine) {
    // A line that holds anything but blanks yields at least one token; SplitSections skips blank
    // lines before calling.
    std::vector<CToken> tokens;
    size_t i = 0;
    while (i < str.size()) {
        if (str[i] == ' ' || str[i] == '\t') {
            ++i;
            continue;
        }
        CToken t;
        // A bare word ends only at a space or tab, so mode=on is a single token and not a key
        // line; the equals sign needs blanks around it. A quote or # inside a bare word is an
        // ordinary character.
        if (str[i] != '"') {
            const size_t nEnd = str.find_first_of(" \t", i);
            t.str = std::string(str.substr(i, nEnd - i));
            i = nEnd == std::string_view::npos ? str.size() : nEnd;
            tokens.push_back(std::move(t));
            continue;
        }
        t.bQuoted = true;
        std::string strRun; // UTF-8 between escapes
        // Converts the UTF-8 gathered so far and appends it as cp1251. It has to run before an
        // escape is handled: the byte of a \xHH escape is already cp1251 and goes straight into
        // t.str, where mixing it into strRun would have it converted as UTF-8.
        auto flush = [&] {
            std::string strBytes;
            if (!platform::Utf8ToCp1251(strRun, strBytes))
                Fail(nLine, res::TXT_TVT_ERR_CP1251);
            t.str += strBytes;
            strRun.clear();
        };
        ++i;
        for (;;) {
            if (i >= str.size())
                Fail(nLine, res::TXT_TVT_ERR_QUOTE);
            const char c = str[i];
            if (c == '"') {
                ++i;
                break;
            }
            if (c != '\\') {
                strRun += c;
                ++i;
                continue;
            }
            // The run is flushed first so that the escaped byte lands after the text that precedes
            // it.
            flush();
            if (i + 1 < str.size() && (str[i + 1] == '"' || str[i + 1] == '\\')) {
                t.str += str[i + 1];
                i += 2;
            } else if (i + 3 < str.size() && str[i + 1] == 'x' && HexDigit(str[i + 2]) >= 0 &&
                       HexDigit(str[i + 3]) >= 0) {
                // For \x41 the digits give 4 * 16 + 1 = 65, one byte, and the four characters of
                // the escape are skipped.
                t.str += static_cast<char>(HexDigit(str[i + 2]) * 16 + HexDigit(str[i + 3]));
                i += 4;
            } else {
                Fail(nLine, res::TXT_TVT_ERR_ESCAPE);
            }
        }
        flush();
        // A zero byte, which only \x00 or a raw zero in the text could bring in, would end the
        // record early for readers that stop at the first zero. Bytes beyond that end belong in
        // the tails section.
        if (t.str.find('\0') != std::string::npos)
            Fail(nLine, res::TXT_TVT_ERR_ESCAPE);
        // A closing quote must be followed by a blank or the end of the line, so "A"1 is an error
        // and not two tokens.
        if (i < str.size() && str[i] != ' ' && str[i] != '\t')
            Fail(nLine, res::TXT_TVT_ERR_AFTER_QUOTE);
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Access to a token that must exist and be unquoted. The numeric and keyword helpers go through
// it, so they need no bounds check of their own.
const std::string& Bare(const CLine& line, size_t i) {
    if (i >= line.tokens.size())
        Fail(line.nLine, res::TXT_TVT_ERR_MISSING_VALUE);
    if (line.tokens[i].bQuoted)
        Fail(line.nLine, res::TXT_TVT_ERR_QUOTED_HERE);
    return line.tokens[i].str;
}

double Number(const CLine& line, size_t i) {
    const std::string& str = Bare(line, i);
    double d = 0;
    // 18 characters are 0x plus 16 hex digits, the exact bits of a double. Copying the bits keeps
    // a NaN's payload, which a decimal form cannot carry. If any of the 16 is not a hex digit, the
    // word falls through to the ordinary number parser.
    if (str.size() == 18 && str[0] == '0' && str[1] == 'x') {
        uint64_t n = 0;
        const auto r = std::from_chars(str.data() + 2, str.data() + str.size(), n, 16);
        if (r.ec == std::errc() && r.ptr == str.data() + str.size()) {
            std::memcpy(&d, &n, sizeof d);
            return d;
        }
    }
    if (!ParseRoundTrip(str, d))
        Fail(line.nLine, Fill(res::TXT_TVT_ERR_NUMBER, {str}));
    return d;
}

// The text normally gives a decimal logarithm, which is multiplied by TAVO_LN10 to get the natural
// one the system holds. A value with the ln prefix is taken as it stands, so no multiplication can
// change its last bits.
double LgKToLnK(const CLine& line, size_t i) {
    const std::string& str = Bare(line, i);
    if (str.rfind(kLnPrefix, 0) == 0) {
        // A one-token line made from what follows the prefix lets Number do the parsing, and it
        // keeps the line number so an error still names the right place.
        CLine rest{line.nLine, {CToken{false, str.substr(std::strlen(kLnPrefix))}}};
        return Number(rest, 0);
    }
    return Number(line, i) * TAVO_LN10;
}

// Accepts decimal or 0x hexadecimal. The word must be used up entirely and lie within nMin to
// nMax, both inclusive; 12a fails because parsing stops before the a. Callers narrow the result
// with a cast, so the limits they pass must fit the target type.
long long Integer(const CLine& line, size_t i, long long nMin, long long nMax) {
    const std::string& str = Bare(line, i);
    long long n = 0;
    std::from_chars_result r{};
    if (str.size() > 2 && str[0] == '0' && str[1] == 'x')
        r = std::from_chars(str.data() + 2, str.data() + str.size(), n, 16);
    else
        r = std::from_chars(str.data(), str.data() + str.size(), n);
    if (str.empty() || r.ec != std::errc() || r.ptr != str.data() + str.size() || n < nMin ||
        n > nMax)
        Fail(line.nLine, Fill(res::TXT_TVT_ERR_INTEGER, {str}));
    return n;
}

// The line must hold at least nFirst tokens, as the subtraction is unsigned and would wrap. Key
// lines have two tokens by construction, and the callers that start at a later index have already
// read the tokens before it. For "component = 1 2" with nFirst 2 and nWanted 1, nGiven is 4 - 2 =
// 2 and the line is refused.
void ExpectCount(const CLine& line, size_t nFirst, size_t nWanted) {
    const size_t nGiven = line.tokens.size() - nFirst;
    if (nGiven != nWanted)
        Fail(line.nLine, Fill(res::TXT_TVT_ERR_COUNT,
                              {std::to_string(nWanted), std::to_string(nGiven)}));
}

// The result has exactly nWanted elements, which is what lets callers copy it into a fixed-size
// row or take element 0 without another check.
std::vector<double> Numbers(const CLine& line, size_t nFirst, size_t nWanted) {
    ExpectCount(line, nFirst, nWanted);
    std::vector<double> a(nWanted);
    for (size_t i = 0; i < nWanted; ++i)
        a[i] = Number(line, nFirst + i);
    return a;
}

// Returns the position of the matching word, so callers depend on the order in which they list the
// words. When none matches, the list collected on the way goes into the message.
size_t Choose(const CLine& line, size_t i, std::initializer_list<const char*> words) {
    const std::string& str = Bare(line, i);
    size_t k = 0;
    std::string strList;
    for (const char* psz : words) {
        if (str == psz)
            return k;
        // The comma goes before the second and later words, and the same expression moves k on to
        // the next position.
        strList += (k++ > 0 ? ", " : "") + std::string(psz);
    }
    Fail(line.nLine, Fill(res::TXT_TVT_ERR_WORD, {strList, str}));
}

bool OnOff(const CLine& line) {
    ExpectCount(line, 2, 1);
    return Choose(line, 2, {kOff, kOn}) == 1;
}

// The keys of one section, each taken once; a key nobody took is an error.
class CKeys {
public:
    // A null section acts as an empty one, so a section left out makes Take return null for its
    // keys and the defaults stay. The map points into the section's lines, so the section must
    // outlive this object and not change meanwhile.
    CKeys(const CSection* pSection) {
        if (pSection != nullptr)
            for (const CLine& line : pSection->keys) {
                const std::string& strKey = line.tokens[0].str;
                if (!m_map.emplace(strKey, &line).second)
                    Fail(line.nLine, Fill(res::TXT_TVT_ERR_KEY_TWICE, {strKey}));
            }
    }
    // Removing the entry is what marks the key as known; whatever is left over is reported by
    // CheckAllTaken.
    const CLine* Take(const char* pszKey) {
        auto it = m_map.find(pszKey);
        if (it == m_map.end())
            return nullptr;
        const CLine* p = it->second;
        m_map.erase(it);
        return p;
    }
    // Must be called after the last Take of a section, or a misspelt key would be ignored
    // silently. With several unknown keys, the one first in map order is reported, not the first
    // in the text.
    void CheckAllTaken() const {
        if (!m_map.empty())
            Fail(m_map.begin()->second->nLine,
                 Fill(res::TXT_TVT_ERR_KEY_UNKNOWN, {m_map.begin()->first}));
    }

private:
    std::map<std::string, const CLine*> m_map;
};

// Combines flag words with OR; a word that is not in the table must be an integer, so bits without
// a name can still be written. A table word of value 1 followed by 0x10 gives 0x11. The word none
// counts as zero only when it stands alone.
uint32_t Words(const CLine& line, const Term* pTerms, size_t nTerms) {
    if (line.tokens.size() == 3 && line.tokens[2].str == kNone && !line.tokens[2].bQuoted)
        return 0;
    if (line.tokens.size() < 3)
        Fail(line.nLine, res::TXT_TVT_ERR_MISSING_VALUE);
    uint32_t n = 0;
    for (size_t i = 2; i < line.tokens.size(); ++i) {
        const std::string& str = Bare(line, i);
        bool bFound = false;
        for (size_t k = 0; k < nTerms; ++k)
            if (str == pTerms[k].pszWord) {
                n |= pTerms[k].nValue;
                bFound = true;
            }
        if (!bFound)
            n |= static_cast<uint32_t>(Integer(line, i, 0, UINT32_MAX));
    }
    return n;
}

// A missing key leaves the set as the new document has it. Otherwise the value is one word for
// everything or nothing, the raw 30 words of the set, or a list of species numbers that starts
// from an empty set.
void ReadSelection(const CLine* pLine, SpeciesSet& set) {
    if (pLine == nullptr)
        return;
    const CLine& line = *pLine;
    if (line.tokens.size() < 3)
        Fail(line.nLine, res::TXT_TVT_ERR_MISSING_VALUE);
    const std::string& strFirst = Bare(line, 2);
    if (strFirst == kAll || strFirst == kNone) {
        ExpectCount(line, 2, 1);
        set.Reset(strFirst == kNone);
    } else if (strFirst == kWords) {
        // The count starts at token 3 because token 2 is the keyword that announces the raw words.
        ExpectCount(line, 3, 30);
        for (size_t i = 0; i < 30; ++i)
            set.m_aWords[i] = static_cast<uint32_t>(Integer(line, 3 + i, 0, UINT32_MAX));
    } else {
        set.Reset(true);
        for (size_t i = 2; i < line.tokens.size(); ++i)
            set.Set(static_cast<int>(Integer(line, i, 0, GRAPH_SPECIES - 1)), true);
    }
}

// "solids = 0 2" or "solids = none": the solid phases a graph draws, by number.
void ReadSolidSelection(const CLine* pLine, SolidSet& set, int nSolids) {
    // Clearing comes before the null test, so here a missing key means that no solids are drawn,
    // unlike ReadSelection, which keeps the default.
    set.Clear();
    if (pLine == nullptr)
        return;
    const CLine& line = *pLine;
    if (line.tokens.size() < 3)
        Fail(line.nLine, res::TXT_TVT_ERR_MISSING_VALUE);
    if (Bare(line, 2) == kNone) {
        ExpectCount(line, 2, 1);
        return;
    }
    // Numbers run from 0 to nSolids - 1. The callers ask only when there are solids, so the range
    // is not empty.
    for (size_t i = 2; i < line.tokens.size(); ++i)
        set.Set(static_cast<int>(Integer(line, i, 0, nSolids - 1)), true);
}

void ReadAxis(const CLine* pLine, GraphAxis& axis) {
    if (pLine == nullptr)
        return;
    const CLine& line = *pLine;
    ExpectCount(line, 2, 4);
    const std::string& strKind = Bare(line, 2);
    // The count serves as a mark for "no name matched"; the word is then read as an integer, so a
    // kind without a name in the table can still be given by its number.
    axis.m_nXKind = kAxisKindCount;
    for (uint32_t k = 0; k < kAxisKindCount; ++k)
        if (strKind == kAxisKinds[k])
            axis.m_nXKind = k;
    if (axis.m_nXKind == kAxisKindCount)
        axis.m_nXKind = static_cast<uint32_t>(Integer(line, 2, 0, UINT32_MAX));
    axis.m_nI = static_cast<int32_t>(Integer(line, 3, INT32_MIN, INT32_MAX));
    axis.m_nK = static_cast<int32_t>(Integer(line, 4, INT32_MIN, INT32_MAX));
    axis.m_bLog = Choose(line, 5, {kLinear, kLog}) == 1;
}

// Callers pass the field's present value as the default, so a key left out leaves the field alone.
// KeyNumber works in the same way.
int32_t KeyInt32(const CLine* pLine, int32_t nDefault) {
    if (pLine == nullptr)
        return nDefault;
    ExpectCount(*pLine, 2, 1);
    return static_cast<int32_t>(Integer(*pLine, 2, INT32_MIN, INT32_MAX));
}

double KeyNumber(const CLine* pLine, double dDefault) {
    if (pLine == nullptr)
        return dDefault;
    ExpectCount(*pLine, 2, 1);
    return Number(*pLine, 2);
}

// Changes only nBit, and only when the key is present, so several sections can share the one flags
// word.
void SetFlag(uint32_t& nFlags, uint32_t nBit, const CLine* pLine) {
    if (pLine == nullptr)
        return;
    nFlags = OnOff(*pLine) ? nFlags | nBit : nFlags & ~nBit;
}

// A name record: at most nLen - 1 bytes.
void CopyRecord(char* pRecord, size_t nLen, const CLine& line, const CToken& token) {
    // One byte is kept back for the terminating zero: a record of nLen bytes holds a text of nLen
    // - 1.
    if (token.str.size() > nLen - 1)
        Fail(line.nLine, Fill(res::TXT_TVT_ERR_TOO_LONG, {std::to_string(nLen - 1)}));
    // Zeroing the whole record first ends the text and clears what follows it, so that only
    // CopyTail puts other bytes there.
    std::memset(pRecord, 0, nLen);
    std::memcpy(pRecord, token.str.data(), token.str.size());
}

// Puts back the bytes that follow the text's terminating zero, given as hex pairs. With a text of
// 3 bytes, 41FF goes to positions 4 and 5 and the zero at 3 stays. The text must already be in
// place, because its length decides where the tail starts.
void CopyTail(char* pRecord, size_t nLen, const CLine& line, size_t i) {
    const std::string& strHex = Bare(line, i);
    const size_t nText = strnlen(pRecord, nLen);
    if (strHex.size() % 2 != 0 || nText + 1 + strHex.size() / 2 > nLen)
        Fail(line.nLine, res::TXT_TVT_ERR_HEX);
    for (size_t k = 0; k < strHex.size() / 2; ++k) {
        const int hi = HexDigit(strHex[2 * k]), lo = HexDigit(strHex[2 * k + 1]);
        if (hi < 0 || lo < 0)
            Fail(line.nLine, res::TXT_TVT_ERR_HEX);
        pRecord[nText + 1 + k] = static_cast<char>(hi * 16 + lo);
    }
}

// The sections of a document of version 1; a later version adds its own.
const char* const kSections[] = {kSecSystem,   kSecComponents, kSecSpecies,       kSecPlan,
                                 kSecTitration, kSecPX,        kSecActivity,      kSecGraphs,
                                 kSecGraphLog, kSecGraphFraction, kSecGraphSum, kSecTails};

// The lines are owned here; the section pointers in Parse and the line pointers in CKeys refer to
// them, so this must live as long as they are used.
struct CSplit {
    int nVersion = DOC_TEXT_VERSION;
    std::map<std::string, CSection> sections;
};

// Checks the header, then sorts lines into sections without interpreting their values. Unknown or
// repeated sections are refused here; which keys and rows a section may hold is left to Parse.
CSplit SplitSections(std::string_view strText) {
    if (strText.substr(0, 3) == "\xEF\xBB\xBF")
        strText.remove_prefix(3); // a byte-order mark some editors put first
    CSplit split;
    std::map<std::string, CSection>& sections = split.sections;
    CSection* pCurrent = nullptr;
    int nLine = 0;
    bool bHeader = false;
    size_t nStart = 0;
    while (nStart < strText.size()) {
        // The last line may lack its newline: nEnd then becomes the size, and nStart moves past it
        // and ends the loop.
        size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = strText.size();
        std::string_view str = strText.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        ++nLine;
        // Accepts CR LF line ends, whose CR would otherwise become part of the last word.
        if (!str.empty() && str.back() == '\r')
            str.remove_suffix(1);
        // A # starts a comment only as the first character that is not a blank. Further along it
        // is data, so a comment cannot follow a value on the same line.
        const size_t nFirst = str.find_first_not_of(" \t");
        if (nFirst == std::string_view::npos || str[nFirst] == '#')
            continue;
        str.remove_prefix(nFirst);
        if (!bHeader) {
            const std::vector<CToken> tokens = Tokenize(str, nLine);
            if (tokens.size() != 2 || tokens[0].str != kMagic || tokens[0].bQuoted)
                Fail(nLine, res::TXT_TVT_ERR_HEADER);
            // The version is compared as text, so 01 or 1.0 is refused. It must be known before
            // any section is read, because it decides whether solids are allowed.
            if (tokens[1].str != std::to_string(DOC_TEXT_VERSION) &&
                tokens[1].str != std::to_string(DOC_TEXT_VERSION_SOLIDS))
                Fail(nLine, Fill(res::TXT_TVT_ERR_VERSION, {tokens[1].str}));
            split.nVersion = tokens[1].str == std::to_string(DOC_TEXT_VERSION) ? DOC_TEXT_VERSION
                                                                               : DOC_TEXT_VERSION_SOLIDS;
            bHeader = true;
            continue;
        }
        if (str[0] == '[') {
            const size_t nClose = str.find(']');
            if (nClose == std::string_view::npos ||
                str.find_first_not_of(" \t", nClose + 1) != std::string_view::npos)
                Fail(nLine, res::TXT_TVT_ERR_SECTION_SYNTAX);
            const std::string strName(str.substr(1, nClose - 1));
            bool bKnown = false;
            for (const char* psz : kSections)
                bKnown = bKnown || strName == psz;
            if (strName == kSecSolids) {
                // Solids are a later layout: a version 1 text that has them
                // was not written by this program and is not guessed at.
                if (split.nVersion < DOC_TEXT_VERSION_SOLIDS)
                    Fail(nLine, Fill(res::TXT_TVT_ERR_SECTION_VERSION,
                                     {strName, std::to_string(DOC_TEXT_VERSION_SOLIDS)}));
                bKnown = true;
            }
            if (!bKnown)
                Fail(nLine, Fill(res::TXT_TVT_ERR_SECTION_UNKNOWN, {strName}));
            // Elements of a std::map stay where they are when others are added, so pCurrent
            // remains valid while later sections come in.
            auto [it, bNew] = sections.emplace(strName, CSection{});
            if (!bNew)
                Fail(nLine, Fill(res::TXT_TVT_ERR_SECTION_TWICE, {strName}));
            pCurrent = &it->second;
            pCurrent->nLine = nLine;
            continue;
        }
        if (pCurrent == nullptr)
            Fail(nLine, res::TXT_TVT_ERR_OUTSIDE);
        CLine line{nLine, Tokenize(str, nLine)};
        // A key line needs a bare first word and a bare equals sign after it. A row that starts
        // with a quoted name is therefore not taken for a key, whatever the name says.
        const bool bKey = line.tokens.size() >= 2 && !line.tokens[0].bQuoted &&
                          !line.tokens[1].bQuoted && line.tokens[1].str == "=";
        (bKey ? pCurrent->keys : pCurrent->rows).push_back(std::move(line));
    }
    if (!bHeader)
        Fail(nLine > 0 ? nLine : 1, res::TXT_TVT_ERR_HEADER);
    return split;
}

// For sections made of keys only. Without it, a line such as mode=on, which counts as a row for
// want of blanks, would be dropped without a word.
void NoRows(const CSection* pSection) {
    if (pSection != nullptr && !pSection->rows.empty())
        Fail(pSection->rows.front().nLine, res::TXT_TVT_ERR_ROW_HERE);
}

// The counterpart for sections made of rows only, where a key line would otherwise be ignored.
void NoKeys(const CSection* pSection) {
    if (pSection != nullptr && !pSection->keys.empty())
        Fail(pSection->keys.front().nLine,
             Fill(res::TXT_TVT_ERR_KEY_UNKNOWN, {pSection->keys.front().tokens[0].str}));
}

// Fills sys and g from the text. The order matters: the counts come first because they size the
// arrays, the system section comes before those that set single flags, solids come before the
// graphs that select them, and tails come last.
void Parse(std::string_view strText, CSystem& sys, CGraphics& g) {
    CSplit split = SplitSections(strText);
    std::map<std::string, CSection>& sections = split.sections;
    // A section that is absent gives a null pointer, which the helpers and CKeys accept.
    auto find = [&sections](const char* pszName) -> const CSection* {
        auto it = sections.find(pszName);
        return it == sections.end() ? nullptr : &it->second;
    };
    const CSection* pSystem = find(kSecSystem);
    const CSection* pComponents = find(kSecComponents);
    const CSection* pSpecies = find(kSecSpecies);
    const CSection* pPlan = find(kSecPlan);
    const CSection* pTitration = find(kSecTitration);
    const CSection* pPX = find(kSecPX);
    const CSection* pActivity = find(kSecActivity);
    for (const CSection* p : {pSystem, pActivity, find(kSecGraphs), find(kSecGraphLog),
                              find(kSecGraphFraction), find(kSecGraphSum)})
        NoRows(p);
    const CSection* pSolids = find(kSecSolids);
    for (const CSection* p : {pComponents, pSpecies, pPlan, pSolids, find(kSecTails)})
        NoKeys(p);

    // The counts, from the rows.
    if (pComponents == nullptr || pComponents->rows.empty())
        Fail(pComponents != nullptr ? pComponents->nLine : 1, res::TXT_TVT_ERR_NO_COMPONENTS);
    const size_t nc = pComponents->rows.size();
    // Components are species too and take the first nc places. Two component rows and three
    // species rows give nc = 2 and ns = 5, with the species rows numbered 2 to 4.
    const size_t ns = nc + (pSpecies != nullptr ? pSpecies->rows.size() : 0);
    if (ns > static_cast<size_t>(MAX_SPECIES)) {
        const size_t j = MAX_SPECIES; // the first species too many
        Fail(j < nc ? pComponents->rows[j].nLine : pSpecies->rows[j - nc].nLine,
             Fill(res::TXT_TVT_ERR_TOO_MANY, {std::to_string(MAX_SPECIES)}));
    }
    // Points: the plan decides, else the volumes, else the pX list, else one.
    size_t np = 0;
    const CSection* pPointsFrom = nullptr;
    for (const CSection* p : {pPlan, pTitration, pPX})
        if (pPointsFrom == nullptr && p != nullptr && !p->rows.empty()) {
            pPointsFrom = p;
            np = p->rows.size();
        }
    if (np == 0)
        np = 1;
    // The product is formed in 64 bits and checked before Resize allocates. With no section giving
    // the points np is 1 and the product is just ns, already limited above, so pPointsFrom is set
    // whenever this fails.
    if (static_cast<uint64_t>(np) * ns > DOC_MAX_TABLE_CELLS)
        Fail(pPointsFrom->nLine, res::TXT_TVT_ERR_TOO_LARGE);
    // Whichever section decided np, the others must either have no rows or exactly np of them,
    // since row p in each describes the same point.
    for (const CSection* p : {pPlan, pTitration, pPX})
        if (p != nullptr && !p->rows.empty() && p->rows.size() != np)
            Fail(p->rows.back().nLine, Fill(res::TXT_TVT_ERR_ROWS, {std::to_string(np),
                                                                    std::to_string(p->rows.size())}));

    // A new system's values for everything the text leaves out.
    sys.Resize(static_cast<int>(nc), static_cast<int>(ns), static_cast<int>(np));
    // The arrays are filled explicitly because the text may set only some of them: a short
    // component row gives no constant, and the plan, volumes or pX list may be missing altogether.
    std::memset(sys.m_pNames, 0, ns * NAME_LEN);
    for (size_t i = 0; i < ns * nc; ++i)
        sys.m_pMatrix[i] = 0.0;
    for (size_t i = 0; i < ns; ++i)
        sys.m_pLnK[i] = sys.m_pCharges[i] = 0.0;
    for (size_t i = 0; i < np * nc; ++i)
        sys.m_pPlan[i] = 0.0;
    for (size_t i = 0; i < nc; ++i)
        sys.m_pTitrantAmount[i] = sys.m_pInitialConc[i] = 0.0;
    for (size_t i = 0; i < np; ++i) {
        sys.m_pVolumes[i] = 0.0;
        sys.m_pPX[i] = 7.0;
    }

    {
        CKeys keys(pSystem);
        if (const CLine* p = keys.Take("title")) {
            ExpectCount(*p, 2, 1);
            if (!p->tokens[2].bQuoted)
                Fail(p->nLine, res::TXT_TVT_ERR_NAME);
            CopyRecord(sys.m_szTitle, TITLE_LEN, *p, p->tokens[2]);
        }
        if (const CLine* p = keys.Take("other-flags")) {
            ExpectCount(*p, 2, 1);
            // Bits that have keys of their own are masked out, so they can be set only through
            // those keys. This assigns the whole word, so it must come before the SetFlag calls
            // below, whose bits it would otherwise wipe.
            sys.m_nFlags = static_cast<uint32_t>(Integer(*p, 2, 0, UINT32_MAX)) & ~kKnownSystemFlags;
        }
        keys.CheckAllTaken();
    }

    // Reads one species row: name, charge, constant, then nc coefficients. With nc = 3 that is six
    // tokens. Reading the charge first also proves that two tokens exist, which ExpectCount relies
    // on.
    auto readSpecies = [&](const CLine& line, size_t j, bool bComponent) {
        if (line.tokens.empty() || !line.tokens[0].bQuoted)
            Fail(line.nLine, res::TXT_TVT_ERR_NAME);
        CopyRecord(sys.m_pNames + j * NAME_LEN, NAME_LEN, line, line.tokens[0]);
        sys.m_pCharges[j] = Number(line, 1);
        double* pRow = sys.m_pMatrix + j * nc;
        // A component may give only its name and charge and is then made of itself alone:
        // component 1 of 3 gets the row 0 1 0, and its ln constant keeps the zero set above. As j
        // is below nc here, the index stays within the row.
        if (bComponent && line.tokens.size() == 2) {
            pRow[j] = 1.0;
            return;
        }
        ExpectCount(line, 2, 1 + nc);
        sys.m_pLnK[j] = LgKToLnK(line, 2);
        for (size_t c = 0; c < nc; ++c)
            pRow[c] = Number(line, 3 + c);
    };
    for (size_t c = 0; c < nc; ++c)
        readSpecies(pComponents->rows[c], c, true);
    for (size_t j = nc; j < ns; ++j)
        readSpecies(pSpecies->rows[j - nc], j, false);

    // Taken now because the graph sections and the tails ask whether there are solids and how
    // many.
    CSolidPhases& sol = sys.m_Solids;
    if (pSolids != nullptr && !pSolids->rows.empty()) {
        const size_t nSolids = pSolids->rows.size();
        if (nSolids > static_cast<size_t>(DOC_MAX_SOLIDS))
            Fail(pSolids->rows[DOC_MAX_SOLIDS].nLine,
                 Fill(res::TXT_TVT_ERR_TOO_MANY_SOLIDS, {std::to_string(DOC_MAX_SOLIDS)}));
        sol.m_nSolids = static_cast<int>(nSolids);
        // The three arrays are sized together with the count, as they are indexed by the same
        // solid number: names by s * NAME_LEN, coefficients by s * nc, constants by s.
        sol.m_aNames.assign(nSolids * NAME_LEN, 0);
        sol.m_aMatrix.assign(nSolids * nc, 0.0);
        sol.m_aLnK.assign(nSolids, 0.0);
        for (size_t s = 0; s < nSolids; ++s) {
            const CLine& line = pSolids->rows[s];
            if (line.tokens.empty() || !line.tokens[0].bQuoted)
                Fail(line.nLine, res::TXT_TVT_ERR_NAME);
            CopyRecord(sol.m_aNames.data() + s * NAME_LEN, NAME_LEN, line, line.tokens[0]);
            // A solid's row has no charge, so the constant is token 1 and the coefficients begin
            // at token 2, one place earlier than for a species.
            ExpectCount(line, 1, 1 + nc);
            sol.m_aLnK[s] = LgKToLnK(line, 1);
            for (size_t c = 0; c < nc; ++c)
                sol.m_aMatrix[s * nc + c] = Number(line, 2 + c);
        }
    }

    if (pPlan != nullptr)
        for (size_t p = 0; p < pPlan->rows.size(); ++p) {
            // Numbers insists on exactly nc values, so the copy of 8 * nc bytes, eight to a
            // double, fills one row of the plan.
            const std::vector<double> a = Numbers(pPlan->rows[p], 0, nc);
            std::memcpy(sys.m_pPlan + p * nc, a.data(), 8 * nc);
        }

    {
        CKeys keys(pTitration);
        SetFlag(sys.m_nFlags, SF_TITRATION, keys.Take("mode"));
        sys.m_dInitialVolume = KeyNumber(keys.Take("initial-volume"), sys.m_dInitialVolume);
        sys.m_dTitrantConc = KeyNumber(keys.Take("titrant-concentration"), sys.m_dTitrantConc);
        if (const CLine* p = keys.Take("initial-concentrations")) {
            const std::vector<double> a = Numbers(*p, 2, nc);
            std::memcpy(sys.m_pInitialConc, a.data(), 8 * nc);
        }
        if (const CLine* p = keys.Take("titrant-amounts")) {
            const std::vector<double> a = Numbers(*p, 2, nc);
            std::memcpy(sys.m_pTitrantAmount, a.data(), 8 * nc);
        }
        keys.CheckAllTaken();
        // The number of rows was checked to be np or none, so p stays within the volumes. With
        // none, the zeros set above remain.
        if (pTitration != nullptr)
            for (size_t p = 0; p < pTitration->rows.size(); ++p)
                sys.m_pVolumes[p] = Numbers(pTitration->rows[p], 0, 1)[0];
    }
    {
        CKeys keys(pPX);
        // The mode key sets a bit in the same flags word that titration and activity use, so the
        // modes are independent of each other here.
        SetFlag(sys.m_nFlags, SF_BUFFER, keys.Take("mode"));
        sys.m_nBufferComponent = KeyInt32(keys.Take("component"), sys.m_nBufferComponent);
        SetFlag(sys.m_nFlags, SF_PX_ACTIVITY, keys.Take("activity"));
        keys.CheckAllTaken();
        if (pPX != nullptr)
            for (size_t p = 0; p < pPX->rows.size(); ++p)
                sys.m_pPX[p] = Numbers(pPX->rows[p], 0, 1)[0];
    }
    {
        CKeys keys(pActivity);
        SetFlag(sys.m_nFlags, SF_ACTIVITY, keys.Take("mode"));
        sys.m_dExtraIonicStrength =
            KeyNumber(keys.Take("extra-ionic-strength"), sys.m_dExtraIonicStrength);
        sys.m_dIonicStrengthEps = KeyNumber(keys.Take("ionic-strength-eps"), sys.m_dIonicStrengthEps);
        sys.m_nMaxIonicCycles = KeyInt32(keys.Take("max-cycles"), sys.m_nMaxIonicCycles);
        keys.CheckAllTaken();
    }

    {
        CKeys keys(find(kSecGraphs));
        if (const CLine* p = keys.Take("kind")) {
            ExpectCount(*p, 2, 1);
            const std::string& str = Bare(*p, 2);
            // As with the axis kind, the count marks a word that was not found, which is then
            // tried as an integer.
            g.m_nKind = kGraphKindCount;
            for (uint32_t k = 0; k < kGraphKindCount; ++k)
                if (str == kGraphKinds[k])
                    g.m_nKind = k;
            if (g.m_nKind == kGraphKindCount)
                g.m_nKind = static_cast<uint32_t>(Integer(*p, 2, 0, UINT32_MAX));
        }
        if (const CLine* p = keys.Take("colors")) {
            ExpectCount(*p, 2, GRAPH_COLORS);
            for (int i = 0; i < GRAPH_COLORS; ++i)
                g.m_aColors[i] = static_cast<COLORREF>(Integer(*p, 2 + i, 0, UINT32_MAX));
        }
        keys.CheckAllTaken();
    }
    // Given flags replace the default word as a whole and are not added to it; without the key,
    // the default stays.
    auto graphFlags = [](CKeys& keys, uint32_t& nFlags) {
        if (const CLine* p = keys.Take("flags"))
            nFlags = Words(*p, kGraphFlags, kGraphFlagCount);
    };
    {
        CKeys keys(find(kSecGraphLog));
        graphFlags(keys, g.m_Log.m_nGraphFlags);
        ReadSelection(keys.Take("selected"), g.m_Log.m_Selected);
        // Only a document with solids has the key; elsewhere it is unknown.
        if (!sol.IsEmpty())
            ReadSolidSelection(keys.Take("solids"), g.m_Log.m_SelectedSolids, sol.m_nSolids);
        ReadAxis(keys.Take("axis-x"), g.m_Log.m_AxisX);
        ReadAxis(keys.Take("axis-y"), g.m_Log.m_AxisY);
        keys.CheckAllTaken();
    }
    {
        CKeys keys(find(kSecGraphFraction));
        graphFlags(keys, g.m_Frac.m_nGraphFlags);
        g.m_Frac.m_nTotalComponent = KeyInt32(keys.Take("total-component"), g.m_Frac.m_nTotalComponent);
        g.m_Frac.m_nCoefComponent = KeyInt32(keys.Take("coef-component"), g.m_Frac.m_nCoefComponent);
        ReadSelection(keys.Take("selected"), g.m_Frac.m_Selected);
        if (!sol.IsEmpty())
            ReadSolidSelection(keys.Take("solids"), g.m_Frac.m_SelectedSolids, sol.m_nSolids);
        ReadAxis(keys.Take("axis-x"), g.m_Frac.m_AxisX);
        ReadAxis(keys.Take("axis-y"), g.m_Frac.m_AxisY);
        keys.CheckAllTaken();
    }
    {
        CKeys keys(find(kSecGraphSum));
        graphFlags(keys, g.m_Sum.m_nGraphFlags);
        ReadSelection(keys.Take("selected"), g.m_Sum.m_Selected);
        ReadAxis(keys.Take("axis-x"), g.m_Sum.m_AxisX);
        ReadAxis(keys.Take("axis-y"), g.m_Sum.m_AxisY);
        if (const CLine* p = keys.Take("coefficients")) {
            // The line must list a coefficient for each of the ns species, but only the first
            // GRAPH_SPECIES are stored, since the array ends there.
            const std::vector<double> a = Numbers(*p, 2, ns);
            for (size_t j = 0; j < ns && j < static_cast<size_t>(GRAPH_SPECIES); ++j)
                g.m_Sum.m_aCoef[j] = a[j];
        }
        keys.CheckAllTaken();
    }

    // Done after the title and names are in place, because CopyRecord zeroes the record and
    // CopyTail measures the text in it.
    if (const CSection* pTails = find(kSecTails))
        for (const CLine& line : pTails->rows) {
            // The word solid is offered only when the document has solids, so the value 2, and
            // with it the solid branch, cannot occur without them.
            const size_t nWhat = sol.IsEmpty() ? Choose(line, 0, {"title", "name"})
                                               : Choose(line, 0, {"title", "name", "solid"});
            if (nWhat == 0) {
                ExpectCount(line, 1, 1);
                CopyTail(sys.m_szTitle, TITLE_LEN, line, 1);
            } else if (nWhat == 2) {
                ExpectCount(line, 1, 2);
                const size_t s =
                    static_cast<size_t>(Integer(line, 1, 0, static_cast<long long>(sol.m_nSolids) - 1));
                // The last byte of a record is its end, as the binary reader has it.
                if (Bare(line, 2).size() / 2 + strnlen(sol.GetName(static_cast<int>(s)), NAME_LEN) + 2 >
                    static_cast<size_t>(NAME_LEN))
                    Fail(line.nLine, res::TXT_TVT_ERR_HEX);
                CopyTail(sol.m_aNames.data() + s * NAME_LEN, NAME_LEN, line, 2);
            } else {
                ExpectCount(line, 1, 2);
                const size_t j = static_cast<size_t>(Integer(line, 1, 0, static_cast<long long>(ns) - 1));
                CopyTail(sys.m_pNames + j * NAME_LEN, NAME_LEN, line, 2);
            }
        }
}

} // namespace

bool ParseDocText(std::string_view strText, std::vector<uint8_t>& image, std::string& strError) {
    try {
        // Parsing starts from a new system and new graph settings, which supply the defaults for
        // what the text leaves out. The caller's own document is not involved at this stage.
        CSystem sys;
        CGraphics graphics;
        Parse(strText, sys, graphics);
        StoreDocument(sys, graphics, image);
        return true;
    } catch (const CTextError& e) {
        platform::Utf8ToCp1251(Fill(res::TXT_TVT_ERR_LINE, {std::to_string(e.nLine)}) + e.strUtf8,
                               strError);
    } catch (const std::bad_alloc&) {
        strError = platform::Utf8ToCp1251(res::TXT_DOC_ERR_NO_MEMORY);
    }
    return false;
}

EDocError LoadDocTextFile(const std::string& strPath, CSystem& sys, CGraphics& graphics,
                          int* pErrno, std::string* pstrError, bool bAsStored) {
    std::vector<uint8_t> text;
    // A failure to read is returned as it is, with *pErrno set by ReadDocumentBytes for
    // DOC_ERR_READ; *pstrError is written only when the parse fails.
    if (EDocError nError = ReadDocumentBytes(strPath, text, pErrno); nError != DOC_OK)
        return nError;
    std::vector<uint8_t> image;
    std::string strError;
    if (!ParseDocText(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()),
                      image, strError)) {
        if (pstrError != nullptr)
            *pstrError = strError;
        return DOC_ERR_TEXT;
    }
    // The caller's sys and graphics are first touched here, after the whole text has parsed, and
    // LoadDocument leaves them alone if it fails. In titration mode it recomputes the plan from
    // the volumes unless bAsStored is set, so plan rows in the text count only then.
    return LoadDocument(image.data(), image.size(), sys, graphics, bAsStored);
}

bool SaveDocTextFile(const std::string& strPath, const CSystem& sys, const CGraphics& graphics,
                     int* pErrno) {
    // The whole text is built in memory before the target is touched; SaveFileBytes then replaces
    // the file by renaming.
    const std::string str = FormatDocText(sys, graphics);
    return SaveFileBytes(strPath, reinterpret_cast<const uint8_t*>(str.data()), str.size(),
                               pErrno);
}
