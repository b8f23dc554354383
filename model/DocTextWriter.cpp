// The text form of a document: the writer.
#include "model/DocText.h"

#include "graphs/Graphics.h"
#include "model/DocTextTerms.h"
#include "model/RoundTrip.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using namespace doctext;

// nDigits is a minimum width: shorter values are padded with zeros and wider ones are printed in
// full. With 8 digits, 0x1F becomes 0x0000001F. The longest result is 18 characters plus the NUL,
// so it fits the buffer.
void AppendHex(std::string& str, uint64_t n, int nDigits) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "0x%0*llX", nDigits, static_cast<unsigned long long>(n));
    str += sz;
}

// A double that reads back to the same bits: the shortest decimal text, and
// the bits themselves for a NaN that is not the usual one.
void AppendNumber(std::string& str, double d) {
    // The bits are compared because a NaN is unequal even to itself. The sign counts too: a NaN
    // with bits 0xFFF8000000000000 differs from kUsualNaN and is written as hex.
    if (std::isnan(d) && DoubleBits(d) != kUsualNaN) {
        AppendHex(str, DoubleBits(d), 16);
        return;
    }
    AppendRoundTrip(str, d);
}

// lgK as the user typed it where possible: the shortest decimal that gives
// back this ln K through the program's own conversion; "ln:" and the ln K
// itself when no decimal does.
void AppendLgK(std::string& str, double dLnK) {
    // Infinities and NaNs skip the search and go straight to the "ln:" form, since no decimal lgK
    // can stand for them.
    if (std::isfinite(dLnK)) {
        const double d = dLnK / TAVO_LN10;
        std::string strBest;
        // The division rounds, so multiplying the quotient back may miss dLnK by the last bit. The
        // doubles just below and above it are therefore tried as well.
        for (double dTry : {d, std::nextafter(d, INFINITY), std::nextafter(d, -INFINITY)}) {
            const std::string strText = FormatRoundTrip(dTry);
            double dBack = 0;
            // A candidate counts only if its text, parsed and multiplied by TAVO_LN10, gives the
            // same bits, so +0 and -0 stay distinct. The strict length test keeps the earlier
            // candidate on a tie, which favours the plain quotient over its neighbours.
            if (ParseRoundTrip(strText, dBack) &&
                DoubleBits(dBack * TAVO_LN10) == DoubleBits(dLnK) &&
                (strBest.empty() || strText.size() < strBest.size()))
                strBest = strText;
        }
        if (!strBest.empty()) {
            str += strBest;
            return;
        }
    }
    str += kLnPrefix;
    AppendNumber(str, dLnK);
}

// A cp1251 text in double quotes, UTF-8 but for the escapes.
void AppendQuoted(std::string& str, const char* p) {
    // p must end in a NUL; an empty text gives just the two quotes.
    str += '"';
    for (; *p != '\0'; ++p) {
        // Where char is signed, cp1251 letters from 0x80 up would be negative without this cast,
        // pass the test below 0x20 and come out as control escapes.
        const unsigned char c = static_cast<unsigned char>(*p);
        // An unescaped quote would end the text early, and an unescaped backslash would look like
        // the start of an escape.
        if (c == '"' || c == '\\') {
            str += '\\';
            str += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // A line feed becomes the four characters \x0A, so a quoted text cannot break its line
            // in two.
            char sz[8];
            std::snprintf(sz, sizeof sz, "\\x%02X", c);
            str += sz;
        } else {
            // cp1251 has one byte per character, so converting byte by byte cannot split a
            // character.
            str += platform::Cp1251ToUtf8(std::string_view(p, 1));
        }
    }
    str += '"';
}

void AppendNumbers(std::string& str, const double* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (i > 0)
            str += ' ';
        AppendNumber(str, p[i]);
    }
}

// Opens a "key = value" line; the caller must append the value and the line end.
void Key(std::string& str, const char* pszKey) {
    str += pszKey;
    str += " = ";
}

void KeyNumber(std::string& str, const char* pszKey, double d) {
    Key(str, pszKey);
    AppendNumber(str, d);
    str += '\n';
}

void KeyInt(std::string& str, const char* pszKey, long long n) {
    Key(str, pszKey);
    str += std::to_string(n);
    str += '\n';
}

void KeyOnOff(std::string& str, const char* pszKey, bool bOn) {
    Key(str, pszKey);
    str += bOn ? kOn : kOff;
    str += '\n';
}

// The leading line end leaves a blank line before the heading. It relies on the text so far having
// ended its own last line.
void Section(std::string& str, const char* pszName) {
    str += "\n[";
    str += pszName;
    str += "]\n";
}

// A comment naming the columns: the component names after pszLead.
void ColumnComment(std::string& str, const CSystem& sys, const char* pszLead) {
    str += "# ";
    str += pszLead;
    for (int c = 0; c < sys.m_nComponents; ++c) {
        str += ' ';
        AppendQuoted(str, sys.GetName(c)); // quoted, so a line end in a name stays escaped
    }
    str += '\n';
}

// Words come out in table order. Bits without a word follow as one hex number, so no bit is lost,
// and a value of zero gives "none".
void AppendWords(std::string& str, uint32_t nValue, const Term* pTerms, size_t nTerms) {
    std::string strWords;
    for (size_t i = 0; i < nTerms; ++i)
        if (nValue & pTerms[i].nValue) {
            if (!strWords.empty())
                strWords += ' ';
            strWords += pTerms[i].pszWord;
            // Clearing each named bit leaves in nValue just the bits that still need the hex
            // number.
            nValue &= ~pTerms[i].nValue;
        }
    if (nValue != 0) {
        if (!strWords.empty())
            strWords += ' ';
        AppendHex(strWords, nValue, 8);
    }
    str += strWords.empty() ? kNone : strWords;
}

// The numbers 0..n-1 that fnHas takes, blank-separated; empty for none.
template <class F> std::string NumberList(int n, F fnHas) {
    std::string strList;
    for (int i = 0; i < n; ++i)
        if (fnHas(i)) {
            if (!strList.empty())
                strList += ' ';
            strList += std::to_string(i);
        }
    return strList;
}

// Picks one of three forms: "all" when every word is all ones, a list of numbers when no word has
// a bit above its low four, and the raw words otherwise. A word of 0x1F has bit 4 set and so
// forces the raw form, which keeps all 32 bits of each word.
void AppendSelection(std::string& str, const SpeciesSet& set) {
    Key(str, "selected");
    bool bAll = true, bNibbles = true;
    for (uint32_t n : set.m_aWords) {
        bAll = bAll && n == 0xFFFFFFFFu;
        bNibbles = bNibbles && (n & ~0xFu) == 0;
    }
    if (bAll) {
        str += kAll;
    } else if (bNibbles) {
        const std::string strList = NumberList(GRAPH_SPECIES, [&](int j) { return set.Has(j); });
        // All words zero also pass the low-four-bits test; the list is then empty and "none" is
        // written in its place.
        str += strList.empty() ? kNone : strList;
    } else {
        str += kWords;
        for (uint32_t n : set.m_aWords) {
            str += ' ';
            AppendHex(str, n, 8);
        }
    }
    str += '\n';
}

// The solid phases a graph draws, only when it draws one: a document whose
// graphs draw none reads as it did before solids could be drawn.
void AppendSolidSelection(std::string& str, const SolidSet& set, int nSolids) {
    if (!set.AnyOf(nSolids))
        return;
    Key(str, "solids");
    str += NumberList(nSolids, [&](int s) { return set.Has(s); }) + '\n';
}

// The value is the X kind, the two indices and the scale, in that order. Kind 0 with indices 1 and
// 2 on a log scale gives "total 1 2 log"; a kind of 5 or more has no name and is written as a
// number.
void AppendAxis(std::string& str, const char* pszKey, const GraphAxis& axis) {
    Key(str, pszKey);
    if (axis.m_nXKind < kAxisKindCount)
        str += kAxisKinds[axis.m_nXKind];
    else
        str += std::to_string(axis.m_nXKind);
    str += ' ' + std::to_string(axis.m_nI) + ' ' + std::to_string(axis.m_nK) + ' ';
    str += axis.m_bLog ? kLog : kLinear;
    str += '\n';
}

void AppendGraphFlags(std::string& str, uint32_t nFlags) {
    Key(str, "flags");
    AppendWords(str, nFlags, kGraphFlags, kGraphFlagCount);
    str += '\n';
}

// Bytes after the NUL of a record, trailing zeros left out; empty when all zero.
std::string RecordTail(const char* p, size_t nLen) {
    // The search is bounded because a full record may have no NUL. nText is then nLen, neither
    // loop runs and the result is empty.
    const size_t nText = strnlen(p, nLen);
    size_t nEnd = nLen;
    // Stops just past the NUL, so the NUL itself is not part of the tail. For the six bytes 41 42
    // 00 43 00 00, nText is 2, nEnd drops from 6 to 4, and the result is "43".
    while (nEnd > nText + 1 && p[nEnd - 1] == '\0')
        --nEnd;
    std::string strHex;
    for (size_t i = nText + 1; i < nEnd; ++i) {
        char sz[4];
        std::snprintf(sz, sizeof sz, "%02X", static_cast<unsigned char>(p[i]));
        strHex += sz;
    }
    return strHex;
}

} // namespace

// Letter case in the path is ignored, but DOC_TEXT_EXT itself is compared as it stands and so must
// be in lower case.
bool IsDocTextPath(const std::string& strPath) {
    const size_t nExt = sizeof DOC_TEXT_EXT - 1;
    // A path no longer than the extension has no name before it; this test also keeps the
    // subtractions below from wrapping around.
    if (strPath.size() <= nExt)
        return false;
    const std::string strTail = strPath.substr(strPath.size() - nExt);
    // The cast matters because tolower is undefined for negative values, which non-ASCII bytes can
    // be where char is signed.
    for (size_t i = 0; i < nExt; ++i)
        if (std::tolower(static_cast<unsigned char>(strTail[i])) != DOC_TEXT_EXT[i])
            return false;
    // A file name made of the extension alone, right after a slash, does not count as a text
    // document.
    return strPath[strPath.size() - nExt - 1] != '/';
}

// Builds the whole text in memory, section by section, without changing the document. Matrix and
// plan are stored row by row with nc numbers to a row, so row i starts at i * nc.
std::string FormatDocText(const CSystem& sys, const CGraphics& g) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const CSolidPhases& sol = sys.m_Solids;
    // Only a document with solids needs the later layout; any other stays
    // readable by a program that knows version 1 alone.
    const int nVersion = sol.IsEmpty() ? DOC_TEXT_VERSION : DOC_TEXT_VERSION_SOLIDS;
    std::string str = std::string(kMagic) + ' ' + std::to_string(nVersion) + '\n';
    str += kIntroComment;

    Section(str, kSecSystem);
    Key(str, "title");
    AppendQuoted(str, sys.m_szTitle);
    str += '\n';
    // Bits with a section of their own are written there as on/off keys; the rest go here, and the
    // key is left out when there are none.
    if (const uint32_t nOther = sys.m_nFlags & ~kKnownSystemFlags) {
        Key(str, "other-flags");
        AppendHex(str, nOther, 8);
        str += '\n';
    }

    // j runs over components and species alike, since the first nc entries of the names, charges,
    // ln K and matrix rows are the components. bShort stops after the charge.
    auto appendSpecies = [&](int j, bool bShort) {
        AppendQuoted(str, sys.GetName(j));
        str += ' ';
        AppendNumber(str, sys.m_pCharges[j]);
        if (bShort)
            return;
        str += ' ';
        AppendLgK(str, sys.m_pLnK[j]);
        str += ' ';
        AppendNumbers(str, sys.m_pMatrix + static_cast<size_t>(j) * nc, nc);
    };
    Section(str, kSecComponents);
    str += "# имя заряд [lgK и строка матрицы, когда она не единичная]\n";
    for (int c = 0; c < nc; ++c) {
        // A component row is the identity row with ln K +0; any other is
        // written in full, so that nothing the file held is lost.
        bool bIdentity = DoubleBits(sys.m_pLnK[c]) == 0;
        for (int k = 0; k < nc; ++k)
            bIdentity = bIdentity && DoubleBits(sys.m_pMatrix[static_cast<size_t>(c) * nc + k]) ==
                                         DoubleBits(k == c ? 1.0 : 0.0);
        appendSpecies(c, bIdentity);
        str += '\n';
    }
    Section(str, kSecSpecies);
    ColumnComment(str, sys, "имя заряд lgK");
    // Starts at nc because the entries before it were written as components.
    for (int j = nc; j < ns; ++j) {
        appendSpecies(j, false);
        str += '\n';
    }

    // This uses the same test as the version number above, so the section appears exactly when the
    // later version is announced; keep the two in step.
    if (!sol.IsEmpty()) {
        Section(str, kSecSolids);
        ColumnComment(str, sys, "имя lgK");
        for (int s = 0; s < sol.m_nSolids; ++s) {
            AppendQuoted(str, sol.GetName(s));
            str += ' ';
            AppendLgK(str, sol.m_aLnK[static_cast<size_t>(s)]);
            str += ' ';
            AppendNumbers(str, sol.m_aMatrix.data() + static_cast<size_t>(s) * nc, nc);
            str += '\n';
        }
    }

    Section(str, kSecPlan);
    ColumnComment(str, sys, "общие концентрации, моль/л:");
    for (int p = 0; p < np; ++p) {
        AppendNumbers(str, sys.m_pPlan + static_cast<size_t>(p) * nc, nc);
        str += '\n';
    }

    Section(str, kSecTitration);
    // The flag bit turns into a bool here, so any nonzero result means "on". The data below is
    // written whatever the mode, so turning a mode off loses nothing.
    KeyOnOff(str, "mode", sys.m_nFlags & SF_TITRATION);
    KeyNumber(str, "initial-volume", sys.m_dInitialVolume);
    KeyNumber(str, "titrant-concentration", sys.m_dTitrantConc);
    Key(str, "initial-concentrations");
    AppendNumbers(str, sys.m_pInitialConc, nc);
    str += '\n';
    Key(str, "titrant-amounts");
    AppendNumbers(str, sys.m_pTitrantAmount, nc);
    // The first line end closes the titrant-amounts line. The volumes then follow without a key,
    // one per plan point and in plan order.
    str += "\n# объем титранта в каждой точке плана, л\n";
    for (int p = 0; p < np; ++p) {
        AppendNumber(str, sys.m_pVolumes[p]);
        str += '\n';
    }

    Section(str, kSecPX);
    KeyOnOff(str, "mode", sys.m_nFlags & SF_BUFFER);
    KeyInt(str, "component", sys.m_nBufferComponent);
    KeyOnOff(str, "activity", sys.m_nFlags & SF_PX_ACTIVITY);
    str += "# pX в каждой точке плана\n";
    // As with the volumes, the line's position is what ties a value to its plan point.
    for (int p = 0; p < np; ++p) {
        AppendNumber(str, sys.m_pPX[p]);
        str += '\n';
    }

    Section(str, kSecActivity);
    KeyOnOff(str, "mode", sys.m_nFlags & SF_ACTIVITY);
    KeyNumber(str, "extra-ionic-strength", sys.m_dExtraIonicStrength);
    KeyNumber(str, "ionic-strength-eps", sys.m_dIonicStrengthEps);
    KeyInt(str, "max-cycles", sys.m_nMaxIonicCycles);

    Section(str, kSecGraphs);
    Key(str, "kind");
    // The bounds test comes first because a kind of 3 or more would index past the name table.
    str += g.m_nKind < kGraphKindCount ? std::string(kGraphKinds[g.m_nKind])
                                       : std::to_string(g.m_nKind);
    str += '\n';
    Key(str, "colors");
    for (int i = 0; i < GRAPH_COLORS; ++i) {
        if (i > 0)
            str += ' ';
        // Six is the minimum width: a colour with bits above the low 24 gets more digits, not a
        // cut value.
        AppendHex(str, g.m_aColors[i], 6);
    }
    str += '\n';

    Section(str, kSecGraphLog);
    AppendGraphFlags(str, g.m_Log.m_nGraphFlags);
    AppendSelection(str, g.m_Log.m_Selected);
    AppendSolidSelection(str, g.m_Log.m_SelectedSolids, sol.m_nSolids);
    AppendAxis(str, "axis-x", g.m_Log.m_AxisX);
    AppendAxis(str, "axis-y", g.m_Log.m_AxisY);

    Section(str, kSecGraphFraction);
    AppendGraphFlags(str, g.m_Frac.m_nGraphFlags);
    KeyInt(str, "total-component", g.m_Frac.m_nTotalComponent);
    KeyInt(str, "coef-component", g.m_Frac.m_nCoefComponent);
    AppendSelection(str, g.m_Frac.m_Selected);
    AppendSolidSelection(str, g.m_Frac.m_SelectedSolids, sol.m_nSolids);
    AppendAxis(str, "axis-x", g.m_Frac.m_AxisX);
    AppendAxis(str, "axis-y", g.m_Frac.m_AxisY);

    Section(str, kSecGraphSum);
    AppendGraphFlags(str, g.m_Sum.m_nGraphFlags);
    AppendSelection(str, g.m_Sum.m_Selected);
    AppendAxis(str, "axis-x", g.m_Sum.m_AxisX);
    AppendAxis(str, "axis-y", g.m_Sum.m_AxisY);
    Key(str, "coefficients");
    for (int j = 0; j < ns; ++j) {
        if (j > 0)
            str += ' ';
        // One number is written per species, but m_aCoef is read below GRAPH_SPECIES alone;
        // species past that limit get 0.
        AppendNumber(str, j < GRAPH_SPECIES ? g.m_Sum.m_aCoef[j] : 0.0); // as the file holds them
    }
    str += '\n';

    // Bytes after the NUL of a record are part of the file; they are kept.
    std::string strTails;
    // Tails are gathered in a separate string first, so that the section heading can be left out
    // when there are none.
    if (const std::string strHex = RecordTail(sys.m_szTitle, TITLE_LEN); !strHex.empty())
        strTails += "title " + strHex + '\n';
    // Names are identified by index, which stays unambiguous when two are equal. Components and
    // species share one numbering here, while solids have their own, hence the separate word
    // "solid".
    for (int j = 0; j < ns; ++j)
        if (const std::string strHex = RecordTail(sys.GetName(j), NAME_LEN); !strHex.empty())
            strTails += "name " + std::to_string(j) + ' ' + strHex + '\n';
    for (int s = 0; s < sol.m_nSolids; ++s)
        if (const std::string strHex = RecordTail(sol.GetName(s), NAME_LEN); !strHex.empty())
            strTails += "solid " + std::to_string(s) + ' ' + strHex + '\n';
    if (!strTails.empty()) {
        Section(str, kSecTails);
        str += "# байты после конца названия и имен частиц, как их хранит документ\n";
        str += strTails;
    }
    return str;
}
