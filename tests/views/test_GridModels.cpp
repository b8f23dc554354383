// The grid models: what each grid shows, which cells it refuses, what a
// commit stores and when each command is available.
#include "GridTestUtil.h"

#include "platform/CodePage.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "views/ComponentGridModel.h"
#include "views/ConcGridModel.h"
#include "views/PlanGridModel.h"
#include "views/VolumesGridModel.h"

#include <string>
#include <vector>

using gridtest::GridTest;
using gridtest::Sel;

namespace {

// Takes the whole row, number column included. GetCols() is read from the model as it stands, so a
// test that switches modes has to call Refresh() first to get the new set of columns.
std::vector<std::string> Row(const CGridModel& m, int nRow) {
    std::vector<std::string> cells;
    for (int c = 0; c < m.GetCols(); ++c)
        cells.push_back(m.GetText(nRow, c));
    return cells;
}

// GetCommandState returns false for a command the grid does not handle, which is something else
// than a disabled one. The expectation keeps the two apart: a false from here means disabled only
// if it has passed.
bool Enabled(const CGridModel& m, unsigned nCommand, const CGridSel& sel) {
    CCommandState state;
    EXPECT_TRUE(m.GetCommandState(nCommand, sel, state)) << nCommand;
    return state.m_bEnabled;
}

// ---- Component matrix ----

TEST_F(GridTest, ComponentGridOfTheNewSystem) {
    CComponentGridModel m(m_doc);
    m.Refresh();
    // Row 0 is the header, so two species make three rows. The four columns are the number, lgK,
    // one coefficient per component and the name.
    ASSERT_EQ(m.GetRows(), 3);
    ASSERT_EQ(m.GetCols(), 4);
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"", "lgK", "H^+", "Частицы"}));
    EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"1", "0", "1", "H^+"}));
    EXPECT_EQ(Row(m, 2), (std::vector<std::string>{"2", "-14.0025", "-1", "OH^-"}));
    // lgK keeps "%g" whatever format the view shows its coefficients in.
    m.SetFormat("%.2f");
    // The format reaches the coefficient, -1 becoming -1.00, but neither lgK nor the row number.
    EXPECT_EQ(Row(m, 2), (std::vector<std::string>{"2", "-14.0025", "-1.00", "OH^-"}));
    EXPECT_EQ(m.GetText(3, 0), ""); // beyond the grid
    EXPECT_EQ(m.GetText(0, 4), "");
}

// GetEditRefusal and CommitCell take data indices from zero, while GetText and Sel count the
// header row and the number column: (j, d) here is cell (j + 1, d + 1) there. With two components
// d = 0 is lgK, 1 and 2 are coefficients and 3 is the name. The refusal is the number of a
// message, 0 meaning that the cell may be edited.
TEST_F(GridTest, ComponentGridRefusals) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.Refresh();
    struct Case {
        int j, d;
        unsigned nRefusal;
    } cases[] = {
        {0, 0, 141}, {1, 2, 141}, {0, 3, 0}, // a component's name may change, nothing else
        {2, 0, 0},   {2, 1, 0},   {4, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m.GetEditRefusal(c.j, c.d), c.nRefusal) << c.j << "," << c.d;
    // A running calculation outranks the other answers: cells refused with 141 and cells open to
    // editing both give 144 now.
    PretendRunning();
    for (const Case& c : cases)
        EXPECT_EQ(m.GetEditRefusal(c.j, c.d), 144u);
}

// Commits go straight into the arrays of the system, and the texts are read back from there
// without another Refresh().
TEST_F(GridTest, ComponentGridCommits) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.SetView(&m_view);
    m.Refresh();
    CSystem& sys = m_doc.m_system;

    ASSERT_TRUE(m.CommitCell(3, 0, "4"));
    // The grid shows decimal logarithms and the system stores natural ones. The comparison is
    // exact, so it also fixes the factor: 4 * 2.302585092994 = 9.210340371976, whereas ln 10 to
    // full double precision would end in ...976184 and fail.
    EXPECT_EQ(sys.m_pLnK[3], 9.210340371976);
    EXPECT_EQ(m.GetText(4, 1), "4");
    ASSERT_TRUE(m.CommitCell(2, 2, "")); // empty is 0
    // The matrix is stored by rows, species * components + component, so [2 * 2 + 1] is the B^{2-}
    // coefficient of OH^-.
    EXPECT_EQ(sys.m_pMatrix[2 * 2 + 1], 0);
    ASSERT_TRUE(m.CommitCell(2, 1, "-2.5e0"));
    EXPECT_EQ(sys.m_pMatrix[2 * 2 + 0], -2.5);

    // Each text starts like a number or is one to strtod, which takes "inf" and "0x10" whole and
    // stops early in the other two. The grid wants the entire text to be a plain finite decimal
    // number.
    for (const char* psz : {"1.5,0", "2.5x", "inf", "0x10"}) {
        m_messages.m_entries.clear();
        EXPECT_FALSE(m.CommitCell(2, 1, psz)) << psz;
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(142));
    }
    EXPECT_EQ(sys.m_pMatrix[2 * 2 + 0], -2.5);
    EXPECT_FALSE(m.CommitCell(0, 1, "3")); // a component row, silently
    EXPECT_EQ(sys.m_pMatrix[0], 1);

    // Emptied here so that the last check of the test proves that renaming a component reports
    // nothing.
    m_messages.m_entries.clear();
    ASSERT_TRUE(m.CommitCell(0, 3, "Гидроксоний"));
    // Names are kept in code page 1251 while the grid takes and returns UTF-8, hence the
    // conversion here and none in the next check.
    EXPECT_EQ(std::string(sys.GetName(0)), platform::Utf8ToCp1251("Гидроксоний"));
    EXPECT_EQ(m.GetText(0, 2), "Гидроксоний"); // the header follows at once
    EXPECT_TRUE(m_messages.m_entries.empty());
}

// The subscript two has no place in code page 1251. Such a name is refused with a message rather
// than stored with a substitute character, and the document stays unmodified.
TEST_F(GridTest, ComponentGridRefusesNamesOutsideTheCodePage) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.Refresh();
    EXPECT_FALSE(m.CommitCell(4, 3, "H₂B"));
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(std::string(m_doc.m_system.GetName(4)), "H_2B");
    EXPECT_FALSE(m_doc.IsModified());
}

// The cases use grid coordinates: rows 1 and 2 are the components, 3 to 5 the other species,
// columns 2 and 3 the coefficients. Removing a component needs a coefficient column, removing a
// species needs a row below the components, and a change of basis needs both, since it pairs a
// species with a component.
TEST_F(GridTest, ComponentCommandStates) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.Refresh();
    struct Case {
        int nRow, nCol;
        bool bRemoveComponent, bRemoveSpecies, bBasis;
    } cases[] = {
        {1, 1, false, false, false}, // component row, lgK column
        {1, 2, true, false, false},  // identity block
        {4, 3, true, true, true},    // HB^- under B^{2-}
        {5, 4, false, true, false},  // name column
        {3, 1, false, true, false},  // lgK of a species
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nRow << "," << c.nCol);
        EXPECT_TRUE(Enabled(m, res::ID_ADD_COMPONENT, Sel(c.nRow, c.nCol)));
        EXPECT_TRUE(Enabled(m, res::ID_ADD_SPECIES, Sel(c.nRow, c.nCol)));
        EXPECT_EQ(Enabled(m, res::ID_REMOVE_COMPONENT, Sel(c.nRow, c.nCol)), c.bRemoveComponent);
        EXPECT_EQ(Enabled(m, res::ID_REMOVE_SPECIES, Sel(c.nRow, c.nCol)), c.bRemoveSpecies);
        EXPECT_EQ(Enabled(m, res::ID_CHANGE_BASIS, Sel(c.nRow, c.nCol)), c.bBasis);
    }
    m_doc.m_system.m_nFlags = SF_BUFFER; // two components in buffer mode: none may go
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_COMPONENT, Sel(4, 3)));
    PretendRunning();
    // ID_REMOVE_COMPONENT is left out because the buffer flag set above disables it already, so it
    // would say nothing about the running calculation.
    for (unsigned n :
         {res::ID_ADD_COMPONENT, res::ID_ADD_SPECIES, res::ID_REMOVE_SPECIES, res::ID_CHANGE_BASIS})
        EXPECT_FALSE(Enabled(m, n, Sel(4, 3))) << n;
    EXPECT_TRUE(Enabled(m, res::ID_NUMBER_FORMAT, Sel(4, 3)));
    CCommandState state;
    // Points do not belong to this grid, so the command is not handled at all. Enabled() would
    // report that as a failure, which is why the call is made directly.
    EXPECT_FALSE(m.GetCommandState(res::ID_ADD_POINT, Sel(1, 1), state));
}

// The row of the current cell gives the species that comes in and its column the component that
// goes out. Until the answer is Yes the system keeps its basis.
TEST_F(GridTest, BasisChangeFromTheGridAsksFirst) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.Refresh();
    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_FALSE(m.RunCommand(res::ID_CHANGE_BASIS, Sel(5, 2))); // H_2B for H^+
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText,
              platform::Utf8ToCp1251(
                  "Вы уверены, что хотите заменить \nкомпонент H^+\nна частицу H_2B?"));
    EXPECT_EQ(m_messages.m_entries[0].nButtons, platform::MSG_YESNO);
    EXPECT_EQ(std::string(m_doc.m_system.GetName(0)), "H^+");

    m_messages.m_nReply = platform::MSG_IDYES;
    m_messages.m_entries.clear();
    ASSERT_TRUE(m.RunCommand(res::ID_CHANGE_BASIS, Sel(5, 2)));
    m.Refresh();
    EXPECT_EQ(m.GetText(0, 2), "H_2B");
    // The two have changed places. H_2B = 2 H^+ + B^{2-} with lgK 10 turns round into H^+ = 0.5
    // H_2B - 0.5 B^{2-}, and its lgK is -10 / 2 = -5.
    EXPECT_EQ(Row(m, 5), (std::vector<std::string>{"5", "-5", "0.5", "-0.5", "H^+"}));
    ASSERT_EQ(m_messages.m_entries.size(), 2u); // the question, then 116
}

TEST_F(GridTest, StructuralCommandsFollowTheCurrentCell) {
    CComponentGridModel m(m_doc);
    m.Refresh();
    ASSERT_TRUE(m.RunCommand(res::ID_ADD_COMPONENT, Sel(1, 1))); // on lgK: first
    m.Refresh();
    EXPECT_EQ(Row(m, 0),
              (std::vector<std::string>{"", "lgK", "Новый компонент", "H^+", "Частицы"}));
    // The new component takes a species row as well as a column, so OH^- moves from row 2 to row
    // 3. Its coefficient for the newcomer is 0, which leaves its composition as it was.
    EXPECT_EQ(Row(m, 3), (std::vector<std::string>{"3", "-14.0025", "0", "-1", "OH^-"}));
    // With two components the first free place is row 3, so OH^- moves on to row 4, where the
    // removal below finds it.
    ASSERT_TRUE(m.RunCommand(res::ID_ADD_SPECIES, Sel(1, 1))); // after a component: after them all
    m.Refresh();
    EXPECT_EQ(m.GetText(3, 4), "Новая частица");
    // A removal asks first, naming what would go; No keeps it.
    const std::string strSpecies = m.GetText(4, 4);
    const struct {
        unsigned nCommand;
        CGridSel sel;
        std::string strQuestion;
    } removals[] = {
        {res::ID_REMOVE_SPECIES, Sel(4, 1),
         "Вы уверены, что хотите удалить частицу №4 \"" + strSpecies + "\"?"},
        {res::ID_REMOVE_COMPONENT, Sel(1, 2),
         "Вы уверены, что хотите удалить компонент \"Новый компонент\"? Из состава остальных "
         "частиц "
         "он будет исключен."},
    };
    // The order matters: the species in row 4 goes first, which leaves row 1 and column 2 of the
    // component where they were. Each removal is run twice, with No and then with Yes.
    for (const auto& r : removals) {
        SCOPED_TRACE(r.strQuestion);
        // m_nSpecies counts the components too, so this one number would reveal either kind of
        // removal.
        const int ns = m_doc.m_system.m_nSpecies;
        m_messages.m_entries.clear();
        m_messages.m_nReply = platform::MSG_IDNO;
        EXPECT_FALSE(m.RunCommand(r.nCommand, r.sel));
        EXPECT_EQ(m_doc.m_system.m_nSpecies, ns);
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(platform::Cp1251ToUtf8(m_messages.m_entries[0].strText), r.strQuestion);
        m_messages.m_nReply = platform::MSG_IDYES;
        ASSERT_TRUE(m.RunCommand(r.nCommand, r.sel));
    }
    m.Refresh();
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"", "lgK", "H^+", "Частицы"}));
    EXPECT_FALSE(m.RunCommand(res::ID_REMOVE_COMPONENT, Sel(1, 2))); // the last one stays
}

// ---- Plan ----

TEST_F(GridTest, PlanGridCellsAndRefusals) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"", "H^+", "B^{2-}"}));
    EXPECT_EQ(Row(m, 2), (std::vector<std::string>{"2", "0.02", "0.005"}));
    EXPECT_EQ(m.GetEditRefusal(0, 0), 0u);
    // Three points have indices 0 to 2, so 3 is past the end, and -1 is the number column. Both
    // get 138, the answer for cells that are never editable.
    EXPECT_EQ(m.GetEditRefusal(3, 0), 138u);
    EXPECT_EQ(m.GetEditRefusal(0, -1), 138u);
    PretendRunning();
    EXPECT_EQ(m.GetEditRefusal(0, 0), 144u);
    // Titration computes the totals itself, so they stay closed to editing whether a calculation
    // runs or not. Its answer 146 therefore comes before 144 and remains after the calculation
    // stops.
    m_doc.m_system.m_nFlags = SF_TITRATION; // titration says so first
    EXPECT_EQ(m.GetEditRefusal(0, 0), 146u);
    StopPretending();
    EXPECT_EQ(m.GetEditRefusal(1, 1), 146u);
    EXPECT_FALSE(Enabled(m, res::ID_FILL_COLUMN, Sel(1, 1)));
    EXPECT_FALSE(Enabled(m, res::ID_PASTE_BLOCK, Sel(1, 1)));
    double d = 0;
    EXPECT_FALSE(m.GetFillPreset(Sel(1, 1), d));
}

TEST_F(GridTest, PlanCommitStoresTheTotal) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    ASSERT_TRUE(m.CommitCell(1, 1, CGridModel::TrimSpaces("  2.5 ")));
    // Totals are stored by points: point 1 * 2 components + component 1 = 3.
    EXPECT_EQ(m_doc.m_system.m_pPlan[3], 2.5);
    ASSERT_TRUE(m.CommitCell(1, 1, "1,5")); // a decimal comma, as a Russian spreadsheet writes
    EXPECT_EQ(m_doc.m_system.m_pPlan[3], 1.5);
    EXPECT_FALSE(m.CommitCell(1, 1, "1,5,0"));
    EXPECT_EQ(m_doc.m_system.m_pPlan[3], 1.5);
    EXPECT_EQ(CGridModel::TrimSpaces("\t2 "), "\t2"); // only the space character
}

// The last argument of FillColumn tells how to read the second number: true makes it the value of
// the last point, false the step.
TEST_F(GridTest, PlanFillEvenlyAndByStep) {
    CSystem& sys = m_doc.m_system;
    CPlanGridModel m(m_doc);
    // The new system has one point, so four more make five. Filling from 1 to 2 then takes a step
    // of (2 - 1) / (5 - 1) = 0.25.
    ASSERT_TRUE(m.InsertPoints(Sel(1, 1), 4));
    m.Refresh();
    ASSERT_EQ(sys.m_nPoints, 5);
    ASSERT_TRUE(m.FillColumn(Sel(1, 1), 1, 2, true));
    m.Refresh();
    std::vector<std::string> column;
    for (int r = 1; r <= 5; ++r)
        column.push_back(m.GetText(r, 1));
    EXPECT_EQ(column, (std::vector<std::string>{"1", "1.25", "1.5", "1.75", "2"}));
    double dPreset = 0;
    ASSERT_TRUE(m.GetFillPreset(Sel(3, 1), dPreset));
    // The current row holds 1.5, yet the preset is 1, the value at the top of the column.
    EXPECT_EQ(dPreset, 1);
    // With one point the number of intervals would be 0, so the divisor is held at 1 and the step
    // is 2 - 1 = 1.
    EXPECT_EQ(CPointGridModel::FillStep(true, 1, 2, 1), 1); // one point: divisor 1
    EXPECT_EQ(CPointGridModel::FillStep(false, 1, 0.25, 9), 0.25);
}

TEST_F(GridTest, PointCommandsOnTheSelection) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    EXPECT_TRUE(Enabled(m, res::ID_REMOVE_SELECTED_POINTS, Sel(1, 1, 2, 1)));
    // The selection runs from row 3 up to row 1 and covers the whole plan. At least one point has
    // to stay, so the command is off; the same rule disables ID_REMOVE_POINT once a single point
    // is left.
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_SELECTED_POINTS, Sel(3, 1, 1, 2)));
    EXPECT_TRUE(Enabled(m, res::ID_REMOVE_POINT, Sel(1, 1)));

    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_FALSE(m.RemoveSelectedPoints(Sel(2, 1, 3, 1)));
    EXPECT_EQ(m_doc.m_system.m_nPoints, 3);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText,
              res::LoadStr(152) + platform::Utf8ToCp1251("\n\nТочки №2–3, всего 2."));
    m_messages.m_nReply = platform::MSG_IDYES;
    ASSERT_TRUE(m.RemoveSelectedPoints(Sel(3, 1, 2, 1))); // selection either way up
    m.Refresh();
    ASSERT_EQ(m.GetRows(), 2);
    EXPECT_EQ(Row(m, 1), (std::vector<std::string>{"1", "0.01", "0.005"}));
    EXPECT_FALSE(Enabled(m, res::ID_REMOVE_POINT, Sel(1, 1)));

    // One point: the question names it; No keeps it.
    ASSERT_TRUE(m_doc.InsertPoints(0, 2, nullptr));
    m_messages.m_entries.clear();
    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_FALSE(m.RemovePoint(Sel(3, 2)));
    EXPECT_EQ(m_doc.m_system.m_nPoints, 3);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(platform::Cp1251ToUtf8(m_messages.m_entries[0].strText),
              "Вы уверены, что хотите удалить точку №3?");
    m_messages.m_nReply = platform::MSG_IDYES;
    ASSERT_TRUE(m.RemovePoint(Sel(3, 2)));
    EXPECT_EQ(m_doc.m_system.m_nPoints, 2);
}

// ---- Volumes and pX ----

TEST_F(GridTest, VolumesGridColumnsFollowTheModes) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CSystem& sys = m_doc.m_system;
    CVolumesGridModel m(m_doc);
    // The flags alone decide the columns. With neither mode on only the number column is left,
    // edits are refused with 151 and there is nothing to fill.
    struct Case {
        uint32_t nFlags;
        std::vector<std::string> header;
        unsigned nRefusal;
    } cases[] = {
        {0, {""}, 151},
        {SF_BUFFER, {"", "pX"}, 0},
        {SF_TITRATION, {"", "Vt"}, 0},
        {SF_TITRATION | SF_BUFFER, {"", "Vt", "pX"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFlags);
        sys.m_nFlags = c.nFlags;
        m.Refresh();
        EXPECT_EQ(Row(m, 0), c.header);
        EXPECT_EQ(m.GetRows(), 4);
        EXPECT_EQ(m.GetEditRefusal(0, 0), c.nRefusal);
        EXPECT_EQ(Enabled(m, res::ID_FILL_COLUMN, Sel(1, 1)), c.nFlags != 0);
    }
    // The flags of the last case are still set, so both columns are there: volume 0 and pX 7.
    EXPECT_EQ(Row(m, 2), (std::vector<std::string>{"2", "0", "7"}));
    PretendRunning();
    EXPECT_EQ(m.GetEditRefusal(0, 0), 144u);
}

TEST_F(GridTest, EditingAVolumeRecomputesThatPointsTotals) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CSystem& sys = m_doc.m_system;
    CVolumesGridModel m(m_doc);
    gridtest::StartTitration(m_doc, {0, 0.005});
    // The flag is added, not assigned, because StartTitration has already set the titration one.
    // Both are needed for d = 0 to be Vt and d = 1 to be pX, and Refresh() has to follow.
    sys.m_nFlags |= SF_BUFFER;
    m.Refresh();
    ASSERT_TRUE(m.CommitCell(2, 0, "0.3125"));
    // The H^+ total of point 2 is the titrant added over the whole volume: 0.1 * 0.3125 / (0.05 +
    // 0.3125) = 0.0862, the initial solution of 0.05 l bringing none.
    EXPECT_NEAR(sys.m_pPlan[2 * 2], 0.0862068965517, 1e-12);
    ASSERT_TRUE(m.CommitCell(2, 1, "4.5"));
    EXPECT_EQ(sys.m_pPX[2], 4.5);
    EXPECT_FALSE(m.CommitCell(2, 2, "1")); // no third value column
    ASSERT_TRUE(m.CommitCell(2, 1, "4,75")); // a decimal comma
    EXPECT_EQ(sys.m_pPX[2], 4.75);
    EXPECT_FALSE(m.CommitCell(2, 1, "4,7,5"));
    EXPECT_EQ(sys.m_pPX[2], 4.75);
}

TEST_F(GridTest, VolumesFillTargetsTheCurrentColumn) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CSystem& sys = m_doc.m_system;
    CVolumesGridModel m(m_doc);
    sys.m_nFlags = SF_BUFFER;
    m.Refresh();
    // Three points from 2 to 12 give a step of 10 / 2 = 5. Without titration column 1 is pX.
    ASSERT_TRUE(m.FillColumn(Sel(1, 1), 2, 12, true));
    EXPECT_EQ(std::vector<double>(sys.m_pPX, sys.m_pPX + 3), (std::vector<double>{2, 7, 12}));
    sys.m_nFlags = SF_BUFFER | SF_TITRATION;
    m.Refresh();
    // The same cell now lies in the Vt column. Here the second number is a step, so point 1 gets
    // 0.01 + 0.01 = 0.02 and the pX values filled before must stay.
    ASSERT_TRUE(m.FillColumn(Sel(1, 1), 0.01, 0.01, false));
    EXPECT_EQ(sys.m_pVolumes[1], 0.02);
    EXPECT_EQ(sys.m_pPX[1], 7); // the pX column is the second one now
    EXPECT_FALSE(m.FillColumn(Sel(1, 0), 1, 1, false));
}

TEST_F(GridTest, VolumesCommandStates) {
    CVolumesGridModel m(m_doc); // the new system: one component
    m.Refresh();
    CCommandState state;
    ASSERT_TRUE(m.GetCommandState(res::ID_BUFFER_MODE, Sel(1, 0), state));
    // Buffer mode is not offered with a single component; with the two of the next system it is.
    EXPECT_FALSE(state.m_bEnabled);
    gridtest::BuildDiacid3(m_doc.m_system);
    m_doc.m_system.m_nFlags = SF_TITRATION;
    m.Refresh();
    ASSERT_TRUE(m.GetCommandState(res::ID_BUFFER_MODE, Sel(1, 1), state));
    EXPECT_TRUE(state.m_bEnabled);
    EXPECT_FALSE(state.m_bChecked);
    ASSERT_TRUE(m.GetCommandState(res::ID_TITRATION_MODE, Sel(1, 1), state));
    EXPECT_TRUE(state.m_bChecked);
    // Points may be added here as in the plan: the menu offers it.
    EXPECT_TRUE(Enabled(m, res::ID_ADD_POINT, Sel(1, 1)));
    EXPECT_TRUE(Enabled(m, res::ID_ADD_POINTS, Sel(1, 1)));

    // A stored index beyond the two components falls back to the first one, so the choice offered
    // to the user always exists.
    m_doc.m_system.m_nBufferComponent = 5;
    EXPECT_EQ(m.GetBufferPreselection(), 0);
    m_doc.m_system.m_nBufferComponent = 1;
    EXPECT_EQ(m.GetBufferPreselection(), 1);
    ASSERT_TRUE(m.ApplyBuffer(true, 1));
    EXPECT_EQ(m_doc.m_system.m_nFlags & SF_BUFFER, SF_BUFFER);
}

// ---- Concentrations ----

TEST_F(GridTest, ConcentrationGridIsReadOnlyAndShowsZerosForResultsNotValid) {
    gridtest::BuildDiacid3(m_doc.m_system);
    tavo_test::FakeResults(m_doc.m_system);
    CConcGridModel m(m_doc);
    m.Refresh();
    EXPECT_FALSE(m.HasEditBox());
    EXPECT_EQ(m.GetEditRefusal(0, 0), 138u);
    ASSERT_EQ(m.GetCols(), 6);
    EXPECT_EQ(Row(m, 0), (std::vector<std::string>{"", "H^+", "B^{2-}", "OH^-", "HB^-", "H_2B"}));
    EXPECT_EQ(m.GetText(1, 1), "0.001");
    PretendRunning();
    EXPECT_EQ(m.GetText(1, 1), ""); // the worker owns the values meanwhile
    StopPretending();
    EXPECT_EQ(m.GetText(1, 1), "0.001");

    // An edit drops the results: shown and copied as zeros, while the
    // values themselves stay for an undo to bring back.
    const std::vector<double> before(m_doc.m_system.m_pConc,
                                     m_doc.m_system.m_pConc + 3 * m_doc.m_system.m_nSpecies);
    ASSERT_TRUE(m_doc.SetPlanTotal(0, 0, 0.5, nullptr));
    for (int r = 1; r < m.GetRows(); ++r)
        for (int c = 1; c < m.GetCols(); ++c)
            EXPECT_EQ(m.GetText(r, c), "0");
    // Unlike the plan and the component matrix, this grid puts a line with the column names above
    // the copied values.
    EXPECT_EQ(m.CopyBlock(Sel(1, 1, 1, 2)), "H^+\tB^{2-}\n0\t0");
    EXPECT_EQ(std::vector<double>(m_doc.m_system.m_pConc,
                                  m_doc.m_system.m_pConc + before.size()),
              before);
}

TEST_F(GridTest, CopyBlockIsTabsAndLineFeeds) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CComponentGridModel m(m_doc);
    m.Refresh();
    // The selection is given from its lower right corner to the upper left one, but the text still
    // runs from row 3 to row 4 and from lgK to B^{2-}. No line feed follows the last row.
    EXPECT_EQ(m.CopyBlock(Sel(4, 3, 3, 1)), "-14\t-1\t0\n4\t1\t1");
    EXPECT_EQ(m.CopyBlock(Sel(2, 4)), "B^{2-}");
}

TEST_F(GridTest, AStaleShapeShowsNothingItNoLongerHas) {
    gridtest::BuildDiacid3(m_doc.m_system);
    CPlanGridModel m(m_doc);
    m.Refresh();
    // The first two of three points go, while the model still has the shape of its last Refresh().
    // Row 3 has no point behind it any more and reads as empty; row 1 already shows the survivor,
    // as values are fetched from the system on each call.
    ASSERT_TRUE(m_doc.RemovePoints(0, 2, nullptr));
    EXPECT_EQ(m.GetText(3, 1), ""); // before the view's refill
    EXPECT_EQ(m.GetText(1, 1), "0.03");
}

} // namespace
