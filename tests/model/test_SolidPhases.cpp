// Solid phases in the system and the document: a document without solids is
// the bytes it always was, one with solids carries them after the graph
// settings, and the component edits keep each solid's chemistry.
#include "DocTestUtil.h"

#include "model/Archive.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace doctest;

namespace {

// Ag+, Cl-, NH3 with AgCl(s) and Ag2O written over Ag+ and... any row will do
// for the file; the chemistry below uses real ones.
void AddSolids(CSystem& sys) {
    std::vector<double> row(sys.m_nComponents, 0.0);
    row[0] = 1;
    sys.m_Solids.Add("AgCl(s)", row.data(), sys.m_nComponents, 9.75 * TAVO_LN10);
    row[0] = 2;
    if (sys.m_nComponents > 1)
        row[1] = -0.5;
    sys.m_Solids.Add("Ag2X(s)", row.data(), sys.m_nComponents, -1.25);
}

TEST(SolidPhases, ADocumentWithoutSolidsIsWrittenAsBefore) {
    std::mt19937_64 rng(27);
    for (int i = 0; i < 10; ++i) {
        CSystem sys;
        CGraphics graphics;
        FillRandom(sys, rng, 1 + i % 4, 5 + i, 3 + i, i % 2 ? SF_TITRATION : 0u);
        std::vector<uint8_t> bytes;
        StoreDocument(sys, graphics, bytes);
        EXPECT_EQ(bytes.size(),
                  GetSystemBlockSize(sys.m_nComponents, sys.m_nSpecies, sys.m_nPoints) +
                      GetGraphicsBlockSize(sys.m_nSpecies));
    }
    READ_FIXTURE(file, "new-system.tavo");
    CSystem sys;
    CGraphics graphics;
    ASSERT_EQ(LoadDocument(file.data(), file.size(), sys, graphics), DOC_OK);
    EXPECT_TRUE(sys.m_Solids.IsEmpty());
}

TEST(SolidPhases, SolidsGoAfterTheGraphSettingsAndComeBack) {
    std::mt19937_64 rng(2027);
    const int shapes[][3] = {{1, 2, 1}, {2, 5, 7}, {3, 3, 4}, {4, 9, 2}};
    for (const auto& sh : shapes) {
        CSystem sys;
        CGraphics graphics;
        FillRandom(sys, rng, sh[0], sh[1], sh[2], 0u);
        std::vector<uint8_t> plain;
        StoreDocument(sys, graphics, plain);
        AddSolids(sys);
        std::vector<uint8_t> bytes;
        StoreDocument(sys, graphics, bytes);
        // What the document had is unchanged in front; the block follows.
        ASSERT_EQ(bytes.size(), plain.size() + GetSolidsBlockSize(sh[0], 2));
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin()));
        EXPECT_EQ(GetSolidsBlockSize(sh[0], 2), 8u + 2 * (100 + 8 * sh[0] + 8));

        CSystem back;
        CGraphics g2;
        ASSERT_EQ(LoadDocument(bytes.data(), bytes.size(), back, g2), DOC_OK);
        ExpectSameStoredSystem(sys, back);
        ASSERT_EQ(back.m_Solids.m_nSolids, 2);
        EXPECT_STREQ(back.m_Solids.GetName(0), "AgCl(s)");
        EXPECT_STREQ(back.m_Solids.GetName(1), "Ag2X(s)");
        EXPECT_EQ(back.m_Solids.m_aMatrix, sys.m_Solids.m_aMatrix);
        EXPECT_EQ(back.m_Solids.m_aLnK, sys.m_Solids.m_aLnK);
        std::vector<uint8_t> again;
        StoreDocument(back, g2, again);
        EXPECT_EQ(again, bytes);
    }
}

TEST(SolidPhases, ADamagedSolidsBlockIsRefusedAndTheDocumentKept) {
    CSystem sys;
    CGraphics graphics;
    AddSolids(sys);
    std::vector<uint8_t> bytes;
    StoreDocument(sys, graphics, bytes);
    const size_t nEnd = GetSystemBlockSize(1, 2, 1) + GetGraphicsBlockSize(2);
    struct {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
        {"byte appended", bytes},
        {"count 0", bytes},
        {"count too large", bytes},
    };
    cases[1].file.push_back(0);
    cases[2].file[nEnd + 4] = 0;
    cases[3].file[nEnd + 4] = 0xFF;
    cases[3].file[nEnd + 5] = 0x7F;
    for (auto& c : cases) {
        CSystem target;
        target.SetTitle("kept");
        CGraphics g;
        const EDocError e = LoadDocument(c.file.data(), c.file.size(), target, g);
        EXPECT_NE(e, DOC_OK) << c.what;
        EXPECT_STREQ(target.m_szTitle, "kept") << c.what;
        EXPECT_TRUE(target.m_Solids.IsEmpty()) << c.what;
    }
}

// SI over free concentrations: sum of a_sk ln c_k + lnK_s.
double LnSat(const CSystem& sys, int s, const std::vector<double>& lnFree) {
    const int nc = sys.m_nComponents;
    double g = sys.m_Solids.m_aLnK[s];
    for (int k = 0; k < nc; ++k)
        g += sys.m_Solids.m_aMatrix[s * nc + k] * lnFree[k];
    return g;
}

// Cu2+ and H+ as components, OH- and CuOH+ as species, Cu(OH)2(s) =
// Cu2+ − 2H+ (lgK −8.34). Making OH- a component in place of H+ rewrites the
// solid as Cu2+ + 2OH- with lgK −8.34 + 28 = 19.66 = pKsp: the same
// saturation at any solution.
TEST(SolidPhases, ABasisChangeRewritesTheSolidsWithTheSpecies) {
    CSystem sys;
    sys.Resize(2, 4, 1);
    const double m[] = {1, 0, 0, 1, 0, -1, 1, -1};
    const double lgK[] = {0, 0, -14, -7.5};
    for (int i = 0; i < 8; ++i)
        sys.m_pMatrix[i] = m[i];
    for (int j = 0; j < 4; ++j) {
        sys.m_pLnK[j] = lgK[j] * TAVO_LN10;
        sys.m_pCharges[j] = 0;
    }
    const double row[] = {1, -2};
    sys.m_Solids.Add("Cu(OH)2", row, 2, -8.34 * TAVO_LN10);
    const double lnCu = std::log(1e-5), lnH = std::log(1e-7);
    const double before = LnSat(sys, 0, {lnCu, lnH});
    ASSERT_TRUE(sys.ChangeBasis(1, 2));
    // Component 1 is now OH-: ln[OH] = lnKw − ln[H].
    const double after = LnSat(sys, 0, {lnCu, -14 * TAVO_LN10 - lnH});
    EXPECT_NEAR(after, before, 1e-12);
    EXPECT_DOUBLE_EQ(sys.m_Solids.m_aMatrix[1], 2.0);
    EXPECT_NEAR(sys.m_Solids.m_aLnK[0] / TAVO_LN10, 19.66, 1e-12);
}

TEST(SolidPhases, ComponentsInsertedAndRemovedKeepTheRows) {
    CSystem sys;
    sys.Resize(2, 2, 1);
    const double id[] = {1, 0, 0, 1};
    std::copy(id, id + 4, sys.m_pMatrix);
    const double row[] = {1, 3};
    sys.m_Solids.Add("S", row, 2, 1.0);
    ASSERT_TRUE(sys.AddComponent(1));
    EXPECT_EQ(sys.m_Solids.m_aMatrix, (std::vector<double>{1, 0, 3}));
    ASSERT_TRUE(sys.RemoveComponent(0, true));
    EXPECT_EQ(sys.m_Solids.m_aMatrix, (std::vector<double>{0, 3}));
}

} // namespace
