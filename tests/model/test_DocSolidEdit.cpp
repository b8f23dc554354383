// The document's edits of the solid phases: each is one step that undo takes
// back to the saved bytes before it and redo to those after it; the component
// and point edits keep the solids through undo; the results and the modified
// level follow as they do for the species.
#include "DocTestUtil.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives a CDoc through its editing calls and compares whole documents as the byte vectors
// StoreDocument writes, so a difference in anything saved shows up. The fixture builds a small
// system with two solids, empties the undo stack and can fill in made-up results, which stand for
// a finished run. The tests then make an edit, look at the solids, undo, compare with the earlier
// bytes, redo and compare with the later ones. Amounts, indices and the valid flag are compared on
// their own beside the bytes. Refused edits must leave bytes and undo stack alone.
std::vector<uint8_t> Saved(const CDoc& doc) {
    std::vector<uint8_t> bytes;
    StoreDocument(doc.m_system, doc.m_graphics, bytes);
    return bytes;
}

// GoogleTest builds a fresh fixture for each test, but the table-driven tests also call SetUp
// again for each case, so SetUp has to bring a used document back to the same start.
class DocSolidEdit : public testing::Test {
protected:
    // Three components at three points, AgCl(s) with lgK 9.75 over the
    // second and third and Ag2O(s) (any rows will do for the edits).
    void SetUp() override {
        // Starting a new document drops what an earlier case left, including its solids. The two
        // components and two points added below bring the counts to three each.
        m_doc.OnNewDocument();
        ASSERT_TRUE(m_doc.AddComponent(1, nullptr));
        ASSERT_TRUE(m_doc.AddComponent(2, nullptr));
        ASSERT_TRUE(m_doc.InsertPoints(0, 2, nullptr));
        const double agcl[] = {0, 1, 1};
        const double ag2o[] = {-2, 2, 0};
        // The solids go straight into the container, not through the document, so no edit step or
        // message comes from them. Each row needs one coefficient per component, hence the length
        // 3.
        CSolidPhases& sol = m_doc.m_system.m_Solids;
        // Constants are kept as natural logarithms, so the decimal lgK is multiplied by ln 10:
        // 9.75 becomes about 22.45.
        sol.Add("AgCl", agcl, 3, 9.75 * TAVO_LN10);
        sol.Add("Ag2O", ag2o, 3, -12.6 * TAVO_LN10);
        // Building the system left steps behind. Without clearing them CanUndo would stay true
        // after a test undid its single edit.
        m_doc.GetUndoStack().Clear();
        // Makes this state the unmodified one, which IsModified must report again once undo has
        // come back here.
        m_doc.SetModifiedFlag(MODIFIED_NONE);
    }
    // Results as a run leaves them: valid, with every solid's values filled.
    void FillResults() {
        CSystem& sys = m_doc.m_system;
        CSolidPhases& sol = sys.m_Solids;
        // Has to come before the loop, which runs over the sizes the arrays have after this call.
        sol.ClearResults(sys.m_nPoints);
        for (size_t i = 0; i < sol.m_aAmount.size(); ++i) {
            // Values differ from element to element (amounts 0.001, 0.002 and so on, indices 0,
            // -0.5, -1), so a restore that mixed up the order would fail the comparison.
            sol.m_aAmount[i] = 1e-3 * static_cast<double>(i + 1);
            sol.m_aSI[i] = -0.5 * static_cast<double>(i);
            sol.m_aPresent[i] = i % 2 == 0;
        }
        for (int i = 0; i < sys.m_nPoints * sys.m_nSpecies; ++i)
            sys.m_pConc[i] = 1e-5 * (i + 1);
        sys.m_bResultsValid = true;
        // Ties the results to the present position of the undo stack. The tests rely on it when
        // they expect the results to be valid again after undo returns here, so call FillResults
        // before the edit under test.
        m_doc.GetUndoStack().MarkResults();
    }
    CSolidPhases& Solids() { return m_doc.m_system.m_Solids; }

    CDoc m_doc;
    platform::CMessageRecorder m_messages;
};

// One row of the edit table. The loop calls fnCheck twice, after the edit and after the redo, so
// it may only read the solids and must hold for both.
struct CSolidEditCase {
    const char* pszWhat;
    std::function<bool(CDoc&)> fnEdit;
    const char* pszStep;
    bool bResultsStay; ///< a name changes no data
    std::function<void(const CSolidPhases&)> fnCheck;
};

TEST_F(DocSolidEdit, EachEditIsOneStepThatUndoAndRedoPutBackByteForByte) {
    // The position given to AddSolid is that of the solid to insert after: -1 puts the new one at
    // index 0, and 1 puts it at index 2, behind Ag2O.
    const CSolidEditCase cases[] = {
        {"add first", [](CDoc& d) { return d.AddSolid(-1, nullptr); }, res::TXT_STEP_ADD_SOLID,
         false,
         [](const CSolidPhases& s) {
             ASSERT_EQ(s.m_nSolids, 3);
             EXPECT_EQ(platform::Cp1251ToUtf8(s.GetName(0)), "Новая твердая фаза");
             EXPECT_STREQ(s.GetName(1), "AgCl");
             // The matrix is stored row by row, so the first three values are the new solid's row,
             // one for each component.
             EXPECT_EQ(std::vector<double>(s.m_aMatrix.begin(), s.m_aMatrix.begin() + 3),
                       std::vector<double>(3, 0.0));
             EXPECT_EQ(s.m_aLnK[0], 0.0);
         }},
        {"add after the last", [](CDoc& d) { return d.AddSolid(1, nullptr); },
         res::TXT_STEP_ADD_SOLID, false,
         [](const CSolidPhases& s) {
             ASSERT_EQ(s.m_nSolids, 3);
             EXPECT_STREQ(s.GetName(1), "Ag2O");
             EXPECT_EQ(platform::Cp1251ToUtf8(s.GetName(2)), "Новая твердая фаза");
         }},
        {"remove", [](CDoc& d) { return d.RemoveSolid(0, nullptr); }, res::TXT_STEP_REMOVE_SOLID,
         false,
         [](const CSolidPhases& s) {
             ASSERT_EQ(s.m_nSolids, 1);
             EXPECT_STREQ(s.GetName(0), "Ag2O");
             EXPECT_EQ(s.m_aMatrix, (std::vector<double>{-2, 2, 0}));
         }},
        {"rename", [](CDoc& d) { return d.SetSolidName(1, "Ag2O(s)", nullptr); },
         res::TXT_STEP_SOLID_NAME, true,
         [](const CSolidPhases& s) { EXPECT_STREQ(s.GetName(1), "Ag2O(s)"); }},
        {"coefficient", [](CDoc& d) { return d.SetSolidCoefficient(1, 2, 0.5, nullptr); },
         res::TXT_STEP_SOLID_COEFFICIENT, false,
         [](const CSolidPhases& s) { EXPECT_EQ(s.m_aMatrix[5], 0.5); }},
        {"lgK", [](CDoc& d) { return d.SetSolidLgK(0, -9.75, nullptr); }, res::TXT_STEP_SOLID_LGK,
         false, [](const CSolidPhases& s) { EXPECT_DOUBLE_EQ(s.m_aLnK[0], -9.75 * TAVO_LN10); }},
    };
    for (const CSolidEditCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        SetUp();
        FillResults();
        const std::vector<uint8_t> before = Saved(m_doc);
        // A copy, not a reference: the edit and the undo work on the live object, and the
        // comparison needs the values from before both.
        const CSolidPhases resultsBefore = Solids();
        ASSERT_TRUE(c.fnEdit(m_doc));
        c.fnCheck(Solids());
        EXPECT_TRUE(m_doc.IsModified());
        EXPECT_EQ(m_doc.m_system.m_bResultsValid.load(), c.bResultsStay);
        ASSERT_STREQ(m_doc.GetUndoName(), c.pszStep);
        const std::vector<uint8_t> after = Saved(m_doc);
        // If the edit left the saved bytes alone, the undo and redo comparisons below would pass
        // without proving anything.
        ASSERT_NE(after, before);

        ASSERT_TRUE(m_doc.Undo());
        EXPECT_EQ(Saved(m_doc), before);
        EXPECT_FALSE(m_doc.IsModified());
        // Back at the data the results were computed for: they hold again,
        // the solids' amounts and indices with them.
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
        EXPECT_EQ(Solids().m_aAmount, resultsBefore.m_aAmount);
        EXPECT_EQ(Solids().m_aSI, resultsBefore.m_aSI);
        EXPECT_EQ(Solids().m_aPresent, resultsBefore.m_aPresent);
        // One undo has emptied the way back, so the edit made exactly one step.
        EXPECT_FALSE(m_doc.CanUndo());

        ASSERT_TRUE(m_doc.Redo());
        EXPECT_EQ(Saved(m_doc), after);
        c.fnCheck(Solids());
    }
}

TEST_F(DocSolidEdit, OutOfRangeAndBlankAreRefusedWithoutAStep) {
    const std::vector<uint8_t> before = Saved(m_doc);
    // With two solids and three components the valid indices are 0 to 1 and 0 to 2. The calls try
    // the first index past the end, one further out, and -1.
    EXPECT_FALSE(m_doc.RemoveSolid(2, nullptr));
    EXPECT_FALSE(m_doc.RemoveSolid(-1, nullptr));
    EXPECT_FALSE(m_doc.SetSolidLgK(2, 1, nullptr));
    EXPECT_FALSE(m_doc.SetSolidCoefficient(0, 3, 1, nullptr));
    EXPECT_FALSE(m_doc.SetSolidCoefficient(0, -1, 1, nullptr));
    EXPECT_FALSE(m_doc.SetSolidName(5, "X", nullptr));
    // Bad indices are refused silently; only the blank name below is reported to the user.
    // Checking here keeps the two kinds of refusal apart.
    EXPECT_TRUE(m_messages.m_entries.empty());
    EXPECT_FALSE(m_doc.SetSolidName(0, "  ", nullptr));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, platform::Utf8ToCp1251(res::TXT_SOLID_NAME_BLANK));
    EXPECT_EQ(Saved(m_doc), before);
    EXPECT_FALSE(m_doc.CanUndo());
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(DocSolidEdit, ALongNameIsCutAndTheUserTold) {
    const std::string strLong(150, 'x');
    // Cutting is not a refusal: the edit succeeds and keeps the first 99 of the 150 characters,
    // with one message.
    ASSERT_TRUE(m_doc.SetSolidName(0, strLong.c_str(), nullptr));
    EXPECT_EQ(std::string(Solids().GetName(0)), std::string(99, 'x'));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, platform::Utf8ToCp1251(res::TXT_SOLID_NAME_CUT));
}

TEST_F(DocSolidEdit, NoMoreSolidsThanADocumentHolds) {
    const double row[] = {1, 0, 0};
    // Fills the container directly up to the limit. The single message expected below must
    // therefore come from the refused AddSolid.
    while (Solids().m_nSolids < DOC_MAX_SOLIDS)
        Solids().Add("S", row, 3, 0);
    EXPECT_FALSE(m_doc.AddSolid(0, nullptr));
    EXPECT_EQ(Solids().m_nSolids, DOC_MAX_SOLIDS);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, platform::Utf8ToCp1251(res::TXT_SOLID_LIMIT));
    // Removing one solid makes room again, so the limit depends on the present count and a refusal
    // does not last.
    ASSERT_TRUE(m_doc.RemoveSolid(0, nullptr));
    EXPECT_TRUE(m_doc.AddSolid(0, nullptr));
}

// The edits that record the whole system must carry the solids both ways.
TEST_F(DocSolidEdit, ShapeEditsUndoneGiveTheSolidsBack) {
    struct {
        const char* pszWhat;
        std::function<bool(CDoc&)> fnEdit;
        // Expected coefficients, row by row; empty means that the matrix is not compared after the
        // edit, as for the change of basis.
        std::vector<double> aMatrixAfter;
    } cases[] = {
        {"component inserted first",
         [](CDoc& d) { return d.AddComponent(0, nullptr); },
         {0, 0, 1, 1, 0, -2, 2, 0}},
        {"component removed", [](CDoc& d) { return d.RemoveComponent(0, nullptr); }, {1, 1, 2, 0}},
        {"points added",
         [](CDoc& d) { return d.InsertPoints(2, 3, nullptr); },
         {0, 1, 1, -2, 2, 0}},
        {"points removed",
         [](CDoc& d) { return d.RemovePoints(0, 2, nullptr); },
         {0, 1, 1, -2, 2, 0}},
        {"basis changed", [](CDoc& d) { return d.ChangeBasis(0, 3, nullptr); }, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        SetUp();
        FillResults();
        const CSolidPhases solidsBefore = Solids();
        const std::vector<uint8_t> before = Saved(m_doc);
        ASSERT_TRUE(c.fnEdit(m_doc));
        ASSERT_EQ(Solids().m_nSolids, 2);
        if (!c.aMatrixAfter.empty()) {
            EXPECT_EQ(Solids().m_aMatrix, c.aMatrixAfter);
        }
        const std::vector<uint8_t> after = Saved(m_doc);
        ASSERT_TRUE(m_doc.Undo());
        EXPECT_EQ(Saved(m_doc), before);
        EXPECT_EQ(Solids().m_aMatrix, solidsBefore.m_aMatrix);
        EXPECT_EQ(Solids().m_aLnK, solidsBefore.m_aLnK);
        EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
        EXPECT_EQ(Solids().m_aAmount, solidsBefore.m_aAmount);
        EXPECT_EQ(Solids().m_aSI, solidsBefore.m_aSI);
        ASSERT_TRUE(m_doc.Redo());
        EXPECT_EQ(Saved(m_doc), after);
    }
}

// Random edits of the solids among the edits that record the whole system:
// every undo gives the saved bytes before its step, every redo those after.
TEST_F(DocSolidEdit, RandomEditsWithSolidsUndoneAndRedoneGiveEachStateBack) {
    // Gives 0 to n with both ends included, so passing a count can yield the index one past the
    // end and exercise a refusal. n must not be negative: -1 would make the divisor zero.
    auto pick = [](std::mt19937_64& rng, int n) { return static_cast<int>(rng() % (n + 1)); };
    auto value = [](std::mt19937_64& rng) {
        return std::uniform_real_distribution<double>(-20, 20)(rng);
    };
    using FnEdit = std::function<bool(CDoc&, std::mt19937_64&)>;
    // Each edit reads the counts when it is called, because earlier steps of the same run change
    // the numbers of solids, components, species and points.
    const FnEdit edits[] = {
        [&](CDoc& d, auto& r) {
            // Shifted down by one to cover each insert position: with two solids the result is -1,
            // 0 or 1.
            return d.AddSolid(pick(r, d.m_system.m_Solids.m_nSolids) - 1, nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.RemoveSolid(pick(r, d.m_system.m_Solids.m_nSolids), nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.SetSolidCoefficient(pick(r, d.m_system.m_Solids.m_nSolids),
                                         pick(r, d.m_system.m_nComponents), value(r), nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.SetSolidLgK(pick(r, d.m_system.m_Solids.m_nSolids), value(r), nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.SetSolidName(pick(r, d.m_system.m_Solids.m_nSolids), "S", nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.AddComponent(pick(r, d.m_system.m_nComponents), nullptr);
        },
        [&](CDoc& d, auto& r) {
            return d.RemoveComponent(pick(r, d.m_system.m_nComponents), nullptr);
        },
        [&](CDoc& d, auto& r) {
            // Both picks take the count less one, so these indices stay in range, unlike those of
            // the neighbouring edits.
            return d.ChangeBasis(pick(r, d.m_system.m_nComponents - 1),
                                 pick(r, d.m_system.m_nSpecies - 1), nullptr);
        },
        [&](CDoc& d, auto& r) { return d.InsertPoints(pick(r, d.m_system.m_nPoints), 1, nullptr); },
        [&](CDoc& d, auto& r) { return d.RemovePoints(pick(r, d.m_system.m_nPoints), 1, nullptr); },
        [&](CDoc& d, auto& r) {
            return d.SetSpeciesLgK(pick(r, d.m_system.m_nSpecies), value(r), nullptr);
        },
    };
    for (uint64_t nSeed = 1; nSeed <= 30; ++nSeed) {
        // The seed appears in a failure's output, so the failing run can be repeated on its own.
        SCOPED_TRACE(nSeed);
        std::mt19937_64 rng(nSeed);
        SetUp();
        m_doc.GetUndoStack().Clear();
        m_doc.SetModifiedFlag(MODIFIED_NONE);
        // states[0] is the start and states[k] the document after step k. Refused edits add no
        // entry, which keeps the list in line with the undo stack.
        std::vector<std::vector<uint8_t>> states{Saved(m_doc)};
        for (int i = 0; i < 40; ++i) {
            const size_t nEdit = rng() % std::size(edits);
            const size_t nCount = m_doc.GetUndoStack().GetCursor();
            const bool bChanged = edits[nEdit](m_doc, rng);
            if (!bChanged) {
                ASSERT_EQ(Saved(m_doc), states.back()) << "refused edit " << nEdit;
                ASSERT_EQ(m_doc.GetUndoStack().GetCursor(), nCount);
                continue;
            }
            ASSERT_EQ(m_doc.GetUndoStack().GetCursor(), nCount + 1) << "edit " << nEdit;
            states.push_back(Saved(m_doc));
        }
        // Undoing step k must give states[k - 1]. Stopping at k > 0 also keeps the unsigned
        // counter from wrapping. The stack has to hold all the steps of a run, up to 40.
        for (size_t k = states.size() - 1; k > 0; --k) {
            ASSERT_TRUE(m_doc.Undo()) << k;
            ASSERT_EQ(Saved(m_doc), states[k - 1]) << "undo of step " << k;
        }
        EXPECT_FALSE(m_doc.IsModified());
        for (size_t k = 1; k < states.size(); ++k) {
            ASSERT_TRUE(m_doc.Redo()) << k;
            ASSERT_EQ(Saved(m_doc), states[k]) << "redo of step " << k;
        }
    }
}

} // namespace
