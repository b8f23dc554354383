// Undo and redo of the document's edits: every edit taken back gives the
// document back bit for bit (its saved bytes), redone gives the state after
// it; the modified flag follows the file; the memory bound holds.
#include "DocTestUtil.h"
#include "SystemSnapshot.h"
#include "tests/AddressSpaceCap.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// The system and the graphics go into one byte string because bytes compare exactly: a NaN equals
// itself here, which it would not as a double, and -0 differs from 0.
std::vector<uint8_t> Saved(const CDoc& doc) {
    std::vector<uint8_t> bytes;
    StoreDocument(doc.m_system, doc.m_graphics, bytes);
    return bytes;
}

// About one call in four takes 64 raw random bits, so NaNs, infinities and denormals reach the
// edits too; the rest lie between -5 and 5.
double RandomValue(std::mt19937_64& rng) {
    // Mostly ordinary numbers, now and then any bit pattern (NaNs included).
    if (rng() % 4 == 0) {
        const uint64_t n = rng();
        double d;
        std::memcpy(&d, &n, sizeof d);
        return d;
    }
    return std::uniform_real_distribution<double>(-5, 5)(rng);
}

// One random edit of a random kind, with positions that are now and then out
// of range (a refused edit must leave no step).
using FnEdit = std::function<bool(CDoc&, std::mt19937_64&)>;

// pick(rng, n) gives 0 to n with n included. Passing a count therefore yields one position past
// the end now and then: with 3 species, pick draws 0 to 3 and 3 names none. Passing count - 1
// stays inside, but needs a count of at least 1, since n = -1 would divide by zero.
const std::vector<FnEdit>& Edits() {
    auto pick = [](std::mt19937_64& rng, int n) { return static_cast<int>(rng() % (n + 1)); };
    // Built once, on the first call. The closures capture pick by copy because the list outlives
    // that call's local variable.
    static const std::vector<FnEdit> edits = {
        [=](CDoc& d, auto& r) {
            return d.SetSpeciesLgK(pick(r, d.m_system.m_nSpecies), RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetCoefficient(pick(r, d.m_system.m_nSpecies),
                                    pick(r, d.m_system.m_nComponents), RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetSpeciesName(pick(r, d.m_system.m_nSpecies), "X", nullptr);
        },
        [=](CDoc& d, auto&) { return d.SetTitle("T", nullptr); },
        [=](CDoc& d, auto& r) {
            return d.AddComponent(pick(r, d.m_system.m_nComponents), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.RemoveComponent(pick(r, d.m_system.m_nComponents), nullptr);
        },
        [=](CDoc& d, auto& r) { return d.AddSpecies(pick(r, d.m_system.m_nSpecies), nullptr); },
        [=](CDoc& d, auto& r) { return d.RemoveSpecies(pick(r, d.m_system.m_nSpecies), nullptr); },
        [=](CDoc& d, auto& r) {
            return d.ChangeBasis(pick(r, d.m_system.m_nComponents - 1),
                                 pick(r, d.m_system.m_nSpecies - 1), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetPlanTotal(pick(r, d.m_system.m_nPoints), pick(r, d.m_system.m_nComponents),
                                  RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            // Inserts 1 to 3 points at once, at a position that may equal the point count.
            return d.InsertPoints(pick(r, d.m_system.m_nPoints), 1 + pick(r, 2), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.RemovePoints(pick(r, d.m_system.m_nPoints), 1 + pick(r, 2), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.FillPlanColumn(pick(r, d.m_system.m_nComponents), RandomValue(r),
                                    RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetVolume(pick(r, d.m_system.m_nPoints), RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetPX(pick(r, d.m_system.m_nPoints), RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.FillPointColumn(r() & 1, RandomValue(r), RandomValue(r), nullptr);
        },
        [=](CDoc& d, auto& r) {
            // Works on a copy: the document changes only through SetTitration, which gets switch,
            // volume and amounts together and so has a single step to record.
            CDoc::CTitration t = d.GetTitration();
            t.m_bOn = r() & 1;
            t.m_dInitialVolume = RandomValue(r);
            for (double& v : t.m_aTitrantAmount)
                v = RandomValue(r);
            return d.SetTitration(t, nullptr);
        },
        [=](CDoc& d, auto& r) {
            return d.SetBuffer(r() & 1, pick(r, d.m_system.m_nComponents), nullptr);
        },
        [=](CDoc& d, auto& r) {
            // Now and then past the last point: the plan grows.
            const int nRows = 1 + pick(r, 3), nCols = 1 + pick(r, 1);
            std::vector<double> a(static_cast<size_t>(nRows * nCols));
            for (double& v : a)
                v = RandomValue(r);
            // The start is inside the plan, but the block may reach beyond it. With 4 points, a
            // start at 3 and 4 rows, it covers rows 3 to 6, three of them new.
            return d.PastePlanBlock(pick(r, d.m_system.m_nPoints - 1),
                                    pick(r, d.m_system.m_nComponents - 1), nRows, nCols, a,
                                    nullptr);
        },
        [=](CDoc& d, auto& r) {
            const int nRows = 1 + pick(r, 3);
            std::vector<double> a(static_cast<size_t>(nRows));
            for (double& v : a)
                v = RandomValue(r);
            // The column limit is the count itself, so one draw in count + 1 names a column that
            // does not exist.
            return d.PastePointBlock(pick(r, d.m_system.m_nPoints - 1),
                                     pick(r, d.GetPointValueColumns()), nRows, 1, a, nullptr);
        },
        [=](CDoc& d, auto& r) {
            // What a plug-in does: values and a point count changed in place.
            return d.ChangeSystem(res::TXT_STEP_PLUGIN, [&] {
                CSystem& s = d.m_system;
                // These writes go straight into the arrays with no range check in between, so the
                // indices are reduced modulo the real sizes instead of coming from pick.
                s.m_pLnK[r() % s.m_nSpecies] = RandomValue(r);
                s.m_pPlan[r() % (s.m_nPoints * s.m_nComponents)] = RandomValue(r);
                // The last point is never removed here: with no points left, the modulo of the
                // plan index above would divide by zero on a later edit.
                if (s.m_nPoints > 1 && (r() & 1))
                    s.RemovePoint(0);
                d.SetModifiedFlag(MODIFIED_DATA);
                return true;
            });
        },
        [=](CDoc& d, auto& r) {
            return d.ChangeRunSettings(res::TXT_STEP_RUN_SETTINGS, [&] {
                CSystem& s = d.m_system;
                // XOR turns each flag to its opposite whatever it was, so this edit changes the
                // flags each time it runs.
                s.m_nFlags ^= SF_ACTIVITY | SF_PX_ACTIVITY;
                s.m_dIonicStrengthEps = RandomValue(r);
                s.m_pCharges[r() % s.m_nSpecies] = RandomValue(r);
                d.SetModifiedFlag(MODIFIED_DATA);
                return true;
            });
        },
        [=](CDoc& d, auto& r) {
            return d.ChangeGraphSettings(res::TXT_STEP_GRAPH, [&] {
                // Touches only the graphics, and so raises MODIFIED_GRAPHS instead of
                // MODIFIED_DATA. Undo has to bring this half of the saved bytes back as well.
                d.m_graphics.m_aColors[r() % GRAPH_COLORS] = static_cast<COLORREF>(r());
                d.m_graphics.m_Sum.m_aCoef[r() % GRAPH_SPECIES] = RandomValue(r);
                d.m_graphics.SetKind(r() % 3);
                d.SetModifiedFlag(MODIFIED_GRAPHS);
                return true;
            });
        },
    };
    return edits;
}

// Each test starts from a new document. The recorder collects the messages shown meanwhile, so
// that tests can count them and compare their text.
class UndoTest : public testing::Test {
protected:
    void SetUp() override { m_doc.OnNewDocument(); }
    CDoc m_doc;
    platform::CMessageRecorder m_messages; // basis changes remind of the graphs
};

// Random systems, random edits of every kind; with a tight bound now and then
// so that old steps are dropped. Each undo must give the saved bytes of the
// state before its step, each redo those after it.
TEST_F(UndoTest, RandomEditsUndoneGiveTheDocumentBackAndRedoneGiveTheEndState) {
    // The seeds are fixed, so a failing run can be repeated, and the trace names the seed. The
    // same document serves all rounds, hence the OnNewDocument at the start of each.
    for (uint64_t nSeed = 1; nSeed <= 60; ++nSeed) {
        SCOPED_TRACE(nSeed);
        std::mt19937_64 rng(nSeed);
        m_doc.OnNewDocument();
        const int nc = 1 + static_cast<int>(rng() % 3);
        // At least as many species as components: nc is 1 to 3 and ns is nc to nc + 3.
        const int ns = nc + static_cast<int>(rng() % 4);
        doctest::FillRandom(m_doc.m_system, rng, nc, ns, 1 + static_cast<int>(rng() % 4),
                            static_cast<uint32_t>(rng() % 16));
        m_doc.m_system.m_nBufferComponent = 0;
        if (nSeed % 3 == 0) {
            // Solids, whose rows every component edit and basis change rewrites.
            for (int i = 0; i < 1 + static_cast<int>(nSeed % 2); ++i) {
                // One coefficient for each component, from -2 to 2. Of the seeds divisible by 3,
                // the odd ones get two solids and the even ones get one.
                std::vector<double> aRow(static_cast<size_t>(nc));
                for (double& d : aRow)
                    d = static_cast<double>(static_cast<int>(rng() % 5) - 2);
                m_doc.m_system.m_Solids.Add(i == 0 ? "S1" : "S2", aRow.data(), nc,
                                            RandomValue(rng));
            }
        }
        doctest::FillRandom(m_doc.m_graphics, rng);
        // Declares the random filling to be the unmodified state; the IsModified checks below are
        // measured against it.
        m_doc.SetModifiedFlag(MODIFIED_NONE);
        const bool bTight = nSeed % 4 == 0;
        // Set in each round, for the wide bound too, so that the 40000 bytes of every fourth seed
        // do not stay in force for the seeds after it.
        m_doc.GetUndoStack().SetLimit(bTight ? 40000 : CUndoStack::DEFAULT_LIMIT);

        // states[0] is the document before any edit and states[k] the one after the k-th edit that
        // took effect. Refused edits add nothing, so indices and steps stay aligned.
        std::vector<std::vector<uint8_t>> states{Saved(m_doc)};
        for (int i = 0; i < 40; ++i) {
            const size_t nEdit = rng() % Edits().size();
            // Cursor and count are both noted because either alone can miss a step: after an undo
            // a new edit may leave the count as it was, and under a tight bound a dropped step can
            // offset a new one.
            const size_t nCursor = m_doc.GetUndoStack().GetCursor();
            const size_t nCount = m_doc.GetUndoStack().GetCount();
            const bool bChanged = Edits()[nEdit](m_doc, rng);
            const bool bStep = m_doc.GetUndoStack().GetCursor() != nCursor ||
                               m_doc.GetUndoStack().GetCount() != nCount;
            // A refused edit must return false, leave the stack alone and leave the saved bytes as
            // they were.
            if (!bChanged && !bStep) {
                ASSERT_EQ(Saved(m_doc), states.back()) << "refused edit " << nEdit;
                continue;
            }
            // Only under the tight bound may a successful edit show no movement of the stack,
            // since a step can be dropped as another arrives, or be too large to keep.
            ASSERT_TRUE(bStep || bTight) << "edit " << nEdit << " left no step";
            states.push_back(Saved(m_doc));
            EXPECT_LE(m_doc.GetUndoStack().GetSize(), m_doc.GetUndoStack().GetLimit());
        }
        // The cursor counts the steps that can be undone. With 31 states and 12 steps kept, nFirst
        // is 30 - 12 = 18, so undo can go back to states[18] and no further.
        const size_t nKept = m_doc.GetUndoStack().GetCursor();
        ASSERT_LE(nKept, states.size() - 1);
        const size_t nFirst = states.size() - 1 - nKept; // older steps were dropped
        EXPECT_EQ(m_doc.IsModified(), states.size() > 1);

        // In that example k runs from 30 down to 19, and the last undo gives states[18]. One more
        // Undo must then be refused.
        for (size_t k = states.size() - 1; k > nFirst; --k) {
            ASSERT_TRUE(m_doc.Undo()) << k;
            ASSERT_EQ(Saved(m_doc), states[k - 1]) << "undo of step " << k;
        }
        EXPECT_FALSE(m_doc.Undo());
        // Back at the saved state only when no step was dropped.
        EXPECT_EQ(m_doc.IsModified(), nFirst != 0);
        // Walks the same steps forward, from states[nFirst + 1] to the last one, which shows that
        // undoing did not damage what redo needs.
        for (size_t k = nFirst + 1; k < states.size(); ++k) {
            ASSERT_TRUE(m_doc.Redo()) << k;
            ASSERT_EQ(Saved(m_doc), states[k]) << "redo of step " << k;
        }
        EXPECT_FALSE(m_doc.Redo());
        EXPECT_EQ(m_doc.IsModified(), states.size() > 1);
    }
}

TEST_F(UndoTest, StepsAreNamedAndANewEditDropsWhatCouldBeRedone) {
    tavo_test::BuildDiacid3(m_doc.m_system);
    m_doc.SetModifiedFlag(MODIFIED_NONE);
    EXPECT_EQ(m_doc.GetUndoName(), nullptr);
    ASSERT_TRUE(m_doc.PastePlanBlock(0, 0, 1, 2, {1, 2}, nullptr));
    ASSERT_TRUE(m_doc.FillPlanColumn(1, 0, 1, nullptr));
    EXPECT_STREQ(m_doc.GetUndoName(), res::TXT_STEP_FILL);
    // Moves the fill from the undo side to the redo side, so the paste becomes the next step to
    // undo.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_STREQ(m_doc.GetUndoName(), res::TXT_STEP_PASTE);
    EXPECT_STREQ(m_doc.GetRedoName(), res::TXT_STEP_FILL);
    // An edit made while a step waits for redo: the fill was recorded on top of a state that no
    // longer follows, so it must go.
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 5, nullptr));
    EXPECT_FALSE(m_doc.CanRedo());
    EXPECT_STREQ(m_doc.GetUndoName(), res::TXT_STEP_PLAN_TOTAL);
}

TEST_F(UndoTest, TheModifiedFlagFollowsTheFile) {
    tavo_test::BuildDiacid3(m_doc.m_system);
    m_doc.SetModifiedFlag(MODIFIED_NONE);
    const std::string strPath = testing::TempDir() + "undo-modified.tavo";
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 1, nullptr));
    ASSERT_TRUE(m_doc.OnSaveDocument(strPath)); // Save keeps the steps
    // Puts a second step beyond the save. From here the flag has to follow the position among the
    // steps: clean at the save, modified on either side of it, even when undo leads to an older
    // state.
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 2, nullptr));
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_FALSE(m_doc.IsModified()); // the saved state again
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_TRUE(m_doc.IsModified());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_FALSE(m_doc.IsModified());

    // Open and New start without steps.
    ASSERT_TRUE(m_doc.OnOpenDocument(strPath));
    EXPECT_FALSE(m_doc.CanUndo() || m_doc.CanRedo());
    // Gives New a step to clear; without it the check after OnNewDocument would pass on an empty
    // stack.
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 3, nullptr));
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_FALSE(m_doc.CanUndo() || m_doc.CanRedo());
    std::remove(strPath.c_str());
}

TEST_F(UndoTest, UndoIsRefusedWhileACalculationRuns) {
    tavo_test::BuildDiacid3(m_doc.m_system);
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 1, nullptr));
    const std::vector<uint8_t> before = Saved(m_doc);
    m_doc.m_system.m_hDoneEvent->Reset(); // what a running worker does
    EXPECT_FALSE(m_doc.Undo());
    EXPECT_FALSE(m_doc.Redo());
    m_doc.m_system.m_hDoneEvent->Set();
    // One message for each refused call. Redo reports as well although there is nothing to redo,
    // so the running calculation is noticed before the empty list.
    ASSERT_EQ(m_messages.m_entries.size(), 2u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(144));
    EXPECT_EQ(Saved(m_doc), before);
    // The refused Undo must not use up its step.
    EXPECT_TRUE(m_doc.CanUndo());
}

// The largest grids: 10 000 points of 960 species. A fill is one column; the
// structural steps, whole systems, are dropped oldest first to keep the bound.
TEST_F(UndoTest, TheBoundHoldsForTheLargestDocument) {
    CSystem& s = m_doc.m_system;
    s.Resize(96, 960, 10000);
    m_doc.m_graphics.AllocSeries();
    m_doc.SetModifiedFlag(MODIFIED_NONE);
    CUndoStack& undo = m_doc.GetUndoStack();
    ASSERT_TRUE(m_doc.FillPlanColumn(5, 0.001, 0.001, nullptr));
    ASSERT_EQ(undo.GetCount(), 1u);
    // A column of 10000 doubles is 80000 bytes, and 4096 more are allowed for the rest of the
    // record. A copy of the whole plan, 96 columns, would take 7.68 MB and fail here.
    EXPECT_LT(undo.GetSize(), 10000 * sizeof(double) + 4096);
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(m_doc.InsertPoints(i, 1, nullptr));
        EXPECT_LE(undo.GetSize(), CUndoStack::DEFAULT_LIMIT);
    }
    // The fill and 12 insertions make 13 steps, so a smaller count proves that some were dropped;
    // no message may come of that.
    EXPECT_LT(undo.GetCount(), 13u); // the oldest went
    EXPECT_TRUE(m_messages.m_entries.empty());
    // A step larger than the whole bound cannot be kept: every step goes and
    // the user is told; the edit itself stands.
    undo.SetLimit(1 << 20);
    // Lowering the limit takes effect at once, without waiting for the next edit.
    EXPECT_EQ(undo.GetCount(), 0u);
    // This column fits into 1 MiB and leaves a step. The removal after it does not fit, and takes
    // this step away too.
    ASSERT_TRUE(m_doc.FillPlanColumn(5, 1, 0, nullptr));
    ASSERT_TRUE(m_doc.RemovePoints(0, 1, nullptr));
    // 10000 points, 12 inserted and 1 removed.
    EXPECT_EQ(s.m_nPoints, 10011);
    EXPECT_FALSE(m_doc.CanUndo());
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, platform::Utf8ToCp1251(res::TXT_UNDO_LOST));
    EXPECT_TRUE(m_doc.IsModified());
}

// A record that cannot get its memory costs the steps, never the edit.
TEST(UndoMemoryDeathTest, ARecordWithoutMemoryDropsTheStepsAndTheEditStands) {
    if (tavotest::kSanitized)
        GTEST_SKIP() << "the sanitizer's own reservations defeat the cap";
    // Runs in the child process of EXPECT_EXIT, so the cap on the address space ends with the
    // child and cannot starve the other tests.
    auto fill = [] {
        // 200 000 points: the fill's record, a column, takes 1.6 MB.
        CDoc doc;
        doc.OnNewDocument();
        doc.m_system.Resize(4, 4, 200000);
        doc.SetModifiedFlag(MODIFIED_NONE);
        platform::CMessageRecorder rec;
        // Room for the entries and the expected text are prepared before the cap, so that the
        // check itself needs as little memory as possible afterwards.
        rec.m_entries.reserve(4);
        const std::string strExpected = platform::Utf8ToCp1251(res::TXT_UNDO_LOST);
        // The first edit leaves a step whose loss can be seen later. The cap of 524288 bytes is
        // less than a third of the fill's record. Exit code 2 tells a failed preparation from a
        // failed check, which gives 1.
        if (!doc.SetPlanTotal(0, 0, 1, nullptr) || !tavotest::CapAddressSpace(512 << 10))
            std::_Exit(2);
        const bool bDone = doc.FillPlanColumn(2, 1, 1, nullptr);
        const bool bTold = rec.m_entries.size() == 1 && rec.m_entries[0].strText == strExpected;
        // The plan holds 4 values a point, so column 2 of the last point is at 4 * 199999 + 2.
        // Filled from 1 in steps of 1, it ends at 200000. Element 0 still holds the 1 set before
        // the cap.
        const bool bFilled = doc.m_system.m_pPlan[2] == 1 &&
                             doc.m_system.m_pPlan[4 * 199999 + 2] == 200000 &&
                             doc.m_system.m_pPlan[0] == 1;
        const bool bSteps = !doc.CanUndo() && !doc.CanRedo() && doc.IsModified();
        // _Exit runs no destructors or exit handlers, so the code reports the four checks and
        // nothing that happens while tearing down under the cap.
        std::_Exit(bDone && bTold && bFilled && bSteps ? 0 : 1);
    };
    EXPECT_EXIT(fill(), testing::ExitedWithCode(0), "");
}

} // namespace
