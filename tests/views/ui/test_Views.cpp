// The grid views driven as a user drives them: real keys and clicks on the
// offscreen platform, messages answered by a recorder.
#include "ViewTestUtil.h"

#include "model/RoundTrip.h"
#include "platform/CodePage.h"
#include "platform/HelpRequest.h"
#include "platform/ProfileHooks.h"
#include "resources/CommandIds.h"
#include "resources/StringTable.h"
#include "views/ui/CR2View.h"
#include "views/ui/CR3View.h"
#include "views/ui/CR4View.h"
#include "views/ui/CR5View.h"
#include "views/ui/FormatDlg.h"
#include "views/ui/ModeDialogs.h"
#include "views/ui/PointDialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

using gridtest::GridTest;
using namespace viewtest;

namespace {

// Runs the grid views and their dialogs on a document as a user would: a test shows a view, clicks
// a cell, types through the edit box or picks a menu command, and compares the cells shown with
// the arrays in m_doc. Messages are recorded and answered with m_nReply, and help requests are
// collected in m_helpAsked. A modal dialog blocks the command that opens it, so WhenModal has to
// queue the dialog's script before RunMenuCommand is called. In the plan array point p, component
// c is at p * 2 + c, while grid rows and columns count from 1.
void ClickItem(QListWidget* pList, int nRow) {
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {},
                      pList->visualItemRect(pList->item(nRow)).center());
}

// Starts a test from an unmodified two-component system with three points and a profile in memory,
// so IsModified afterwards tells of the test's own edits.
class ViewTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        platform::UseMemoryProfile();
        gridtest::BuildDiacid3(m_doc.m_system);
        m_doc.SetModifiedFlag(MODIFIED_NONE);
        // The handler captures this fixture, so TearDown has to take it off before the object
        // goes.
        platform::SetHelpHandler([this](const char* psz) { m_helpAsked.push_back(psz); });
    }
    void TearDown() override {
        platform::SetHelpHandler({});
        GridTest::TearDown();
    }
    // Help keywords in the order they were asked for.
    std::vector<std::string> m_helpAsked;
};

TEST_F(ViewTest, TypingCommitsThroughTheEditBox) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    CSystem& sys = m_doc.m_system;

    ClickCell(view, 2, 1);
    EXPECT_EQ(view.GetEdit()->text(), "0.02"); // the edit box follows the current cell
    // A typed letter starts an edit with exactly that letter, caret after it.
    QTest::keyClick(view.GetGrid(), Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(view.GetEdit()->text(), "a");
    EXPECT_EQ(view.GetEdit()->cursorPosition(), 1);
    EXPECT_TRUE(view.GetEdit()->hasFocus());
    // Escape restores the cell's text and gives the grid the focus.
    QTest::keyClick(view.GetEdit(), Qt::Key_Escape);
    EXPECT_EQ(view.GetEdit()->text(), "0.02");
    EXPECT_TRUE(view.GetGrid()->hasFocus());

    // The leading blank is typed into the grid and starts the edit; the blanks around the number
    // are dropped when it is read.
    TypeIntoCell(view, " 2.5 ");
    // Row 2, column 1 is index (2 - 1) * 2 + 0 = 2.
    EXPECT_EQ(sys.m_pPlan[2], 2.5);
    EXPECT_EQ(CellText(view, 2, 1), "2.5");
    EXPECT_TRUE(view.GetGrid()->hasFocus());
    EXPECT_TRUE(m_messages.m_entries.empty());
    // Enter went on to the cell below, as in a spreadsheet.
    EXPECT_EQ(std::make_pair(view.GetGrid()->GetSel().m_nRow, view.GetGrid()->GetSel().m_nCol),
              std::make_pair(3, 1));
    EXPECT_EQ(view.GetEdit()->text(), "0.03");
    // Enter had moved the current cell to row 3, so go back for the rejected entry.
    ClickCell(view, 2, 1);

    // A rejected number: message 142, the edit box keeps the text and the
    // focus with the text selected, so what is typed next replaces it.
    TypeIntoCell(view, "1,5x");
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(142));
    EXPECT_EQ(view.GetEdit()->text(), "1,5x");
    EXPECT_EQ(view.GetEdit()->selectedText(), "1,5x");
    EXPECT_TRUE(view.GetEdit()->hasFocus());
    EXPECT_EQ(sys.m_pPlan[2], 2.5);
    QTest::keyClicks(view.GetEdit(), "0,75");
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
    EXPECT_EQ(sys.m_pPlan[2], 0.75); // the decimal comma of a Russian desktop
    // Enter in the grid itself moves down too; the last row stays.
    ClickCell(view, 2, 2);
    // From row 2 the first Enter goes to 3, the last row of the plan, and the second stays there.
    for (int nRow : {3, 3}) {
        QTest::keyClick(view.GetGrid(), Qt::Key_Return);
        EXPECT_EQ(view.GetGrid()->GetSel().m_nRow, nRow);
    }

    // F2 edits the present text; emptied, Enter stores 0.
    ClickCell(view, 3, 2);
    QTest::keyClick(view.GetGrid(), Qt::Key_F2);
    EXPECT_TRUE(view.GetEdit()->hasFocus());
    EXPECT_EQ(view.GetEdit()->selectedText(), "0.005");
    QTest::keyClick(view.GetEdit(), Qt::Key_Delete);
    // Key_Enter is the keypad's key; it commits like Key_Return above.
    QTest::keyClick(view.GetEdit(), Qt::Key_Enter);
    EXPECT_EQ(sys.m_pPlan[2 * 2 + 1], 0);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(ViewTest, ARefusalOffersTheHelpOfTheView) {
    m_doc.m_system.m_nFlags = SF_TITRATION;
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    const tavo_test::CSnapshot before = tavo_test::Take(m_doc.m_system);
    ClickCell(view, 1, 1);
    m_messages.m_nReply = platform::MSG_IDNO;
    TypeIntoCell(view, "1");
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    // The reason and the offer of help are two strings joined into one question.
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(146) + res::LoadStr(147));
    EXPECT_EQ(m_messages.m_entries[0].nButtons, platform::MSG_YESNO_DEFNO) << "No is the default";
    EXPECT_TRUE(m_helpAsked.empty());
    EXPECT_EQ(view.GetEdit()->text(), "1"); // kept, with the focus
    EXPECT_TRUE(view.GetEdit()->hasFocus());

    m_messages.m_nReply = platform::MSG_IDYES;
    // The refused text is still in the edit box, so Enter alone repeats the refusal, this time
    // answered with Yes.
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
    ASSERT_EQ(m_helpAsked.size(), 1u);
    EXPECT_EQ(m_helpAsked[0], "Окно матрицы плана");
    EXPECT_TRUE(tavo_test::Same(tavo_test::Take(m_doc.m_system), before));
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(ViewTest, EditsAreRefusedWhileACalculationRuns) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 4, 1);
    // The cell is made current first; the calculation then starts before anything is typed, so the
    // commit is what gets refused.
    PretendRunning();
    m_messages.m_nReply = platform::MSG_IDNO;
    TypeIntoCell(view, "5");
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(144) + res::LoadStr(147));
    StopPretending();
    EXPECT_EQ(m_doc.m_system.m_pLnK[3], 4 * TAVO_LN10);
}

TEST_F(ViewTest, ComponentMatrixTakesLgKAndChangesTheBasis) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 3, 1); // lgK of OH^-
    TypeIntoCell(view, "4");
    // lgK 4 is stored as 4 ln 10 = 4 * 2.302585092994.
    EXPECT_EQ(m_doc.m_system.m_pLnK[2], 9.210340371976);
    EXPECT_EQ(CellText(view, 3, 1), "4");

    ClickCell(view, 1, 2); // a coefficient of a component row
    m_messages.m_nReply = platform::MSG_IDYES;
    // A component's row cannot be edited this way: the refusal is a question too, and Yes opens
    // the view's help page.
    TypeIntoCell(view, "2");
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(141) + res::LoadStr(147));
    EXPECT_EQ(m_helpAsked, (std::vector<std::string>{"Окно компонентной матрицы"}));

    // H_2B for H^+: confirmed, then the graphs reminder.
    m_messages.m_entries.clear();
    // The current cell names both partners: the row is the species H_2B, the column the component
    // H^+ it replaces.
    ClickCell(view, 5, 2);
    RunMenuCommand(view, res::ID_CHANGE_BASIS);
    // The first entry is the confirmation, answered with the Yes set earlier; the second is the
    // reminder.
    ASSERT_EQ(m_messages.m_entries.size(), 2u);
    EXPECT_EQ(m_messages.m_entries[1].strText, res::LoadStr(116));
    EXPECT_EQ(view.GetGrid()->model()->headerData(1, Qt::Horizontal).toString(), "H_2B");
    EXPECT_EQ(CellText(view, 5, 1), "-5");
    // H^+ has taken H_2B's old row and is now a species formed from the new components.
    EXPECT_EQ(CellText(view, 5, 4), "H^+");
}

TEST_F(ViewTest, RenamingAComponentShowsInTheHeaderAtOnce) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 1, 4);
    TypeIntoCell(view, "Hplus");
    // Header section 0 is lgK, so section 1 is the first component, whose name is in row 1.
    EXPECT_EQ(view.GetGrid()->model()->headerData(1, Qt::Horizontal).toString(), "Hplus");
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid); // it never was valid here
}

TEST_F(ViewTest, BlockCopyOfTheSelection) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 3, 1);
    QTest::mouseClick(view.GetGrid()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view.GetGrid()->visualRect(view.GetGrid()->model()->index(3, 2)).center());
    const CGridSel sel = view.GetGrid()->GetSel();
    // Shift+click moves the other corner; the current cell stays.
    EXPECT_EQ(sel.m_nRow, 3);
    EXPECT_EQ(sel.m_nCol, 1);
    EXPECT_EQ(sel.m_nRowSel, 4);
    EXPECT_EQ(sel.m_nColSel, 3);
    QTest::keyClick(view.GetGrid(), Qt::Key_C, Qt::ControlModifier);
    // Rows 3 and 4 as tab-separated columns lgK, H^+ and B^{2-}, without headers.
    EXPECT_EQ(QApplication::clipboard()->text(), "-14\t-1\t0\n4\t1\t1");
    // Ctrl+V in the grid pastes nothing anywhere.
    QApplication::clipboard()->setText("7");
    QTest::keyClick(view.GetGrid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(m_doc.m_system.m_pLnK[2], -14 * TAVO_LN10);
}

// However the selection is stretched, what is typed goes to the cell it
// started from, as in a spreadsheet.
TEST_F(ViewTest, StretchingTheSelectionKeepsTheCurrentCell) {
    struct CStretch {
        const char* pszHow;
        std::function<void(CGridWidget&)> fnStretch;
    };
    auto center = [](CGridWidget& grid, int nRow, int nCol) {
        return grid.visualRect(grid.model()->index(nRow - 1, nCol - 1)).center();
    };
    const CStretch ways[] = {
        {"Shift+click",
         [&](CGridWidget& grid) {
             QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                               center(grid, 3, 2));
         }},
        {"Shift+arrows",
         [](CGridWidget& grid) {
             QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
             QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
         }},
        {"a drag",
         [&](CGridWidget& grid) {
             QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, center(grid, 1, 1));
             // The event is built by hand with the left button in its buttons argument: a move
             // without a held button would be no drag.
             QMouseEvent move(QEvent::MouseMove, center(grid, 3, 2),
                              grid.viewport()->mapToGlobal(center(grid, 3, 2)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(grid.viewport(), &move);
             QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                                 center(grid, 3, 2));
         }},
    };
    for (const CStretch& way : ways) {
        SCOPED_TRACE(way.pszHow);
        // The previous round typed 7 into the first cell, and the edit box check below expects
        // 0.01 there again.
        gridtest::BuildDiacid3(m_doc.m_system);
        CR3View view(m_doc);
        view.OnInitialUpdate();
        ShowActive(view);
        CGridWidget& grid = *view.GetGrid();
        ClickCell(view, 1, 1);
        way.fnStretch(grid);
        const CGridSel sel = grid.GetSel();
        EXPECT_EQ(sel.m_nRow, 1);
        EXPECT_EQ(sel.m_nCol, 1);
        EXPECT_EQ(sel.m_nRowSel, 3);
        EXPECT_EQ(sel.m_nColSel, 2);
        EXPECT_EQ(view.GetEdit()->text(), "0.01"); // the edit box shows the current cell
        EXPECT_EQ(grid.selectionModel()->selectedIndexes().size(), 6);
        TypeIntoCell(view, "7");
        EXPECT_EQ(m_doc.m_system.m_pPlan[0], 7.0);
        // The far corner of the selection, third point and second component, is untouched; the
        // text went to the starting cell.
        EXPECT_EQ(m_doc.m_system.m_pPlan[5], 0.005);
    }
}

TEST_F(ViewTest, ARefillFromAnotherViewKeepsWhatIsBeingTyped) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 2, 1);
    // The first key goes to the grid, which opens the edit and hands the focus to the edit box;
    // the rest must be typed there.
    QTest::keyClicks(view.GetGrid(), "0");
    QTest::keyClicks(view.GetEdit(), ".12");
    // The null source stands for a change from elsewhere, so this view is told of it as well. The
    // point comes after the third, so row 2 is still the same point.
    ASSERT_TRUE(m_doc.InsertPoints(2, 1, nullptr)); // another view adds a point
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 4);
    EXPECT_EQ(view.GetEdit()->text(), "0.12");
    QTest::keyClicks(view.GetEdit(), "5");
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
    // The 0.12 from before the refill and the 5 from after it make one entry.
    EXPECT_EQ(m_doc.m_system.m_pPlan[2], 0.125);
}

class CCountingPlanView : public CR3View {
public:
    using CR3View::CR3View;
    // Counts and then refills as usual, so the grid's content stays real and can be checked beside
    // the count.
    void Refill() override {
        ++m_nRefills;
        CR3View::Refill();
    }
    int m_nRefills = 0;
};

TEST_F(ViewTest, AHiddenViewRefreshesOnceWhenShown) {
    CCountingPlanView view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    view.hide();
    // The initial update and the first show may have refilled already; count from here.
    view.m_nRefills = 0;
    ASSERT_TRUE(m_doc.InsertPoints(0, 1, nullptr));
    // Two changes while hidden must cost one refill, done on show.
    ASSERT_TRUE(m_doc.InsertPoints(0, 1, nullptr));
    EXPECT_EQ(view.m_nRefills, 0);
    EXPECT_TRUE(view.IsRefreshPending());
    view.show();
    EXPECT_EQ(view.m_nRefills, 1);
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 5);
    // A hint the view itself caused does not refill it again.
    ASSERT_TRUE(m_doc.InsertPoints(0, 1, &view));
    EXPECT_EQ(view.m_nRefills, 1);
    ASSERT_TRUE(m_doc.InsertPoints(0, 1, nullptr));
    EXPECT_EQ(view.m_nRefills, 2);
}

TEST_F(ViewTest, ConcentrationsShowZerosAfterAnEditWhileHidden) {
    tavo_test::FakeResults(m_doc.m_system);
    CR5View conc(m_doc);
    conc.OnInitialUpdate();
    // Concentrations are results and cannot be typed, so this view has no edit box.
    EXPECT_EQ(conc.GetEdit(), nullptr);
    EXPECT_EQ(CellText(conc, 1, 1), "0.001");
    CR3View plan(m_doc);
    plan.OnInitialUpdate();
    ShowActive(plan);
    ClickCell(plan, 1, 1);
    TypeIntoCell(plan, "0.5");
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
    // Kept for an undo that makes them valid again, but shown as zeros.
    EXPECT_EQ(m_doc.m_system.m_pConc[0], 0.001);
    conc.show();
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(CellText(conc, r, c), "0") << r << "," << c;
}

TEST_F(ViewTest, ConcentrationCopyIsATableAtFullPrecision) {
    CSystem& sys = m_doc.m_system;
    tavo_test::FakeResults(sys);
    // Five species per point, so index 6 is point 1, species 1: grid row 2, column 2.
    sys.m_pConc[6] = 0.1 + 0.2; // 17 digits; the view shows 0.3
    sys.m_pConc[7] = 1.0 / 3;
    CR5View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 2, 2);
    // The selection grows to rows 2 and 3 and columns 2 and 3, which are indices 6, 7, 11 and 12.
    QTest::keyClick(view.GetGrid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.GetGrid(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view.GetGrid(), Qt::Key_C, Qt::ControlModifier);
    const std::string strNames =
        platform::Cp1251ToUtf8(sys.GetName(1)) + "\t" + platform::Cp1251ToUtf8(sys.GetName(2));
    const std::string strWant = strNames + "\n0.30000000000000004\t0.3333333333333333\n" +
                                FormatRoundTrip(sys.m_pConc[11]) + "\t" +
                                FormatRoundTrip(sys.m_pConc[12]);
    const QMimeData* pData = QApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->text().toStdString(), strWant);
    // The same text is offered under the type for tab-separated tables as well as plain text.
    EXPECT_EQ(pData->data(QStringLiteral("text/tab-separated-values")).toStdString(), strWant);
    EXPECT_EQ(CellText(view, 2, 2), "0.3"); // the view keeps its format

    // The point numbers and the header corner come as the grid shows them;
    // the names are not repeated when the header row is selected.
    const CGridModel& model = view.GetModel();
    // The selection takes in the header row and the number column: the blank corner, the name,
    // then point number 1 and its value.
    EXPECT_EQ(model.CopyBlock(gridtest::Sel(0, 0, 1, 1)),
              "\t" + platform::Cp1251ToUtf8(sys.GetName(0)) + "\n1\t" + FormatRoundTrip(sys.m_pConc[0]));
    // While a calculation runs the values are left out, the names kept.
    PretendRunning();
    // One row of two empty values, so just the tab between them is left.
    EXPECT_EQ(model.CopyBlock(gridtest::Sel(2, 2, 2, 3)), strNames + "\n\t");
    StopPretending();
}

TEST_F(ViewTest, FillColumnEvenly) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ASSERT_TRUE(m_doc.InsertPoints(2, 2, nullptr)); // 5 points
    ClickCell(view, 3, 2);
    WhenModal<CFillColDlg>([](CFillColDlg& dlg) {
        EXPECT_EQ(dlg.GetEdit1()->text(), "0.005"); // point 0 of the column
        dlg.GetEdit1()->selectAll();
        QTest::keyClicks(dlg.GetEdit1(), "1");
        dlg.GetEdit2()->selectAll();
        QTest::keyClicks(dlg.GetEdit2(), "2");
        // Five points from 1 to 2 make four steps of (2 - 1) / 4 = 0.25.
        QTest::mouseClick(dlg.GetEvenly(), Qt::LeftButton);
    });
    RunMenuCommand(view, res::ID_FILL_COLUMN);
    QStringList column;
    for (int r = 1; r <= 5; ++r)
        column << CellText(view, r, 2);
    EXPECT_EQ(column, (QStringList{"1", "1.25", "1.5", "1.75", "2"}));
}

TEST_F(ViewTest, InsertThreeAfterTheSecondAndRemoveTheSelection) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    CSystem& sys = m_doc.m_system;
    ASSERT_TRUE(m_doc.InsertPoints(2, 1, nullptr));
    // Distinct values show afterwards which points moved. They are written straight into the
    // system, which tells no view, hence the Refill.
    for (int p = 0; p < 4; ++p)
        sys.m_pPlan[p * 2] = p + 1;
    view.Refill();
    ClickCell(view, 2, 1);
    WhenModal<CNumberPointsDlg>([](CNumberPointsDlg& dlg) {
        EXPECT_EQ(dlg.GetCount(), 1);
        // Without the selection the 3 would be added to the 1 already there.
        dlg.GetSpin()->selectAll();
        QTest::keyClicks(dlg.GetSpin(), "3");
        QTest::keyClick(dlg.GetSpin(), Qt::Key_Return);
    });
    RunMenuCommand(view, res::ID_ADD_POINTS);
    QStringList column;
    for (int r = 1; r <= sys.m_nPoints; ++r)
        column << CellText(view, r, 1);
    EXPECT_EQ(column, (QStringList{"1", "2", "0", "0", "0", "3", "4"}));

    view.GetGrid()->SetSelection(3, 1, 7, 2); // all but the first two
    m_messages.m_nReply = platform::MSG_IDYES;
    RunMenuCommand(view, res::ID_REMOVE_SELECTED_POINTS);
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 2);
    EXPECT_EQ(CellText(view, 2, 1), "2");
    // The two points left are both selected. Removing them would empty the plan, so the command is
    // disabled.
    view.GetGrid()->SetSelection(1, 1, 2, 1);
    emit view.GetOperationsMenu()->aboutToShow();
    CCommandState state;
    ASSERT_TRUE(view.GetCommandState(res::ID_REMOVE_SELECTED_POINTS, state));
    EXPECT_FALSE(state.m_bEnabled);
}

TEST_F(ViewTest, VolumesViewTitrationDialogAndRefusals) {
    CR4View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    EXPECT_EQ(view.GetGrid()->model()->columnCount(), 0); // point numbers only
    m_messages.m_nReply = platform::MSG_IDNO;
    // The grid has no columns and so no cell to click; the edit box gets the focus directly.
    view.GetEdit()->setFocus();
    QTest::keyClicks(view.GetEdit(), "1");
    QTest::keyClick(view.GetEdit(), Qt::Key_Return);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].strText, res::LoadStr(151) + res::LoadStr(147));
    CCommandState state;
    ASSERT_TRUE(view.GetCommandState(res::ID_FILL_COLUMN, state));
    EXPECT_FALSE(state.m_bEnabled);

    WhenModal<CTitrModeDlg>([](CTitrModeDlg& dlg) {
        dlg.GetUse()->setChecked(true);
        dlg.GetTitrantConc()->selectAll();
        QTest::keyClicks(dlg.GetTitrantConc(), "0.1");
        EXPECT_EQ(dlg.GetComponents()->count(), 2);
        dlg.GetAmount()->selectAll();
        QTest::keyClicks(dlg.GetAmount(), "1");
        QTest::mouseClick(dlg.GetSetAmount(), Qt::LeftButton);
        // B^{2-}: typed without "Установить", then another component picked.
        ClickItem(dlg.GetComponents(), 1);
        // 0.7 is typed for B^{2-} and not confirmed with a button; the dialog has to keep it per
        // component while the list moves on.
        dlg.GetInitialConc()->selectAll();
        QTest::keyClicks(dlg.GetInitialConc(), "0.7");
        ClickItem(dlg.GetComponents(), 0);
        EXPECT_EQ(dlg.GetInitialConc()->text(), "0");
        ClickItem(dlg.GetComponents(), 1);
        EXPECT_EQ(dlg.GetInitialConc()->text(), "0.7");
        // Accept while the other component is shown, so 0.7 has to come from what the dialog kept,
        // not from the field.
        ClickItem(dlg.GetComponents(), 0);
        dlg.accept();
    });
    RunMenuCommand(view, res::ID_TITRATION_MODE);
    CSystem& sys = m_doc.m_system;
    EXPECT_EQ(sys.m_nFlags & SF_TITRATION, SF_TITRATION);
    EXPECT_EQ(sys.m_pTitrantAmount[0], 1);
    EXPECT_EQ(sys.m_pInitialConc[1], 0.7);
    EXPECT_EQ(view.GetGrid()->model()->headerData(0, Qt::Horizontal).toString(), "Vt");

    ClickCell(view, 2, 1);
    TypeIntoCell(view, "0.05");
    EXPECT_EQ(sys.m_pVolumes[1], 0.05);
    // Both sides work out to 0.05; the tolerance is there because they may round differently.
    EXPECT_NEAR(sys.m_pPlan[2], 0.1 * 0.05 / 0.1, 1e-15); // (1·0.1·0.05 + 0) / (0.05 + 0.05)
}

TEST_F(ViewTest, TitrationDialogRefusesOnOkWithTheFocusOnTheBadField) {
    struct RefusalCase {
        const char* pszField; ///< "volume", "titrant" or "conc" (of component 1)
        const char* pszText;
        unsigned nMessage; ///< 0: the fixed text for a negative number
    };
    const RefusalCase aCases[] = {
        {"volume", "-0.025", 0}, {"titrant", "-1", 0},   {"volume", "x", 142},
        {"conc", "0.0.1", 142},  {"titrant", "1e", 142},
    };
    // A fresh view and dialog per case; messages and the modified flag are cleared because m_doc
    // and m_messages live on.
    for (const RefusalCase& c : aCases) {
        SCOPED_TRACE(std::string(c.pszField) + " " + c.pszText);
        m_messages.m_entries.clear();
        m_doc.SetModifiedFlag(MODIFIED_NONE);
        CR4View view(m_doc);
        view.OnInitialUpdate();
        ShowActive(view);
        bool bChecked = false;
        // Capturing c and bChecked by reference works because the dialog runs inside
        // RunMenuCommand below, before they go out of scope.
        WhenModal<CTitrModeDlg>([&](CTitrModeDlg& dlg) {
            const std::string strField = c.pszField;
            QLineEdit* pBad = strField == "volume"    ? dlg.GetInitialVolume()
                              : strField == "titrant" ? dlg.GetTitrantConc()
                                                      : dlg.GetInitialConc();
            // The bad text is entered for component 1, and the click on component 0 further down
            // takes it off the screen. On accept the dialog has to go back to row 1 to show it.
            if (strField == "conc")
                ClickItem(dlg.GetComponents(), 1);
            pBad->selectAll();
            QTest::keyClicks(pBad, c.pszText);
            ClickItem(dlg.GetComponents(), 0);
            dlg.accept();
            ASSERT_EQ(m_messages.m_entries.size(), 1u);
            EXPECT_EQ(m_messages.m_entries[0].strText,
                      c.nMessage != 0 ? res::LoadStr(c.nMessage)
                                      : platform::Utf8ToCp1251("Введите число не меньше 0."));
            // A refused OK leaves the dialog open; WhenModal then cancels it, which is why the
            // document stays unmodified.
            EXPECT_TRUE(dlg.isVisible());
            EXPECT_EQ(dlg.focusWidget(), pBad);
            EXPECT_EQ(pBad->selectedText(), QString::fromUtf8(c.pszText));
            if (strField == "conc") {
                EXPECT_EQ(dlg.GetComponents()->currentRow(), 1);
            }
            // Not reached if the dialog never appeared or the ASSERT above returned early, so the
            // check after the command catches both.
            bChecked = true;
        });
        RunMenuCommand(view, res::ID_TITRATION_MODE);
        EXPECT_TRUE(bChecked);
        EXPECT_FALSE(m_doc.IsModified());
    }
}

TEST_F(ViewTest, ModeDialogsClosedWithOkUnchangedKeepTheResults) {
    // 0.1 / 3 has more digits than the dialog shows. Reading the field back would store a slightly
    // different volume and throw the results away, so an untouched field must not be written.
    m_doc.m_system.m_dInitialVolume = 0.1 / 3; // not written back from its shown digits
    m_doc.m_system.m_bResultsValid = true;
    CR4View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    WhenModal<CTitrModeDlg>([](CTitrModeDlg& dlg) { dlg.accept(); });
    RunMenuCommand(view, res::ID_TITRATION_MODE);
    WhenModal<CpXModeDlg>([](CpXModeDlg& dlg) { dlg.accept(); });
    RunMenuCommand(view, res::ID_BUFFER_MODE);
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_doc.m_system.m_dInitialVolume, 0.1 / 3);
}

TEST_F(ViewTest, F1InEveryDialogOpensItsOwnPage) {
    const QStringList names = {QStringLiteral("H^+"), QStringLiteral("B^{2-}")};
    // The dialogs are built directly and shown without a modal loop, so the test can send F1
    // itself.
    CTitrModeDlg titration(m_doc.GetTitration(), names);
    CpXModeDlg buffer(false, 0, names);
    CFormatDlg format(QStringLiteral("%g"));
    CNumberPointsDlg points;
    CFillColDlg fill(0);
    const std::pair<QDialog*, const char*> cases[] = {
        {&titration, "Режим титрования"}, {&buffer, "Режим буфера"},    {&format, "Формат чисел"},
        {&points, "Добавить точку"},      {&fill, "Заполнить столбец"},
    };
    for (const auto& [pDlg, pszKeyword] : cases) {
        SCOPED_TRACE(pszKeyword);
        m_helpAsked.clear();
        pDlg->show();
        pDlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pDlg));
        QTest::keyClick(pDlg, Qt::Key_F1);
        EXPECT_EQ(m_helpAsked, std::vector<std::string>{pszKeyword});
        // Hidden before the next one is shown, so that two dialogs do not compete for the active
        // window.
        pDlg->hide();
    }
}

TEST_F(ViewTest, BufferDialogPreselectsAnExistingComponent) {
    // The system has two components, 0 and 1, so 5 matches neither and the dialog falls back to
    // the first.
    m_doc.m_system.m_nBufferComponent = 5;
    CR4View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    WhenModal<CpXModeDlg>([](CpXModeDlg& dlg) {
        EXPECT_EQ(dlg.GetList()->currentIndex(), 0);
        EXPECT_FALSE(dlg.IsOn());
        dlg.GetUse()->setChecked(true);
        dlg.GetList()->setCurrentIndex(1);
        dlg.accept();
    });
    RunMenuCommand(view, res::ID_BUFFER_MODE);
    EXPECT_EQ(m_doc.m_system.m_nFlags & SF_BUFFER, SF_BUFFER);
    EXPECT_EQ(m_doc.m_system.m_nBufferComponent, 1);
    EXPECT_EQ(view.GetGrid()->model()->headerData(0, Qt::Horizontal).toString(), "pX");
    EXPECT_EQ(CellText(view, 3, 1), "7");
}

TEST_F(ViewTest, PasteBlockFromASpreadsheet) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 3, 1);
    QApplication::clipboard()->setText("0.1\t0.2\r\n0.3\t0.4\r\n");
    // Two rows from row 3 of three need a fourth point, which is asked about first.
    m_messages.m_nReply = platform::MSG_IDYES; // a point more
    RunMenuCommand(view, res::ID_PASTE_BLOCK);
    EXPECT_EQ(view.GetGrid()->model()->rowCount(), 4);
    EXPECT_EQ(CellText(view, 4, 2), "0.4");
    m_messages.m_entries.clear();

    const tavo_test::CSnapshot before = tavo_test::Take(m_doc.m_system);
    // The x in the last cell must stop the whole block, the three good numbers included.
    QApplication::clipboard()->setText("1\t2\n3\tx\n");
    RunMenuCommand(view, res::ID_PASTE_BLOCK);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_TRUE(tavo_test::Same(tavo_test::Take(m_doc.m_system), before));
}

TEST_F(ViewTest, PopupMenuOnRightClickAndMenuKey) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    QMenu* pMenu = view.GetOperationsMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->title(), "Операции");
    const QRect cell = view.GetGrid()->visualRect(view.GetGrid()->model()->index(1, 1));
    QTest::mouseClick(view.GetGrid()->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    EXPECT_TRUE(pMenu->isVisible());
    // An open popup would take the next click itself.
    pMenu->hide();
    ClickCell(view, 2, 2);
    QTest::keyClick(view.GetGrid(), Qt::Key_Menu);
    ASSERT_TRUE(pMenu->isVisible());
    // By key the popup has no mouse position to follow, so it opens 10 pixels in from the top left
    // corner of the current cell.
    const QPoint expected =
        view.GetGrid()->viewport()->mapToGlobal(cell.topLeft() + QPoint(10, 10));
    EXPECT_LE((pMenu->pos() - expected).manhattanLength(), 2);
    pMenu->hide();
}

TEST_F(ViewTest, NumberFormatFromTheProfileAndTheDialog) {
    platform::CProfileHooks& hooks = platform::GetProfileHooks();
    // Used as a printf format this text would read and write through arguments that are not
    // passed, so it has to be replaced by %g before a number is shown with it.
    hooks.fnWriteProfile(CFormBaseView::FORMATS_SECTION, "CR3View", "%s%s%n");
    CR3View view(m_doc);
    view.OnInitialUpdate();
    EXPECT_EQ(view.GetFormat(), "%g"); // a stored value that is none of the seven
    ShowActive(view);
    WhenModal<CFormatDlg>([](CFormatDlg& dlg) {
        EXPECT_EQ(dlg.GetFormat(), "%g");
        // Entry 3 of the list is %.2f, which turns the small second sample into 0.00.
        dlg.GetList()->setCurrentIndex(3);
        EXPECT_EQ(dlg.GetExample(), "2.30; 0.00; 5092994.00");
        dlg.accept();
    });
    RunMenuCommand(view, res::ID_NUMBER_FORMAT);
    EXPECT_EQ(view.GetFormat(), "%.2f");
    EXPECT_EQ(CellText(view, 1, 1), "0.01");
    EXPECT_EQ(hooks.fnGetProfile(CFormBaseView::FORMATS_SECTION, "CR3View"), "%.2f");
    hooks.fnWriteProfile(CFormBaseView::FORMATS_SECTION, "CR3View", "");
}

TEST_F(ViewTest, AMissingFormatIsStoredAsG) {
    CR5View view(m_doc);
    // The initial update finds no format for this view and writes the default itself.
    view.OnInitialUpdate();
    EXPECT_EQ(platform::GetProfileHooks().fnGetProfile(CFormBaseView::FORMATS_SECTION, "CR5View"),
              "%g");
}

TEST(FormatDlg, SelectsTheGivenFormatOrElseG) {
    CFormatDlg known(QStringLiteral("%12.8f"));
    EXPECT_EQ(known.GetList()->currentIndex(), 4);
    // %12.8f pads to 12 characters, hence the leading blanks: 2.30258509 has 10, so two come
    // first.
    EXPECT_EQ(known.GetExample(), "  2.30258509;   0.00000010; 5092994.00000010");
    // A valid printf format, but not one of the list, so it counts as unknown.
    CFormatDlg unknown(QStringLiteral("%5.3f"));
    EXPECT_EQ(unknown.GetList()->currentIndex(), 0);
    EXPECT_EQ(unknown.GetFormat(), "%g");
}

} // namespace
