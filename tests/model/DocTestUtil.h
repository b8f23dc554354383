// Helpers shared by the document tests: files, random systems, comparisons.
#pragma once

#include "graphs/Graphics.h"
#include "model/DocFile.h"
#include "model/System.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace doctest {

/// A text form's error (cp1251) that begins with the line it names, pszLine
/// ("строка N"), and gives the reason pszReason (UTF-8, a part of it).
inline void ExpectTextError(const std::string& strError, const char* pszLine,
                            const char* pszReason) {
    // Converted first, since the expected texts are UTF-8 and their Cyrillic bytes would never
    // match cp1251.
    const std::string strUtf8 = platform::Cp1251ToUtf8(strError);
    EXPECT_EQ(strUtf8.rfind(std::string(pszLine) + ": ", 0), 0u) << strUtf8;
    EXPECT_NE(strUtf8.find(pszReason), std::string::npos) << strUtf8;
}

// A file that cannot be opened gives an empty vector, just like an empty file; READ_FIXTURE relies
// on this to detect a missing fixture.
inline std::vector<uint8_t> ReadBytes(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& strPath, const std::vector<uint8_t>& bytes) {
    std::ofstream out(strPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// TAVO_FIXTURES_DIR must be defined by the build as a string.
inline std::string Fixture(const char* pszName) {
    return std::string(TAVO_FIXTURES_DIR) + "/documents/" + pszName;
}

/// Declares `var` holding the bytes of fixture document `name`; a fixture that
/// cannot be read ends the test at once, naming the file.
#define READ_FIXTURE(var, name)                                                    \
    std::vector<uint8_t> var = ::doctest::ReadBytes(::doctest::Fixture(name));     \
    ASSERT_FALSE(var.empty()) << "cannot read fixture " << ::doctest::Fixture(name)

// Compares memory because == would not do for doubles: a NaN differs from itself, and 0.0 equals
// -0.0. The length n is in bytes, not elements.
inline bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

/// Fills a system of the given counts with random bit patterns (NaNs and
/// infinities included) and random bytes after the NUL of every text record.
inline void FillRandom(CSystem& sys, std::mt19937_64& rng, int nc, int ns, int np,
                       uint32_t nFlags) {
    // Comes first because everything below writes through the system's array pointers using these
    // counts.
    sys.Resize(nc, ns, np);
    sys.m_nFlags = nFlags;
    // Copies 64 random bits straight into a double. Converting the integer by value would give
    // only ordinary whole numbers, never a NaN, an infinity or a negative value.
    auto bits = [&rng] {
        const uint64_t n = rng();
        double d;
        std::memcpy(&d, &n, sizeof d);
        return d;
    };
    auto fill = [&](double* p, size_t n) {
        for (size_t i = 0; i < n; ++i)
            p[i] = bits();
    };
    // Fills the record, then forces one NUL at an index from 0 to nLen - 2; for 8 bytes that is 0
    // to 6. A random byte may be an earlier NUL. nLen must be at least 2, or the remainder would
    // divide by zero.
    auto text = [&rng](char* p, size_t nLen) {
        for (size_t i = 0; i < nLen; ++i)
            p[i] = static_cast<char>(rng());
        p[rng() % (nLen - 1)] = '\0';
    };
    // Widened to size_t so that the products below are computed in that type. The counts must not
    // be negative; a zero count just leaves its arrays untouched.
    const size_t c = nc, s = ns, pp = np;
    text(sys.m_szTitle, TITLE_LEN);
    for (size_t j = 0; j < s; ++j)
        text(sys.m_pNames + j * NAME_LEN, NAME_LEN);
    fill(sys.m_pMatrix, s * c);
    fill(sys.m_pLnK, s);
    fill(sys.m_pCharges, s);
    fill(sys.m_pPlan, pp * c);
    fill(sys.m_pVolumes, pp);
    fill(sys.m_pTitrantAmount, c);
    fill(sys.m_pInitialConc, c);
    fill(sys.m_pPX, pp);
    // The one filled array that ExpectSameStoredSystem does not compare.
    fill(sys.m_pConc, pp * s);
    // The cast keeps the low 32 bits, so negative and absurdly large values occur too. The draws
    // follow a fixed order, so moving a line changes the data that a given seed produces.
    sys.m_nBufferComponent = static_cast<int>(rng());
    sys.m_dInitialVolume = bits();
    sys.m_dTitrantConc = bits();
    sys.m_dExtraIonicStrength = bits();
    sys.m_dIonicStrengthEps = bits();
    sys.m_nMaxIonicCycles = static_cast<int>(rng());
}

inline void FillRandom(CGraphics& g, std::mt19937_64& rng) {
    g.m_nKind = static_cast<uint32_t>(rng());
    for (COLORREF& n : g.m_aColors)
        n = static_cast<uint32_t>(rng());
    // Sets the same four fields that ExpectSameAxisSettings compares; a field added to one belongs
    // in the other as well.
    auto axis = [&rng](GraphAxis& a) {
        a.m_nXKind = static_cast<uint32_t>(rng());
        a.m_nI = static_cast<int32_t>(rng());
        a.m_nK = static_cast<int32_t>(rng());
        // Takes just the lowest bit, so the flag is 0 or 1 and not an arbitrary pattern.
        a.m_bLog = rng() & 1;
    };
    auto set = [&rng](SpeciesSet& s) {
        for (uint32_t& n : s.m_aWords)
            n = static_cast<uint32_t>(rng());
    };
    g.m_Log.m_nGraphFlags = static_cast<uint32_t>(rng());
    set(g.m_Log.m_Selected);
    axis(g.m_Log.m_AxisX);
    axis(g.m_Log.m_AxisY);
    g.m_Frac.m_nGraphFlags = static_cast<uint32_t>(rng());
    g.m_Frac.m_nTotalComponent = static_cast<int32_t>(rng());
    g.m_Frac.m_nCoefComponent = static_cast<int32_t>(rng());
    set(g.m_Frac.m_Selected);
    axis(g.m_Frac.m_AxisX);
    axis(g.m_Frac.m_AxisY);
    g.m_Sum.m_nGraphFlags = static_cast<uint32_t>(rng());
    set(g.m_Sum.m_Selected);
    axis(g.m_Sum.m_AxisX);
    axis(g.m_Sum.m_AxisY);
    // Fills the coefficients of all species slots, including those beyond the system's species
    // count, which ExpectSameStoredGraphics leaves out.
    for (double& d : g.m_Sum.m_aCoef) {
        const uint64_t n = rng();
        std::memcpy(&d, &n, sizeof d);
    }
}

/// Every field a document file holds, compared bit for bit.
inline void ExpectSameStoredSystem(const CSystem& a, const CSystem& b) {
    // The counts must match before anything else is compared, since the lengths below come from a
    // alone and could run past b's arrays. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    ASSERT_EQ(a.m_nComponents, b.m_nComponents);
    ASSERT_EQ(a.m_nSpecies, b.m_nSpecies);
    ASSERT_EQ(a.m_nPoints, b.m_nPoints);
    const size_t c = a.m_nComponents, s = a.m_nSpecies, p = a.m_nPoints;
    EXPECT_EQ(a.m_nFlags, b.m_nFlags);
    // Takes in the whole record, so bytes after the NUL must survive as well, not only the visible
    // text.
    EXPECT_TRUE(SameBits(a.m_szTitle, b.m_szTitle, TITLE_LEN));
    EXPECT_TRUE(SameBits(a.m_pNames, b.m_pNames, s * NAME_LEN));
    // The arrays are reached through pointers, so lengths are worked out by hand at 8 bytes a
    // double: 3 species and 2 components make 48 bytes.
    EXPECT_TRUE(SameBits(a.m_pMatrix, b.m_pMatrix, 8 * s * c));
    EXPECT_TRUE(SameBits(a.m_pLnK, b.m_pLnK, 8 * s));
    EXPECT_TRUE(SameBits(a.m_pCharges, b.m_pCharges, 8 * s));
    EXPECT_TRUE(SameBits(a.m_pPlan, b.m_pPlan, 8 * p * c));
    EXPECT_TRUE(SameBits(a.m_pVolumes, b.m_pVolumes, 8 * p));
    EXPECT_TRUE(SameBits(a.m_pTitrantAmount, b.m_pTitrantAmount, 8 * c));
    EXPECT_TRUE(SameBits(a.m_pInitialConc, b.m_pInitialConc, 8 * c));
    EXPECT_TRUE(SameBits(a.m_pPX, b.m_pPX, 8 * p));
    EXPECT_EQ(a.m_nBufferComponent, b.m_nBufferComponent);
    EXPECT_TRUE(SameBits(&a.m_dInitialVolume, &b.m_dInitialVolume, 8));
    EXPECT_TRUE(SameBits(&a.m_dTitrantConc, &b.m_dTitrantConc, 8));
    EXPECT_TRUE(SameBits(&a.m_dExtraIonicStrength, &b.m_dExtraIonicStrength, 8));
    EXPECT_TRUE(SameBits(&a.m_dIonicStrengthEps, &b.m_dIonicStrengthEps, 8));
    EXPECT_EQ(a.m_nMaxIonicCycles, b.m_nMaxIonicCycles);
}

inline void ExpectSameAxisSettings(const GraphAxis& a, const GraphAxis& b) {
    EXPECT_EQ(a.m_nXKind, b.m_nXKind);
    EXPECT_EQ(a.m_nI, b.m_nI);
    EXPECT_EQ(a.m_nK, b.m_nK);
    EXPECT_EQ(a.m_bLog, b.m_bLog);
}

/// The stored graph settings, coefficients of species 0..ns-1 (at most 120).
inline void ExpectSameStoredGraphics(const CGraphics& a, const CGraphics& b, int ns) {
    EXPECT_EQ(a.m_nKind, b.m_nKind);
    // Here sizeof covers the whole array, because the colors are stored inside the object.
    EXPECT_TRUE(SameBits(a.m_aColors, b.m_aColors, sizeof a.m_aColors));
    EXPECT_EQ(a.m_Log.m_nGraphFlags, b.m_Log.m_nGraphFlags);
    EXPECT_TRUE(SameBits(&a.m_Log.m_Selected, &b.m_Log.m_Selected, sizeof(SpeciesSet)));
    ExpectSameAxisSettings(a.m_Log.m_AxisX, b.m_Log.m_AxisX);
    ExpectSameAxisSettings(a.m_Log.m_AxisY, b.m_Log.m_AxisY);
    EXPECT_EQ(a.m_Frac.m_nGraphFlags, b.m_Frac.m_nGraphFlags);
    EXPECT_EQ(a.m_Frac.m_nTotalComponent, b.m_Frac.m_nTotalComponent);
    EXPECT_EQ(a.m_Frac.m_nCoefComponent, b.m_Frac.m_nCoefComponent);
    EXPECT_TRUE(SameBits(&a.m_Frac.m_Selected, &b.m_Frac.m_Selected, sizeof(SpeciesSet)));
    ExpectSameAxisSettings(a.m_Frac.m_AxisX, b.m_Frac.m_AxisX);
    ExpectSameAxisSettings(a.m_Frac.m_AxisY, b.m_Frac.m_AxisY);
    EXPECT_EQ(a.m_Sum.m_nGraphFlags, b.m_Sum.m_nGraphFlags);
    EXPECT_TRUE(SameBits(&a.m_Sum.m_Selected, &b.m_Sum.m_Selected, sizeof(SpeciesSet)));
    ExpectSameAxisSettings(a.m_Sum.m_AxisX, b.m_Sum.m_AxisX);
    ExpectSameAxisSettings(a.m_Sum.m_AxisY, b.m_Sum.m_AxisY);
    // Limits the comparison to the slots that exist: with 150 species only the first 120
    // coefficients are compared, with 5 only five. ns must not be negative, as the cast would turn
    // it into a huge length.
    const size_t n = static_cast<size_t>(std::min(ns, GRAPH_SPECIES));
    EXPECT_TRUE(SameBits(a.m_Sum.m_aCoef, b.m_Sum.m_aCoef, 8 * n));
}

// Accepts positive zero only: -0.0 compares equal to 0.0 and is caught by its sign bit, and a NaN
// fails the first comparison. An empty range counts as all zero.
inline bool AllZero(const double* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] != 0.0 || std::signbit(p[i]))
            return false;
    return true;
}

} // namespace doctest
