/*
 * Checks the document format from single fields up to files on disk. A document is a system block
 * followed by a graph block, and the component, species and point counts near its start fix where
 * everything lies, so many tests compute offsets from them and patch or cut the bytes there.
 * Stored fixtures check reader and writer separately, and random documents check them against each
 * other. Damage tests compare the stored bytes of the target before and after a refused load. The
 * last part repeats the reading through file descriptors and covers how a save replaces a file.
 */
#include "DocTestUtil.h"
#include "tests/AddressSpaceCap.h"

#include "model/Archive.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace doctest;

namespace {

// ---- Archive primitives ----

TEST(Archive, WritesLittleEndianWhateverTheMachine) {
    std::vector<uint8_t> bytes;
    CArchiveWriter ar(bytes);
    ar.WriteU32(0x11223344u);
    ar.WriteI32(-2);
    ar.WriteF64(-1.0);
    ar.WriteBool8(true);
    ar.WriteBool8(false);
    // -2 is FE FF FF FF in two's complement, and -1.0 is 0xBFF0000000000000, so its low six bytes
    // come first as zeros, followed by F0 BF. The two booleans take one byte each: 18 bytes in
    // all, with no padding.
    const std::vector<uint8_t> expected = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0,
                                           0,    0,    0,    0,    0,    0xF0, 0xBF, 1,    0};
    EXPECT_EQ(bytes, expected);

    CArchiveReader in(bytes.data(), bytes.size());
    EXPECT_EQ(in.ReadU32(), 0x11223344u);
    EXPECT_EQ(in.ReadI32(), -2);
    EXPECT_EQ(in.ReadF64(), -1.0);
    EXPECT_TRUE(in.ReadBool8());
    EXPECT_FALSE(in.ReadBool8());
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
}

TEST(Archive, AnyNonZeroByteIsTrue) {
    for (uint8_t n : {1, 2, 0x80, 0xFF}) {
        CArchiveReader in(&n, 1);
        // A reader that compared with 1, or looked at the lowest bit, would fail for 2 and 0x80.
        EXPECT_TRUE(in.ReadBool8()) << int(n);
    }
}

TEST(Archive, ErrorStaysSetOnceTripped) {
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    CArchiveReader in(bytes, sizeof bytes);
    // The failed read yields 0 and consumes the rest as far as callers can see: Remaining() is 0
    // from here on. A loader can therefore read a run of fields and ask Failed() once at the end.
    EXPECT_EQ(in.ReadF64(), 0.0); // 8 bytes wanted, 6 there
    EXPECT_TRUE(in.Failed());
    // Enough bytes for these, but nothing is read after an error.
    EXPECT_EQ(in.ReadU32(), 0u);
    uint8_t n = 77;
    EXPECT_FALSE(in.ReadBytes(&n, 1));
    // The target of a refused read keeps its value.
    EXPECT_EQ(n, 77);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(in.Failed());
}

TEST(Archive, ShortArrayReadLeavesTheArrayAsItWas) {
    std::vector<uint8_t> bytes;
    CArchiveWriter ar(bytes);
    ar.WriteF64(1.5);
    ar.WriteF64(2.5);
    double a[3] = {9, 9, 9};
    CArchiveReader in(bytes.data(), bytes.size());
    // 24 bytes are wanted and 16 are there. The length is checked for the whole array before
    // anything is copied, so even the two values that would fit do not arrive.
    in.ReadF64Array(a, 3);
    EXPECT_TRUE(in.Failed());
    EXPECT_EQ(a[0], 9);
    EXPECT_EQ(a[1], 9);
}

// ---- Sizes and the independently written documents ----

TEST(DocFileSize, BlockSizesFollowTheCounts) {
    struct Case {
        // The graph block grows by 8 bytes a species, for the coefficients at its end: 738 for
        // two, 754 for four, 762 for five. In the system block of 2x5x17 the plan starts at 240 +
        // 8*10 + 116*5 = 900 and takes 8*34 = 272 bytes; the values for points and components
        // after it end at 1496.
        int nc, ns, np;
        uint64_t nSystem, nGraphics;
    } cases[] = {{1, 2, 1, 548, 738}, {2, 5, 17, 1496, 762}, {2, 4, 21, 1492, 754}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetSystemBlockSize(c.nc, c.ns, c.np), c.nSystem);
        EXPECT_EQ(GetGraphicsBlockSize(c.ns), c.nGraphics);
    }
    // Earlier layout: plan np*ns doubles, six axis records of 16 bytes.
    EXPECT_EQ(GetSystemBlockSize(2, 5, 17, DOC_LAYOUT_EARLIER), 1496u + 8 * 17 * 3);
    // An axis record of 16 bytes replaces one of 13, as the log flag takes a whole word in place
    // of a byte: 6 * 3 = 18. The plan above grows by the 5 - 2 = 3 extra doubles at each of the 17
    // points.
    EXPECT_EQ(GetGraphicsBlockSize(5, DOC_LAYOUT_EARLIER), 762u + 18);
}

TEST(DocFileFixture, NewSystemIsWrittenByteForByte) {
    // A default-constructed system is the new document itself, so no setup is needed: 548 + 738 =
    // 1286 bytes.
    CSystem sys;
    CGraphics graphics;
    std::vector<uint8_t> bytes;
    StoreDocument(sys, graphics, bytes);
    EXPECT_EQ(bytes.size(), 1286u);
    READ_FIXTURE(file, "new-system.tavo");
    EXPECT_EQ(bytes, file);
}

TEST(DocFileFixture, NewSystemIsReadFieldByField) {
    READ_FIXTURE(file, "new-system.tavo");
    ASSERT_EQ(file.size(), 1286u);
    CSystem sys;
    sys.Resize(3, 7, 9); // whatever was there goes
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), DOC_OK);
    EXPECT_EQ(sys.m_nComponents, 1);
    EXPECT_EQ(sys.m_nSpecies, 2);
    EXPECT_EQ(sys.m_nPoints, 1);
    EXPECT_EQ(platform::Cp1251ToUtf8(sys.m_szTitle), "Без названия");
    EXPECT_STREQ(sys.GetName(0), "H^+");
    EXPECT_STREQ(sys.GetName(1), "OH^-");
    EXPECT_EQ(sys.m_pLnK[1], -32.242);
    EXPECT_EQ(sys.m_pMatrix[1], -1.0);
    EXPECT_EQ(sys.m_pPX[0], 7.0);
    EXPECT_EQ(sys.m_dInitialVolume, 0.05);
    EXPECT_EQ(sys.m_dIonicStrengthEps, 0.0001);
    EXPECT_EQ(sys.m_nMaxIonicCycles, 50);
    // Loading also ties the graph settings to the system they were loaded with.
    EXPECT_EQ(graphics.m_pSystem, &sys);
    EXPECT_TRUE(
        SameBits(graphics.m_aColors, CGraphics::s_aDefaultColors, sizeof graphics.m_aColors));

    // Storing again catches a field that the checks above do not name: if it were dropped on
    // reading, the bytes would differ.
    std::vector<uint8_t> again;
    StoreDocument(sys, graphics, again);
    EXPECT_EQ(again, file);
}

TEST(DocFileFixture, DiproticSystemIsReadFieldByFieldAndWrittenBack) {
    READ_FIXTURE(file, "diprotic-2x5x17.tavo");
    // 1496 bytes of system and 762 of graph settings.
    ASSERT_EQ(file.size(), 2258u);
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), DOC_OK);

    EXPECT_EQ(platform::Cp1251ToUtf8(sys.m_szTitle), "Двухосновная кислота H_2B");
    ASSERT_EQ(sys.m_nComponents, 2);
    ASSERT_EQ(sys.m_nSpecies, 5);
    ASSERT_EQ(sys.m_nPoints, 17);
    EXPECT_EQ(sys.m_nFlags, 0u);
    const char* apszNames[] = {"H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"};
    const double adLgK[] = {0, 0, -14, 4, 10};
    // Row by row, one row per species and one column per component: OH^- is {-1, 0} and H_2B is
    // {2, 1}. The components come first with their unit rows.
    const double adMatrix[] = {1, 0, 0, 1, -1, 0, 1, 1, 2, 1};
    const double adCharge[] = {1, -2, -1, -1, 0};
    for (int j = 0; j < 5; ++j) {
        EXPECT_STREQ(sys.GetName(j), apszNames[j]);
        // The file holds natural logarithms, so the decimal value appears only after a division
        // and needs a tolerance, unlike the exact comparisons around it.
        EXPECT_NEAR(sys.m_pLnK[j] / TAVO_LN10, adLgK[j], 1e-12);
        EXPECT_EQ(sys.m_pCharges[j], adCharge[j]);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sys.m_pMatrix[i], adMatrix[i]);
    for (int p = 0; p < 17; ++p) {
        // The total H^+ falls from 0.010 to -0.006 at the last point. Negative totals are ordinary
        // here, since OH^- counts as -1 H^+.
        EXPECT_NEAR(sys.m_pPlan[2 * p], 0.010 - 0.001 * p, 1e-15);
        EXPECT_EQ(sys.m_pPlan[2 * p + 1], 0.005);
        EXPECT_EQ(sys.m_pPX[p], 7.0);
    }
    // The concentrations are not in the file; the loader has to zero them for the new counts and
    // mark them as not valid.
    EXPECT_TRUE(AllZero(sys.m_pConc, 5 * 17));
    EXPECT_FALSE(sys.m_bResultsValid);

    // Graph settings: all five in the log graph (words 15 and 1), species
    // 1, 3, 4 over component 1 in the fraction graph, 1·[H^+] − 1·[OH^-] summed.
    EXPECT_EQ(graphics.m_Log.m_Selected.m_aWords[0], 15u);
    // One word carries four species: 15 selects species 0 to 3, and the 1 in the next word selects
    // species 4.
    EXPECT_EQ(graphics.m_Log.m_Selected.m_aWords[1], 1u);
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE(graphics.m_Log.m_Selected.Has(j));
    EXPECT_FALSE(graphics.m_Log.m_Selected.Has(5));
    const bool abFrac[] = {false, true, false, true, true};
    const bool abSum[] = {true, false, true, false, false};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(graphics.m_Frac.m_Selected.Has(j), abFrac[j]) << j;
        EXPECT_EQ(graphics.m_Sum.m_Selected.Has(j), abSum[j]) << j;
    }
    EXPECT_EQ(graphics.m_Frac.m_nTotalComponent, 1);
    EXPECT_EQ(graphics.m_Sum.m_aCoef[0], 1.0);
    EXPECT_EQ(graphics.m_Sum.m_aCoef[2], -1.0);
    EXPECT_EQ(graphics.GetKind(), GK_LOG);
    // The log and fraction graphs need a value for each species at each point, 5 * 17 = 85, while
    // the sum graph needs one for each point. Loading must make this room, because the counts may
    // have grown.
    EXPECT_GE(graphics.m_nCapLogY, 5u * 17);
    EXPECT_GE(graphics.m_nCapFracY, 5u * 17);
    EXPECT_GE(graphics.m_nCapSumY, 17u);

    std::vector<uint8_t> again;
    StoreDocument(sys, graphics, again);
    EXPECT_EQ(again, file);
}

TEST(DocFileFixture, TitrationPlanIsRecomputedFromTheVolumes) {
    READ_FIXTURE(file, "titration-stored-plan-zero.tavo");
    ASSERT_EQ(file.size(), 2246u);
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), DOC_OK);
    // With this flag the stored plan is not taken over: the loader works it out from the volumes,
    // the initial concentrations and the titrant, which is why a file with zeros in the plan still
    // gives the right totals.
    ASSERT_TRUE(sys.m_nFlags & SF_TITRATION);
    ASSERT_EQ(sys.m_nComponents, 2);
    ASSERT_EQ(sys.m_nPoints, 21);
    EXPECT_EQ(sys.m_dTitrantConc, 0.1);
    for (int p = 0; p < 21; ++p) {
        // Each total is the amount from the vessel plus the amount added, divided by the grown
        // volume. At p = 10 the 0.005 of titrant brings 0.0005 against the 0.0005 of acid, so the
        // H^+ total is 0 there.
        const double v = sys.m_pVolumes[p];
        EXPECT_NEAR(v, 0.0005 * p, 1e-15);
        // H^+: 0.01 M acid, titrant brings −1 H^+ per NaOH; Ac: only the acid.
        EXPECT_NEAR(sys.m_pPlan[2 * p], (-0.1 * v + 0.01 * 0.05) / (v + 0.05), 1e-15) << p;
        EXPECT_NEAR(sys.m_pPlan[2 * p + 1], 0.01 * 0.05 / (v + 0.05), 1e-15) << p;
    }
    EXPECT_NEAR(sys.m_pPlan[2 * 20], -0.0005 / 0.06, 1e-15); // past the equivalence point

    // Written back, only the plan differs from the file.
    std::vector<uint8_t> again;
    StoreDocument(sys, graphics, again);
    ASSERT_EQ(again.size(), file.size());
    // The plan starts at 240 + 64 + 464 = 768 and takes 42 doubles, 336 bytes. Comparing before,
    // inside and behind it shows that nothing else was changed by the recomputation.
    const size_t nPlan = 240 + 8 * 4 * 2 + 116 * 4;
    EXPECT_TRUE(SameBits(again.data(), file.data(), nPlan));
    EXPECT_TRUE(SameBits(again.data() + nPlan, sys.m_pPlan, 8 * 42)); // little-endian host
    EXPECT_TRUE(SameBits(again.data() + nPlan + 8 * 42, file.data() + nPlan + 8 * 42,
                         file.size() - nPlan - 8 * 42));
}

// ---- Round trip ----

TEST(DocFileRoundTrip, RandomSystemsComeBackBitForBit) {
    // The seed is fixed, so a failing shape and run number can be reproduced. Two of the shapes
    // have more than 120 species, which is more than the graph settings cover.
    std::mt19937_64 rng(20260418);
    struct Shape {
        int nc, ns, np;
    } shapes[] = {{1, 1, 1}, {1, 2, 1}, {2, 5, 17}, {3, 3, 4}, {4, 9, 2}, {1, 130, 3}, {7, 200, 5}};
    for (const Shape& s : shapes) {
        for (int nRun = 0; nRun < 6; ++nRun) {
            SCOPED_TRACE(testing::Message() << s.nc << "x" << s.ns << "x" << s.np << " #" << nRun);
            CSystem original;
            // Titration would replace the plan; it has its own test.
            FillRandom(original, rng, s.nc, s.ns, s.np,
                       static_cast<uint32_t>(rng()) & ~SF_TITRATION);
            CGraphics settings;
            FillRandom(settings, rng);
            std::vector<uint8_t> bytes;
            StoreDocument(original, settings, bytes);
            ASSERT_EQ(bytes.size(),
                      GetSystemBlockSize(s.nc, s.ns, s.np) + GetGraphicsBlockSize(s.ns));

            CSystem loaded;
            // Set beforehand so that the false expected below proves that the load cleared it.
            loaded.m_bResultsValid = true;
            CGraphics graphics;
            ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), loaded, graphics), DOC_OK);
            // The fields are compared as well as the bytes: a reader and writer that swapped the
            // same two fields would pass the byte comparison alone.
            ExpectSameStoredSystem(original, loaded);
            ExpectSameStoredGraphics(settings, graphics, s.ns);
            EXPECT_TRUE(AllZero(loaded.m_pConc, static_cast<size_t>(s.np) * s.ns));
            EXPECT_FALSE(loaded.m_bResultsValid);
            EXPECT_EQ(graphics.m_pSystem, &loaded);

            std::vector<uint8_t> again;
            StoreDocument(loaded, graphics, again);
            EXPECT_EQ(again, bytes);
        }
    }
}

TEST(DocFileRoundTrip, SpeciesBeyondTheGraphSettingsWeighNothing) {
    std::mt19937_64 rng(7);
    CSystem sys;
    FillRandom(sys, rng, 1, 130, 1, 0);
    CGraphics graphics;
    // Non-zero everywhere, so that a zero read back can only stand for a species beyond the
    // settings.
    for (int j = 0; j < GRAPH_SPECIES; ++j)
        graphics.m_Sum.m_aCoef[j] = j + 1;
    std::vector<uint8_t> bytes;
    StoreDocument(sys, graphics, bytes);
    // The coefficients close the document, one double per species, so they are found by counting
    // back 8 * 130 = 1040 bytes from the end.
    const size_t nCoef = bytes.size() - 8 * 130;
    CArchiveReader in(bytes.data() + nCoef, 8 * 130);
    for (int j = 0; j < 130; ++j)
        EXPECT_EQ(in.ReadF64(), j < GRAPH_SPECIES ? j + 1.0 : 0.0) << j;

    // Read back, the weights of species 0..119 arrive and nothing beyond.
    for (size_t j = 120; j < 130; ++j)
        bytes[nCoef + 8 * j + 7] = 0x40; // 2.0 and more: ignored
    CGraphics loaded;
    CSystem target;
    ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), target, loaded), DOC_OK);
    for (int j = 0; j < GRAPH_SPECIES; ++j)
        EXPECT_EQ(loaded.m_Sum.m_aCoef[j], j + 1.0);
}

TEST(DocFileRoundTrip, TextRecordsWithoutNulAreEndedInsideTheRecord) {
    READ_FIXTURE(file, "new-system.tavo");
    // The title record is 200 bytes long and a name record 100; both are filled to the last byte,
    // leaving no terminator for the reader to find.
    std::fill(file.begin() + 8, file.begin() + 208, 'A');   // title
    std::fill(file.begin() + 288, file.begin() + 388, 'B'); // name of species 0
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), DOC_OK);
    // The last byte of a record is given up for the terminator: 199 of 200 and 99 of 100
    // characters stay. The next name is intact, so the first one was not read on into it.
    EXPECT_EQ(std::string(sys.m_szTitle), std::string(199, 'A'));
    EXPECT_EQ(std::string(sys.GetName(0)), std::string(99, 'B'));
    EXPECT_STREQ(sys.GetName(1), "OH^-");
}

// ---- Damaged files ----

// Bytes of the whole system and graph settings, to show that a failed read
// changed nothing.
std::vector<uint8_t> Snapshot(const CSystem& sys, const CGraphics& graphics) {
    std::vector<uint8_t> bytes;
    StoreDocument(sys, graphics, bytes);
    return bytes;
}

TEST(DocFileDamage, TruncationIsAcceptedOnlyInsideTheCoefficients) {
    READ_FIXTURE(file, "diprotic-2x5x17.tavo");
    ASSERT_EQ(file.size(), 2258u);
    // The coefficients are the one part that may be cut short: 2258 - 40 = 2218. Below that length
    // the document is refused, from there on it is accepted.
    const size_t nCoefStart = 2258 - 8 * 5;
    CSystem sys; // the document the user has
    CGraphics graphics;
    graphics.m_pSystem = &sys;
    // A marker value that the file does not contain, to tell a coefficient that was kept from one
    // that was read.
    for (double& d : graphics.m_Sum.m_aCoef)
        d = 42.0;
    const std::vector<uint8_t> before = Snapshot(sys, graphics);
    // The address is compared as well as the contents: a refused load may not even have
    // reallocated the arrays, since others may hold pointers into them.
    const char* const pNamesBefore = sys.m_pNames;

    // Lengths rise, so the refusals come before the first success, and one snapshot serves for all
    // of them.
    for (size_t n = 0; n < file.size(); ++n) {
        SCOPED_TRACE(n);
        const EDocError nError = LoadDocument(file.data(), n, sys, graphics);
        if (n < nCoefStart) {
            EXPECT_NE(nError, DOC_OK);
            EXPECT_EQ(sys.m_pNames, pNamesBefore);
            EXPECT_EQ(Snapshot(sys, graphics), before);
            continue;
        }
        ASSERT_EQ(nError, DOC_OK);
        // Whole doubles are taken and a partial one is ignored. With n = 2230 there are 12 bytes
        // of coefficients, so nWhole is 1: the first comes from the file and the other four keep
        // 42.
        const size_t nWhole = (n - nCoefStart) / 8;
        const double adFile[5] = {1, 0, -1, 0, 0};
        for (size_t j = 0; j < 5; ++j)
            EXPECT_EQ(graphics.m_Sum.m_aCoef[j], j < nWhole ? adFile[j] : 42.0) << j;
        // The target is reused for the next length, so the marker has to be put back.
        for (double& d : graphics.m_Sum.m_aCoef)
            d = 42.0;
    }
}

TEST(DocFileDamage, TruncationReportsTheKindOfDamage) {
    READ_FIXTURE(file, "diprotic-2x5x17.tavo");
    CSystem sys;
    CGraphics graphics;
    // The cuts sit at the edges: nothing, part of the first word, one byte short of the 240-byte
    // header, inside the plan, one byte short of the system block, inside the graph block's magic,
    // right after it, and one byte short of the coefficients.
    EXPECT_EQ(LoadDocument(file.data(), 0, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 3, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 239, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 1000, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 1495, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 1499, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 1500, sys, graphics), DOC_ERR_TRUNCATED);
    EXPECT_EQ(LoadDocument(file.data(), 2217, sys, graphics), DOC_ERR_TRUNCATED);
}

TEST(DocFileDamage, WrongMagicIsRefused) {
    READ_FIXTURE(good, "new-system.tavo");
    // The first four bytes are the document's magic, 0x1000 in little-endian order. The graph
    // block of this 1x2x1 file starts at 548 with a magic of its own; a wrong one there is
    // reported as a misplaced block, since it usually means that the counts do not fit the arrays.
    struct Case {
        size_t nOffset;
        uint8_t nByte;
        EDocError nError;
    } cases[] = {
        {0, 0x01, DOC_ERR_MAGIC},         // 0x1001
        {1, 0x00, DOC_ERR_MAGIC},         // 0
        {3, 0x01, DOC_ERR_MAGIC},         // 0x01001000
        {548, 0x01, DOC_ERR_GRAPH_PLACE}, // graph block magic
        {549, 0x20, DOC_ERR_GRAPH_PLACE},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        file[c.nOffset] = c.nByte;
        CSystem sys;
        CGraphics graphics;
        EXPECT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), c.nError) << c.nOffset;
    }
    CSystem sys;
    CGraphics graphics;
    // This text is much shorter than the 240-byte header. DOC_ERR_MAGIC is therefore possible only
    // if the first word is judged before the length; otherwise the answer would be
    // DOC_ERR_TRUNCATED.
    const char* pszText = "Система: Без названия\r\n";
    EXPECT_EQ(LoadDocument(reinterpret_cast<const uint8_t*>(pszText), std::strlen(pszText), sys,
                           graphics),
              DOC_ERR_MAGIC);
}

// Overwrites one little-endian 32-bit field. The cast to unsigned comes before the shift, so that
// negative counts are split into bytes in a well-defined way. The counts lie at 208 (components),
// 212 (species) and 216 (points).
void PutI32(std::vector<uint8_t>& file, size_t nOffset, int32_t n) {
    for (int i = 0; i < 4; ++i)
        file[nOffset + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
}

TEST(DocFileDamage, GraphBlockAtTheWrongPlaceIsRefused) {
    READ_FIXTURE(good, "diprotic-2x5x17.tavo");
    CSystem sys;
    CGraphics graphics;
    const std::vector<uint8_t> before = Snapshot(sys, graphics);

    // Written with one point more in the plan than the counts say.
    std::vector<uint8_t> longerPlan = good;
    // 240 + 80 + 580 + 272 = 1172 is the end of the plan. Sixteen more bytes there, two doubles
    // for one point, push the graph block from 1496 to 1512, while the counts still place it at
    // 1496.
    longerPlan.insert(longerPlan.begin() + 240 + 8 * 10 + 116 * 5 + 8 * 34, 16, 0);
    EXPECT_EQ(LoadDocument(longerPlan.data(), longerPlan.size(), sys, graphics),
              DOC_ERR_GRAPH_PLACE);
    // Counts that do not match the arrays written.
    std::vector<uint8_t> fewerPoints = good;
    // One point fewer puts the expected graph block ahead of the real one, so point data stands
    // where the magic should be.
    PutI32(fewerPoints, 216, 16);
    EXPECT_EQ(LoadDocument(fewerPoints.data(), fewerPoints.size(), sys, graphics),
              DOC_ERR_GRAPH_PLACE);
    std::vector<uint8_t> moreSpecies = good;
    PutI32(moreSpecies, 212, 6);
    // A sixth species moves the expected graph block by 16 + 116 = 132 bytes and makes the whole
    // longer than the file. Either kind of damage would describe that, so the test asks for a
    // refusal and not for a certain code.
    EXPECT_NE(LoadDocument(moreSpecies.data(), moreSpecies.size(), sys, graphics), DOC_OK);
    EXPECT_EQ(Snapshot(sys, graphics), before);
}

TEST(DocFileDamage, CountsOutOfRangeAreRefused) {
    READ_FIXTURE(good, "new-system.tavo");
    // Components lie between 1 and the number of species, species go up to 960, and there is at
    // least one point. The upper limit for points depends on the species: 960 * 17476 = 16776960
    // is still below 2^24 = 16777216, and 17477 points give 16777920, above it. With INT_MAX
    // points the product no longer fits 32 bits, so it must be formed in a wider type.
    struct Case {
        int nc, ns, np;
        EDocError nError;
    } cases[] = {
        {0, 2, 1, DOC_ERR_COUNTS},
        {-1, 2, 1, DOC_ERR_COUNTS},
        {3, 2, 1, DOC_ERR_COUNTS},
        {1, 961, 1, DOC_ERR_COUNTS},
        {961, 961, 1, DOC_ERR_COUNTS},
        {1, 2, 0, DOC_ERR_COUNTS},
        {1, 2, -1, DOC_ERR_COUNTS},
        {INT_MIN, 2, 1, DOC_ERR_COUNTS},
        {1, INT_MAX, 1, DOC_ERR_COUNTS},
        {1, 2, INT_MIN, DOC_ERR_COUNTS},
        {1, 960, INT_MAX, DOC_ERR_TOO_LARGE},
        {960, 960, 17477, DOC_ERR_TOO_LARGE},
        // In range, but the file is far too short for what they announce.
        {960, 960, 17476, DOC_ERR_TRUNCATED},
        {1, 2, 1000000, DOC_ERR_TRUNCATED},
        {1, 960, 1, DOC_ERR_TRUNCATED},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        PutI32(file, 208, c.nc);
        PutI32(file, 212, c.ns);
        PutI32(file, 216, c.np);
        CSystem sys;
        CGraphics graphics;
        EXPECT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), c.nError)
            << c.nc << " " << c.ns << " " << c.np;
        // Still the two species of a new system: the counts were refused before the system was
        // resized.
        EXPECT_EQ(sys.m_nSpecies, 2);
    }
}

// Counts that announce hundreds of megabytes in a file of a few hundred bytes
// must be refused before anything is allocated: with the address space capped
// a little above what the process already uses, an allocation would fail.
TEST(DocFileDamage, LyingCountsAllocateNothing) {
    if (tavotest::kSanitized)
        GTEST_SKIP() << "a sanitizer's own address-space reservations defeat the cap";
    READ_FIXTURE(file, "new-system.tavo");
    PutI32(file, 208, 960);
    PutI32(file, 212, 960);
    PutI32(file, 216, 17476);
    // Header, matrix and names would need 240 + 7372800 + 111360 = 7484400 bytes and so fit into
    // these 8 MiB; the plan does not. A loader that checked the length array by array would have
    // allocated before it noticed.
    file.resize(8 << 20, 0); // 8 MiB: long, yet short of the 270 MB the counts need
    // The fast style forks without starting the program again, so the child has the prepared file
    // in memory, and the cap on its address space does not touch the other tests.
    GTEST_FLAG_SET(death_test_style, "fast");
    auto load = [&file] {
        CSystem sys;
        CGraphics graphics;
        // The exit code tells the outcomes apart: 2 if the cap could not be set, 1 for a wrong
        // answer, 0 for the expected one. _Exit skips destructors and exit handlers, which have no
        // business in the forked child.
        if (!tavotest::CapAddressSpace(64 << 20))
            std::_Exit(2);
        const EDocError nError = LoadDocument(file.data(), file.size(), sys, graphics);
        std::_Exit(nError == DOC_ERR_TRUNCATED ? 0 : 1);
    };
    EXPECT_EXIT(load(), testing::ExitedWithCode(0), "");
}

TEST(DocFileDamage, TooLittleMemoryIsAnAnswerNotACrash) {
    if (tavotest::kSanitized)
        GTEST_SKIP() << "a sanitizer's own address-space reservations defeat the cap";
    // A whole, well-formed file of the largest system: small on disk, yet its
    // results and graph series take about 400 MB.
    CSystem big;
    CGraphics bigGraphics;
    // With a single component the plan takes 8 * 17476 = 139808 bytes in the file, while the
    // concentrations alone need 8 * 960 * 17476 bytes, about 134 MB, in memory.
    big.Resize(1, 960, 17476);
    for (int j = 0; j < 960; ++j) {
        big.SetName(j, "X");
        big.m_pLnK[j] = 0;
        big.m_pCharges[j] = 0;
        big.m_pMatrix[j] = j == 0 ? 1.0 : 2.0;
    }
    std::vector<uint8_t> file;
    StoreDocument(big, bigGraphics, file);
    // Released before the fork, so that the child does not start with these large arrays.
    big.Clear();
    GTEST_FLAG_SET(death_test_style, "fast");
    auto load = [&file] {
        CSystem sys;
        CGraphics graphics;
        graphics.m_pSystem = &sys;
        if (!tavotest::CapAddressSpace(64 << 20))
            std::_Exit(2);
        // The file is complete and its counts are in range, so the length checks pass and the load
        // gets as far as the allocation that fails.
        const EDocError nError = LoadDocument(file.data(), file.size(), sys, graphics);
        // The document is the new system still.
        const bool bUntouched = sys.m_nSpecies == 2 && graphics.m_pSystem == &sys;
        std::_Exit(nError == DOC_ERR_NO_MEMORY && bUntouched ? 0 : 1);
    };
    EXPECT_EXIT(load(), testing::ExitedWithCode(0), "");
}

TEST(DocFileDamage, EveryKindOfDamageHasItsOwnDetail) {
    const EDocError errors[] = {DOC_ERR_READ,     DOC_ERR_MAGIC,     DOC_ERR_TRUNCATED,
                                DOC_ERR_COUNTS,   DOC_ERR_TOO_LARGE, DOC_ERR_GRAPH_PLACE,
                                DOC_ERR_TRAILING, DOC_ERR_NO_MEMORY};
    std::vector<std::string> details;
    for (EDocError n : errors) {
        details.push_back(GetDocErrorDetail(n));
        EXPECT_FALSE(details.back().empty()) << n;
    }
    std::sort(details.begin(), details.end());
    // std::unique finds equal neighbours only, hence the sort; reaching the end means that no two
    // texts are the same.
    EXPECT_EQ(std::unique(details.begin(), details.end()), details.end());
    EXPECT_TRUE(GetDocErrorDetail(DOC_OK).empty());
    EXPECT_EQ(GetDocFormatMessage(), platform::Utf8ToCp1251("Неподдерживаемый формат файла."));
}

// ---- Earlier layout ----

// The earlier layout written independently of the reader: plan as np*ns
// doubles with filler after the np*nc of the plan, axis records of four u32.
std::vector<uint8_t> StoreEarlier(const CSystem& sys, const CGraphics& g) {
    std::vector<uint8_t> current;
    StoreDocument(sys, g, current);
    const size_t nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const size_t nPlan = 240 + 8 * ns * nc + 116 * ns;
    // Header, matrix, names and plan are the same in both layouts, so they are taken from the
    // current bytes, as is the rest of the system block further down. The filler goes in between.
    std::vector<uint8_t> bytes(current.begin(), current.begin() + nPlan + 8 * np * nc);
    CArchiveWriter ar(bytes);
    // A value that would be noticed: a reader that mistook the filler for volumes or pX would fail
    // the field comparison. With ns = nc there is none.
    for (size_t i = 0; i < np * (ns - nc); ++i)
        ar.WriteF64(-123.0); // filler
    const size_t nSystemEnd = GetSystemBlockSize(nc, ns, np);
    bytes.insert(bytes.end(), current.begin() + nPlan + 8 * np * nc, current.begin() + nSystemEnd);
    auto axis = [&ar](const GraphAxis& a) {
        ar.WriteU32(a.m_nXKind);
        ar.WriteI32(a.m_nI);
        ar.WriteI32(a.m_nK);
        // 7 and not 1, because the reader must take any non-zero word as true.
        ar.WriteU32(a.m_bLog ? 7 : 0);
    };
    auto set = [&ar](const SpeciesSet& s) {
        for (uint32_t n : s.m_aWords)
            ar.WriteU32(n);
    };
    ar.WriteU32(DOC_MAGIC);
    ar.WriteU32(g.m_nKind);
    for (COLORREF n : g.m_aColors)
        ar.WriteU32(n);
    ar.WriteU32(g.m_Log.m_nGraphFlags);
    set(g.m_Log.m_Selected);
    axis(g.m_Log.m_AxisX);
    axis(g.m_Log.m_AxisY);
    ar.WriteU32(g.m_Frac.m_nGraphFlags);
    ar.WriteI32(g.m_Frac.m_nTotalComponent);
    ar.WriteI32(g.m_Frac.m_nCoefComponent);
    set(g.m_Frac.m_Selected);
    axis(g.m_Frac.m_AxisX);
    axis(g.m_Frac.m_AxisY);
    ar.WriteU32(g.m_Sum.m_nGraphFlags);
    set(g.m_Sum.m_Selected);
    axis(g.m_Sum.m_AxisX);
    axis(g.m_Sum.m_AxisY);
    // The graph settings hold 120 coefficients; species beyond them are written as 0.
    for (size_t j = 0; j < ns; ++j)
        ar.WriteF64(j < 120 ? g.m_Sum.m_aCoef[j] : 0.0);
    return bytes;
}

TEST(DocFileEarlierLayout, IsOpenedAndSavedInTheCurrentLayout) {
    std::mt19937_64 rng(1999);
    struct Shape {
        // 3x3x2 has as many components as species and thus no filler; there the two layouts differ
        // in the axis records alone.
        int nc, ns, np;
    } shapes[] = {{2, 5, 17}, {1, 2, 1}, {3, 3, 2}, {2, 9, 4}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.nc << "x" << s.ns << "x" << s.np);
        CSystem original;
        FillRandom(original, rng, s.nc, s.ns, s.np, 0);
        CGraphics settings;
        FillRandom(settings, rng);
        const std::vector<uint8_t> earlier = StoreEarlier(original, settings);
        ASSERT_EQ(earlier.size(), GetSystemBlockSize(s.nc, s.ns, s.np, DOC_LAYOUT_EARLIER) +
                                      GetGraphicsBlockSize(s.ns, DOC_LAYOUT_EARLIER));
        CSystem sys;
        CGraphics graphics;
        ASSERT_EQ(LoadDocument(earlier.data(), earlier.size(), sys, graphics), DOC_OK);
        ExpectSameStoredSystem(original, sys);
        ExpectSameStoredGraphics(settings, graphics, s.ns);

        std::vector<uint8_t> saved, current;
        StoreDocument(sys, graphics, saved);
        StoreDocument(original, settings, current);
        // Saving the converted document gives the bytes that the original gives in the current
        // layout, so nothing of the earlier layout remains.
        EXPECT_EQ(saved, current);

        // Not exactly that long: not the earlier layout, and not a current one.
        for (size_t nCut : {size_t(1), size_t(8)}) {
            // The earlier layout is recognised by its exact length. Cutting 8 bytes removes one
            // whole coefficient, which a current file would tolerate, but here it must lead to a
            // refusal.
            CSystem other;
            CGraphics otherGraphics;
            EXPECT_NE(LoadDocument(earlier.data(), earlier.size() - nCut, other, otherGraphics),
                      DOC_OK);
        }
    }
}

TEST(DocFileDamage, BytesAfterTheGraphSettingsAreRefused) {
    READ_FIXTURE(file, "diprotic-2x5x17.tavo");
    // 18 is the amount by which six earlier axis records are longer. On its own it does not make
    // an earlier file here, because 2x5x17 would need 408 bytes of filler as well.
    for (size_t n : {1, 8, 18, 1000}) {
        std::vector<uint8_t> longer = file;
        longer.resize(file.size() + n, 0);
        CSystem sys;
        CGraphics graphics;
        EXPECT_EQ(LoadDocument(longer.data(), longer.size(), sys, graphics), DOC_ERR_TRAILING) << n;
    }
}

TEST(DocFileEarlierLayout, CurrentFileWithoutFillerIsReadAsCurrent) {
    // With nc = ns both layouts put the graph block at the same place; only
    // the length tells them apart, and the current axis records must survive.
    std::mt19937_64 rng(5);
    // An earlier file of this shape would be 18 bytes longer.
    CSystem original;
    FillRandom(original, rng, 3, 3, 2, 0);
    CGraphics settings;
    FillRandom(settings, rng);
    std::vector<uint8_t> bytes;
    StoreDocument(original, settings, bytes);
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), sys, graphics), DOC_OK);
    ExpectSameStoredGraphics(settings, graphics, 3);
}

// ---- Files on disk ----

class DocFileOnDisk : public testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = testing::TempDir() + "tavo-docfile-XXXXXX";
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_strDir = strTemplate;
    }
    void TearDown() override {
        // A test that stops while the folder is read-only would otherwise leave files that cannot
        // be removed.
        chmod(m_strDir.c_str(), 0700);
        std::error_code ec;
        std::filesystem::remove_all(m_strDir, ec);
    }
    // Lists the folder, hidden names included, so that a temporary file left by a save is seen.
    // Sorted, because readdir gives no certain order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        if (DIR* pDir = opendir(m_strDir.c_str())) {
            while (dirent* p = readdir(pDir))
                if (std::strcmp(p->d_name, ".") != 0 && std::strcmp(p->d_name, "..") != 0)
                    names.push_back(p->d_name);
            closedir(pDir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string m_strDir;
};

TEST_F(DocFileOnDisk, SaveAndOpenRoundTrip) {
    std::mt19937_64 rng(3);
    CSystem original;
    FillRandom(original, rng, 2, 6, 3, SF_BUFFER);
    CGraphics settings;
    FillRandom(settings, rng);
    const std::string strPath = m_strDir + "/Титрование.tavo";
    int nErrno = 0;
    ASSERT_TRUE(SaveDocumentFile(strPath, original, settings, &nErrno)) << nErrno;
    // The target alone: the temporary file of the save is gone.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Титрование.tavo"});
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocumentFile(strPath, sys, graphics), DOC_OK);
    ExpectSameStoredSystem(original, sys);

    nErrno = 0;
    // These failures load into the system filled above; its six species at the end show that none
    // of them touched it.
    EXPECT_EQ(LoadDocumentFile(m_strDir + "/none.tavo", sys, graphics, &nErrno), DOC_ERR_READ);
    EXPECT_EQ(nErrno, ENOENT);
    EXPECT_EQ(LoadDocumentFile(m_strDir, sys, graphics, &nErrno), DOC_ERR_READ);
    EXPECT_EQ(nErrno, EISDIR);
    // A pipe nobody writes to is refused at once instead of hanging the open.
    const std::string strPipe = m_strDir + "/pipe.tavo";
    // Opening a pipe for reading normally blocks until a writer appears, so the loader must open
    // it without waiting. It then finds no bytes, which counts as a truncated document.
    ASSERT_EQ(mkfifo(strPipe.c_str(), 0600), 0);
    EXPECT_EQ(LoadDocumentFile(strPipe, sys, graphics, &nErrno), DOC_ERR_TRUNCATED);
    EXPECT_EQ(sys.m_nSpecies, 6);
}

// ---- The file reader ----

// The same random walk of reads over the same bytes, in memory and in a file:
// fields on both sides of the window's edges, arrays longer than the window
// (some beginning inside it), skips and peeks, up to a read past the end.
TEST_F(DocFileOnDisk, FileReaderGivesWhatTheBytesGive) {
    std::mt19937_64 rng(64);
    std::vector<uint8_t> bytes(3000000);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(rng());
    const std::string strPath = m_strDir + "/bytes";
    WriteBytes(strPath, bytes);
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    CArchiveReader memory(bytes.data(), bytes.size());
    CArchiveReader file(fd, bytes.size());
    // The values gather around 64 KiB: 65535, 65536 and 70001 bytes here, and below 8191, 8192 and
    // 9000 doubles, which are 65528, 65536 and 72000 bytes.
    const size_t anLengths[] = {1, 3, 100, 1000, 40000, 65535, 65536, 70001};
    const size_t anCounts[] = {1, 5, 100, 1000, 8191, 8192, 9000};
    // Runs until the reader in memory fails. The comparison of Failed() at the end of the step
    // makes sure that the file reader fails in the same one.
    for (int nStep = 0; !memory.Failed(); ++nStep) {
        SCOPED_TRACE(testing::Message() << "step " << nStep << " at " << memory.Position());
        switch (rng() % 7) {
        case 0:
            ASSERT_EQ(file.ReadU32(), memory.ReadU32());
            break;
        case 1: {
            const double a = memory.ReadF64(), b = file.ReadF64();
            // Random bytes can form a NaN, which is unequal to itself, so the bits are compared.
            ASSERT_TRUE(SameBits(&a, &b, sizeof a));
            break;
        }
        case 2:
            ASSERT_EQ(file.ReadBool8(), memory.ReadBool8());
            break;
        case 3: {
            const size_t n = anLengths[rng() % std::size(anLengths)];
            // Both buffers start alike, so a refused read that had already copied a part into one
            // of them would show.
            std::vector<uint8_t> a(n, 0xAA), b(n, 0xAA);
            ASSERT_EQ(file.ReadBytes(b.data(), n), memory.ReadBytes(a.data(), n));
            ASSERT_EQ(a, b);
            break;
        }
        case 4: {
            const size_t n = anCounts[rng() % std::size(anCounts)];
            std::vector<double> a(n, 9.0), b(n, 9.0);
            memory.ReadF64Array(a.data(), n);
            file.ReadF64Array(b.data(), n);
            ASSERT_TRUE(SameBits(a.data(), b.data(), 8 * n));
            break;
        }
        case 5: {
            const size_t n = anLengths[rng() % std::size(anLengths)];
            ASSERT_EQ(file.Skip(n), memory.Skip(n));
            break;
        }
        case 6: {
            // Offsets reach up to 7 bytes past the end, so some peeks have to be refused. The
            // results are compared only where four bytes exist, as a and b start out different.
            const size_t nOffset = rng() % (bytes.size() + 8);
            uint32_t a = 1, b = 2;
            ASSERT_EQ(file.PeekU32At(nOffset, b), memory.PeekU32At(nOffset, a)) << nOffset;
            if (nOffset + 4 <= bytes.size()) {
                ASSERT_EQ(a, b) << nOffset;
            }
            break;
        }
        }
        ASSERT_EQ(file.Position(), memory.Position());
        ASSERT_EQ(file.Remaining(), memory.Remaining());
        ASSERT_EQ(file.Failed(), memory.Failed());
    }
    EXPECT_EQ(file.ReadU32(), 0u); // nothing after an error
    // Running out of bytes is not an input error, so there is no errno to report.
    EXPECT_EQ(file.GetIoError(), 0);
    close(fd);
}

// A file shorter than it was said to be fails the first read that reaches
// past its real end, without an errno; one that cannot be read at all gives
// its errno.
TEST_F(DocFileOnDisk, FileReaderFailsWhereTheFileFails) {
    const std::string strPath = m_strDir + "/short";
    WriteBytes(strPath, {1, 0, 0, 0, 2, 0, 0, 0, 3, 4});
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The reader is told 20 bytes while the file has 10, as if the file had shrunk after its size
    // was taken.
    CArchiveReader shorter(fd, 20);
    uint32_t n = 0;
    EXPECT_TRUE(shorter.PeekU32At(4, n));
    EXPECT_EQ(n, 2u);
    // Needs bytes 8 to 11, but the file ends after byte 9. A refused peek does not trip the error:
    // the two reads after it still work.
    EXPECT_FALSE(shorter.PeekU32At(8, n));
    EXPECT_EQ(shorter.ReadU32(), 1u);
    EXPECT_EQ(shorter.ReadU32(), 2u);
    // Inside the announced length but past the real end, so this read fails and the error stays
    // set.
    EXPECT_EQ(shorter.ReadU32(), 0u);
    EXPECT_TRUE(shorter.Failed());
    EXPECT_EQ(shorter.GetIoError(), 0);
    uint8_t b = 77;
    EXPECT_FALSE(shorter.ReadBytes(&b, 1));
    EXPECT_EQ(b, 77);
    close(fd);

    // Reading from a descriptor opened for writing alone fails with EBADF, a simple way to get a
    // real read error.
    const int fdWrite = open(strPath.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fdWrite, 0);
    CArchiveReader unreadable(fdWrite, 10);
    EXPECT_FALSE(unreadable.PeekU32At(0, n));
    EXPECT_EQ(unreadable.GetIoError(), EBADF);
    EXPECT_EQ(unreadable.ReadU32(), 0u);
    EXPECT_TRUE(unreadable.Failed());
    close(fdWrite);
}

// Every document read from its file, cut at every length and with bytes
// appended, is taken or refused exactly as its bytes are, with the same
// result.
TEST_F(DocFileOnDisk, DocumentFileReadsAsItsBytesAtEveryLength) {
    READ_FIXTURE(diprotic, "diprotic-2x5x17.tavo");
    READ_FIXTURE(titration, "titration-stored-plan-zero.tavo");
    std::mt19937_64 rng(2027);
    CSystem earlierSystem;
    FillRandom(earlierSystem, rng, 2, 5, 17, 0);
    CGraphics earlierGraphics;
    FillRandom(earlierGraphics, rng);
    // Solid phases add data of their own to both blocks, so this image has lengths and cuts that
    // the others do not have.
    CSystem solidSystem;
    FillRandom(solidSystem, rng, 2, 4, 9, 0);
    const double adRow[2] = {1, 2};
    solidSystem.m_Solids.Add("S1", adRow, 2, -3.5);
    solidSystem.m_Solids.Add("S2", adRow, 2, 4.25);
    CGraphics solidGraphics;
    solidGraphics.m_Frac.m_SelectedSolids.Set(1, true);
    std::vector<uint8_t> solids;
    StoreDocument(solidSystem, solidGraphics, solids);
    const std::vector<uint8_t> images[] = {diprotic, titration,
                                           StoreEarlier(earlierSystem, earlierGraphics), solids};
    const std::string strPath = m_strDir + "/cut.tavo";
    for (const std::vector<uint8_t>& image : images) {
        for (size_t n = 0; n <= image.size() + 9; ++n) {
            SCOPED_TRACE(testing::Message() << image.size() << " bytes cut at " << n);
            // Up to the image's length this is a cut; beyond it the resize appends up to 9 zero
            // bytes, which covers the refusal of trailing bytes.
            std::vector<uint8_t> cut(image.begin(), image.begin() + std::min(n, image.size()));
            cut.resize(n, 0);
            WriteBytes(strPath, cut);
            // With bAsStored the plan of a titration stays as the file has it and is not
            // recomputed.
            for (bool bAsStored : {false, true}) {
                // New objects for each length, so that nothing from an earlier load can hide a
                // difference or make a refused load look filled.
                CSystem fromBytes, fromFile;
                CGraphics bytesGraphics, fileGraphics;
                const EDocError nError =
                    LoadDocument(cut.data(), cut.size(), fromBytes, bytesGraphics, bAsStored);
                ASSERT_EQ(LoadDocumentFile(strPath, fromFile, fileGraphics, nullptr, bAsStored),
                          nError);
                if (nError == DOC_OK)
                    ASSERT_EQ(Snapshot(fromFile, fileGraphics), Snapshot(fromBytes, bytesGraphics));
                else
                    ASSERT_EQ(fromFile.m_nSpecies, 2);
            }
        }
    }
}

// Documents whose arrays are many windows long: names, matrix, plan and
// points read straight into the system, the plan of a titration recomputed.
TEST_F(DocFileOnDisk, LargeDocumentsComeBackFromTheirFilesBitForBit) {
    std::mt19937_64 rng(960);
    struct Shape {
        int nc, ns, np;
        uint32_t nFlags;
    } shapes[] = {{3, 960, 40, 0}, {2, 4, 30000, 0}, {2, 4, 30001, SF_TITRATION},
                  {5, 700, 3000, SF_TITRATION | SF_ACTIVITY}};
    const std::string strPath = m_strDir + "/large.tavo";
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.nc << "x" << s.ns << "x" << s.np);
        CSystem original;
        FillRandom(original, rng, s.nc, s.ns, s.np, s.nFlags);
        CGraphics settings;
        FillRandom(settings, rng);
        std::vector<uint8_t> bytes;
        StoreDocument(original, settings, bytes);
        WriteBytes(strPath, bytes);
        for (bool bAsStored : {false, true}) {
            CSystem fromBytes, fromFile;
            CGraphics bytesGraphics, fileGraphics;
            ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), fromBytes, bytesGraphics, bAsStored),
                      DOC_OK);
            ASSERT_EQ(LoadDocumentFile(strPath, fromFile, fileGraphics, nullptr, bAsStored), DOC_OK);
            EXPECT_EQ(Snapshot(fromFile, fileGraphics), Snapshot(fromBytes, bytesGraphics));
            EXPECT_TRUE(AllZero(fromFile.m_pConc, static_cast<size_t>(s.np) * s.ns));
            // Without a recomputation the document must give back its very bytes. Otherwise the
            // random plan was replaced, and the check is that the plan agrees with the titration.
            if (!(s.nFlags & SF_TITRATION) || bAsStored)
                EXPECT_EQ(Snapshot(fromFile, fileGraphics), bytes);
            else
                EXPECT_TRUE(fromFile.IsPlanFromTitration());
        }
    }
}

TEST_F(DocFileOnDisk, FailedSaveLeavesThePreviousFile) {
    CSystem sys;
    CGraphics graphics;
    const std::string strName(250, 'd');
    const std::string strPath = m_strDir + "/" + strName;
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    WriteBytes(strPath, old);
    // Shows that the long name itself is valid in this folder, so the failure below comes from the
    // longer temporary name.
    ASSERT_EQ(ReadBytes(strPath), old);

    // The temporary name beside a 250-character name is too long for the
    // folder, so the save fails before the target is touched.
    int nErrno = 0;
    EXPECT_FALSE(SaveDocumentFile(strPath, sys, graphics, &nErrno));
    EXPECT_EQ(nErrno, ENAMETOOLONG);
    EXPECT_EQ(ReadBytes(strPath), old);

    // A folder in the way: the rename fails after the data was written, and
    // the temporary file goes again.
    ASSERT_EQ(mkdir((m_strDir + "/folder.tavo").c_str(), 0700), 0);
    EXPECT_FALSE(SaveDocumentFile(m_strDir + "/folder.tavo", sys, graphics, &nErrno));
    EXPECT_EQ(nErrno, EISDIR);
    // The long-named file and the folder are all that is left.
    EXPECT_EQ(Entries(), (std::vector<std::string>{strName, "folder.tavo"}));

    if (geteuid() != 0) { // the superuser writes into read-only folders
        // A short name, so that the folder's permission is what fails.
        const std::string strShort = m_strDir + "/short.tavo";
        WriteBytes(strShort, old);
        // Without write permission no temporary file can be created in the folder, although the
        // target itself could still be read.
        ASSERT_EQ(chmod(m_strDir.c_str(), 0500), 0);
        EXPECT_FALSE(SaveDocumentFile(strShort, sys, graphics, &nErrno));
        EXPECT_EQ(nErrno, EACCES);
        EXPECT_EQ(ReadBytes(strShort), old);
        // Given back at once, so that the folder can be written to and emptied again.
        ASSERT_EQ(chmod(m_strDir.c_str(), 0700), 0);
    }
}

TEST_F(DocFileOnDisk, SaveReplacesTheFileBehindALinkAndKeepsItsMode) {
    CSystem sys;
    CGraphics graphics;
    const std::string strReal = m_strDir + "/real.tavo";
    const std::string strLink = m_strDir + "/link.tavo";
    WriteBytes(strReal, {'x'});
    ASSERT_EQ(chmod(strReal.c_str(), 0640), 0);
    // The link is relative and thus must be resolved from the folder it lies in, not from the
    // current one.
    ASSERT_EQ(symlink("real.tavo", strLink.c_str()), 0);
    ASSERT_TRUE(SaveDocumentFile(strLink, sys, graphics));
    struct stat st;
    // lstat looks at the link itself and stat at the file behind it. A save that renamed its
    // temporary file onto the link's own name would leave an ordinary file here and the old
    // contents in real.tavo.
    ASSERT_EQ(lstat(strLink.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(strReal.c_str(), &st), 0);
    // The data arrives in a new file, so the mode of the old one has to be carried over. The mask
    // drops the file type bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    READ_FIXTURE(file, "new-system.tavo");
    EXPECT_EQ(ReadBytes(strReal), file);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.tavo", "real.tavo"}));
}

} // namespace
