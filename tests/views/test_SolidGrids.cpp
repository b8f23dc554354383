// The solid phases in the grids: the solids' own grid (what it shows, what a
// commit stores, its commands) and their amounts and saturation indices in
// the concentration grid.
#include "GridTestUtil.h"

#include "model/DocFile.h"
#include "platform/CodePage.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "views/ConcGridModel.h"
#include "views/SolidGridModel.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using gridtest::GridTest;
using gridtest::Sel;

namespace {

// Drives the grid models without any widget: a test builds a small system in m_doc, refreshes a
// model over it, then reads cell texts or commits, pastes and runs commands, and checks what the
// document now stores. Refusals and questions land in m_messages, whose m_nReply answers them.
// Grid positions count the header as row 0 and the number column as column 0, so solid s is in row
// s + 1. CommitCell and GetEditRefusal instead take the solid and the column counted from 0 past
// both, so grid column 5 is their column 4.
std::vector<std::string> Row(const CGridModel& m, int nRow) {
    std::vector<std::string> cells;
    for (int c = 0; c < m.GetCols(); ++c)
        cells.push_back(m.GetText(nRow, c));
    return cells;
}

bool Enabled(const CGridModel& m, unsigned nCommand, const CGridSel& sel) {
    CCommandState state;
    EXPECT_TRUE(m.GetCommandState(nCommand, sel, state)) << nCommand;
    return state.m_bEnabled;
}

// Two solids of the diacid system: Ca B(s) and Ca H B+... any rows do; the
// values are what the grids must show.
void AddTwoSolids(CSystem& sys) {
    const double a[] = {0, 1};
    const double b[] = {2, 1};
    // The system keeps natural logarithms, so lgK 8.5 goes in as 8.5 ln 10 and the grid has to
    // divide it back.
    sys.m_Solids.Add("MB", a, 2, 8.5 * TAVO_LN10);
    // An exact 0 is here for the sign check: negating 0.0 gives -0.0, which would print as "-0".
    sys.m_Solids.Add("H_2B(s)", b, 2, 0.0);
}

TEST_F(GridTest, SolidGridOfASystemWithoutSolidsCanTakeTheFirst) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CSolidGridModel m(m_doc);
    m.Refresh();
    ASSERT_EQ(m.GetRows(), 1);
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"", "lgK = -lg ПР", "lg ПР", "H^+", "B^{2-}",
                                                   "Твердая фаза"}));
    EXPECT_TRUE(Enabled(m, res::ID_ADD_SOLID, Sel(1, 1)));
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_SOLID, Sel(1, 1)));
    EXPECT_EQ(m.GetEditRefusal(0, 0), 138u);
    ASSERT_TRUE(m.RunCommand(res::ID_ADD_SOLID, Sel(1, 1)));
    m.Refresh();
    ASSERT_EQ(m.GetRows(), 2);
    EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"1", "0", "0", "0", "0", "Новая твердая фаза"}));
}

TEST_F(GridTest, SolidGridShowsTheConstantBothWaysAndTheRows) {
    gridtest::BuildDiacid3(m_doc.m_system);
    AddTwoSolids(m_doc.m_system);
    CSolidGridModel m(m_doc);
    m.Refresh();
    ASSERT_EQ(m.GetRows(), 3);
    EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"1", "8.5", "-8.5", "0", "1", "MB"}));
    // lgK 0 reads 0 both ways, never "-0".
    EXPECT_EQ(Row(m, 2), (std::vector<std::string>{"2", "0", "0", "2", "1", "H_2B(s)"}));
    EXPECT_EQ(m.GetNameColumn(), 4);
}

TEST_F(GridTest, SolidGridCommitsStoreThroughTheDocument) {
    gridtest::BuildDiacid3(m_doc.m_system);
    AddTwoSolids(m_doc.m_system);
    CSolidGridModel m(m_doc);
    m.SetView(&m_view);
    m.Refresh();
    const CSolidPhases& sol = m_doc.m_system.m_Solids;
    // The cases run in order on one document, so the second lg ПР case replaces the -4.5 of the
    // first. The lambdas read sol by reference after the commit, not values taken when the table
    // is built.
    struct {
        int s, d;
        const char* pszText;
        std::function<bool()> fnStored;
    } cases[] = {
        {0, CSolidGridModel::COL_LGK, "9.25", [&] { return sol.m_aLnK[0] == 9.25 * TAVO_LN10; }},
        // A solubility product is kept as the formation constant's negative.
        {1, CSolidGridModel::COL_LGKSP, "-4.5", [&] { return sol.m_aLnK[1] == 4.5 * TAVO_LN10; }},
        {1, CSolidGridModel::COL_LGKSP, "3e0", [&] { return sol.m_aLnK[1] == -3 * TAVO_LN10; }},
        {1, CSolidGridModel::COL_FIRST_COMPONENT, "-1",
         [&] { return sol.m_aMatrix[2] == -1 && sol.m_aMatrix[3] == 1; }},
        {0, CSolidGridModel::COL_FIRST_COMPONENT + 1, "2", [&] { return sol.m_aMatrix[1] == 2; }},
        {0, 4, "Ca_3(PO_4)_2", [&] { return std::string(sol.GetName(0)) == "Ca_3(PO_4)_2"; }},
        {1, 4, "Гидроксид",
         [&] { return std::string(sol.GetName(1)) == platform::Utf8ToCp1251("Гидроксид"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(m.GetEditRefusal(c.s, c.d), 0u);
        ASSERT_TRUE(m.CommitCell(c.s, c.d, c.pszText));
        EXPECT_TRUE(c.fnStored());
        EXPECT_TRUE(m_doc.IsModified());
    }
    // The last constant given to the second solid was lg ПР = 3, typed as 3e0, so row 2 must show
    // -3 and 3 although a single ln K is stored.
    EXPECT_EQ(m.GetText(2, 1), "-3");
    EXPECT_EQ(m.GetText(2, 2), "3");

    // Not a number, a name the code page cannot hold, a blank name: refused.
    const std::vector<uint8_t> before = [&] {
        std::vector<uint8_t> bytes;
        StoreDocument(m_doc.m_system, m_doc.m_graphics, bytes);
        return bytes;
    }();
    m_messages.m_entries.clear();
    EXPECT_FALSE(m.CommitCell(0, CSolidGridModel::COL_LGK, "abc"));
    EXPECT_FALSE(m.CommitCell(0, 4, "Cu²⁺ 銅"));
    EXPECT_FALSE(m.CommitCell(0, 4, ""));
    EXPECT_FALSE(m.CommitCell(2, 0, "1")); // no such solid
    EXPECT_EQ(m_messages.m_entries.size(), 3u);
    std::vector<uint8_t> after;
    StoreDocument(m_doc.m_system, m_doc.m_graphics, after);
    EXPECT_EQ(after, before);
}

TEST_F(GridTest, SolidCommandsFollowTheCurrentRowAndAskBeforeRemoving) {
    gridtest::BuildDiacid3(m_doc.m_system);
    AddTwoSolids(m_doc.m_system);
    CSolidGridModel m(m_doc);
    m.Refresh();
    // Two solids fill rows 1 and 2; row 3 is past the last one, so there is nothing to remove.
    EXPECT_TRUE(Enabled(m, res::ID_REMOVE_SOLID, Sel(2, 3)));
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_SOLID, Sel(3, 3)));

    // Added after the current row.
    ASSERT_TRUE(m.RunCommand(res::ID_ADD_SOLID, Sel(1, 2)));
    ASSERT_EQ(m_doc.m_system.m_Solids.m_nSolids, 3);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_doc.m_system.m_Solids.GetName(1)), "Новая твердая фаза");
    EXPECT_STREQ(m_doc.m_system.m_Solids.GetName(2), "H_2B(s)");
    m.Refresh();

    // The recorder hands m_nReply back as the user's answer, so it has to be set before the
    // command asks.
    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_FALSE(m.RunCommand(res::ID_REMOVE_SOLID, Sel(3, 1)));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_messages.m_entries[0].strText),
              "Вы уверены, что хотите удалить твердую фазу №3 \"H_2B(s)\"?");
    EXPECT_EQ(m_doc.m_system.m_Solids.m_nSolids, 3);
    m_messages.m_nReply = platform::MSG_IDYES;
    ASSERT_TRUE(m.RunCommand(res::ID_REMOVE_SOLID, Sel(3, 1)));
    EXPECT_EQ(m_doc.m_system.m_Solids.m_nSolids, 2);
    EXPECT_STREQ(m_doc.m_system.m_Solids.GetName(0), "MB");

    PretendRunning();
    EXPECT_FALSE(Enabled(m, res::ID_ADD_SOLID, Sel(1, 1)));
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_SOLID, Sel(1, 1)));
    EXPECT_EQ(m.GetEditRefusal(0, 0), 144u);
    StopPretending();
}

TEST_F(GridTest, ABlockOfConstantsAndCoefficientsIsPastedAsOneStep) {
    gridtest::BuildDiacid3(m_doc.m_system);
    AddTwoSolids(m_doc.m_system);
    CSolidGridModel m(m_doc);
    m.Refresh();
    m_doc.SetModifiedFlag(MODIFIED_NONE);
    auto saved = [&] {
        std::vector<uint8_t> bytes;
        StoreDocument(m_doc.m_system, m_doc.m_graphics, bytes);
        return bytes;
    };
    const std::vector<uint8_t> before = saved();
    const CSolidPhases& sol = m_doc.m_system.m_Solids;
    EXPECT_TRUE(Enabled(m, res::ID_PASTE_BLOCK, Sel(1, 2)));
    EXPECT_FALSE(Enabled(m, res::ID_PASTE_BLOCK, Sel(1, 5))); // the names
    EXPECT_FALSE(Enabled(m, res::ID_PASTE_BLOCK, Sel(3, 1)));

    // lg Ksp and both coefficients of each solid, as a spreadsheet copies them.
    ASSERT_TRUE(m.PasteBlock(Sel(1, 2), "8,3\t1\t1\r\n-12.5\t2\t0\r\n"));
    EXPECT_DOUBLE_EQ(sol.m_aLnK[0], -8.3 * TAVO_LN10);
    EXPECT_DOUBLE_EQ(sol.m_aLnK[1], 12.5 * TAVO_LN10);
    EXPECT_EQ(sol.m_aMatrix, (std::vector<double>{1, 1, 2, 0}));
    EXPECT_STREQ(m_doc.GetUndoName(), res::TXT_STEP_PASTE);
    EXPECT_TRUE(m_messages.m_entries.empty());
    // One undo brings back all six cells, and nothing is left to undo after it: the setup wrote to
    // the system directly, without steps.
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(m_doc.CanUndo());

    // Refused, with a message each and nothing changed: more rows than
    // solids, numbers into the names, a cell that is not a number.
    EXPECT_FALSE(m.PasteBlock(Sel(2, 1), "1\n2"));
    EXPECT_FALSE(m.PasteBlock(Sel(1, 4), "1\t2"));
    // The first cell is a good number, yet it must not be stored when its neighbour fails.
    EXPECT_FALSE(m.PasteBlock(Sel(1, 1), "1\tx"));
    ASSERT_EQ(m_messages.m_entries.size(), 3u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_messages.m_entries[0].strText),
              "Блок не вставлен: в нем строк 2, а от текущей строки до конца списка твердых фаз "
              "их 1. Сначала добавьте твердые фазы.");
    EXPECT_EQ(m_messages.m_entries[1].strText, platform::Utf8ToCp1251(res::TXT_SOLID_PASTE_NAMES));
    EXPECT_EQ(saved(), before);
    EXPECT_FALSE(m_doc.CanUndo());
    // The document checks the block too, without the grid: first two rows from solid 1 of two,
    // then two columns from column 3, of which the second would be the name column.
    EXPECT_FALSE(m_doc.PasteSolidBlock(1, 0, 2, 1, {1, 2}, nullptr));
    EXPECT_FALSE(m_doc.PasteSolidBlock(0, 3, 1, 2, {1, 2}, nullptr));
}

// ---- The solids in the concentration grid ----

class SolidConcGrid : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        gridtest::BuildDiacid3(m_doc.m_system);
        AddTwoSolids(m_doc.m_system);
        tavo_test::FakeResults(m_doc.m_system);
        CSolidPhases& sol = m_doc.m_system.m_Solids;
        sol.ClearResults(3);
        // Point-major: point p, solid s at p*2+s.
        sol.m_aAmount = {0.0025, 0, 0.001, 0, 0, 1.0 / 3};
        sol.m_aSI = {0, -1.5, 0, -0.25, -2, 0};
        // Consistent with the amounts and indices: where a solid is present its index is 0 and its
        // amount above 0, otherwise the amount is 0 and the index negative.
        sol.m_aPresent = {1, 0, 1, 0, 0, 1};
    }
};

TEST_F(SolidConcGrid, EachSolidHasItsAmountAndIndexAfterTheSpecies) {
    CConcGridModel m(m_doc);
    m.Refresh();
    // The number column and five species, then an amount and an index for each of the two solids.
    ASSERT_EQ(m.GetCols(), 6 + 4);
    auto tail = [&](int nRow) {
        const std::vector<std::string> cells = Row(m, nRow);
        return std::vector<std::string>(cells.begin() + 5, cells.end());
    };
    EXPECT_EQ(tail(0),
              (std::vector<std::string>{"H_2B", "n MB", "SI MB", "n H_2B(s)", "SI H_2B(s)"}));
    // Row 1 is point 0: its amounts 0.0025 and 0 and its indices 0 and -1.5 are interleaved by
    // solid.
    EXPECT_EQ(tail(1), (std::vector<std::string>{"0.005", "0.0025", "0", "0", "-1.5"}));
    EXPECT_EQ(tail(3), (std::vector<std::string>{"0.015", "0", "-2", "0.333333", "0"}));
    // Copied at full precision, under their headers.
    EXPECT_EQ(m.CopyBlock(Sel(3, 7, 3, 9)),
              "SI MB\tn H_2B(s)\tSI H_2B(s)\n-2\t0.3333333333333333\t0");
}

TEST_F(SolidConcGrid, ResultsNotValidOrNotOfThisPlanReadAsZeros) {
    CConcGridModel m(m_doc);
    m.Refresh();
    PretendRunning();
    EXPECT_EQ(m.GetText(1, 6), "");
    StopPretending();
    ASSERT_TRUE(m_doc.SetSolidLgK(0, 7, nullptr));
    // Changing a constant makes the results invalid, and the cell reads 0 although the stored
    // amounts remain, as setting the flag by hand shows next.
    EXPECT_EQ(m.GetText(1, 6), "0");
    EXPECT_EQ(m.CopyBlock(Sel(3, 8, 3, 8)), "n H_2B(s)\n0");
    m_doc.m_system.m_bResultsValid = true; // as a new run leaves them
    EXPECT_EQ(m.GetText(1, 6), "0.0025");

    // Points inserted by hand leave the solids' results unsized for the plan.
    m_doc.m_system.InsertPoint(0);
    m.Refresh();
    for (int r = 1; r < m.GetRows(); ++r)
        for (int c = 6; c < m.GetCols(); ++c)
            EXPECT_EQ(m.GetText(r, c), "0") << r << "," << c;
}

TEST_F(SolidConcGrid, AddingOrRenamingASolidReachesTheConcentrationView) {
    CConcGridModel m(m_doc);
    EXPECT_NE(m.GetUpdateMask() & HINT_SOLIDS, 0u);
    CSolidGridModel s(m_doc);
    EXPECT_NE(s.GetUpdateMask() & HINT_SOLIDS, 0u);
    EXPECT_NE(s.GetUpdateMask() & HINT_COMPONENTS, 0u);
    EXPECT_NE(s.GetUpdateMask() & HINT_COMPONENT_NAME, 0u);
    ASSERT_TRUE(m_doc.SetSolidName(1, "X", nullptr));
    m.Refresh();
    EXPECT_EQ(m.GetText(0, 8), "n X");
    ASSERT_TRUE(m_doc.AddSolid(1, nullptr));
    m.Refresh();
    EXPECT_EQ(m.GetCols(), 6 + 6);
}

} // namespace
