// The grid views do what the user meant, driven by real keys and clicks: the
// popup acts on the cell clicked, removals name what goes, pasting works
// from the keyboard, a decimal comma is a number, names are never blank.
#include "ViewTestUtil.h"

#include "platform/CodePage.h"
#include "platform/ProfileHooks.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "views/ui/CR2View.h"
#include "views/ui/CR3View.h"

#include <QClipboard>
#include <QMenu>

using gridtest::GridTest;
using namespace viewtest;

namespace {

// Drives the plan and component views with real keys and clicks, then checks the system in m_doc,
// the message last recorded and the grid's selection. The fixture gives a profile in memory and
// the diacid system, marked unmodified. A popup command takes two steps in this order:
// RightClickCell opens the popup, then ChooseInPopup asserts that it is open, hides it and runs
// the command. The reply in m_messages.m_nReply has to be set before the command asks.
class ViewIntent : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        platform::UseMemoryProfile();
        gridtest::BuildDiacid3(m_doc.m_system);
        m_doc.SetModifiedFlag(MODIFIED_NONE);
    }
    // The grid counts rows and columns from 1, the item model from 0. Unlike ClickCell this does
    // not scroll, so the cell must be in sight already.
    void RightClickCell(CFormBaseView& view, int nRow, int nCol) {
        CGridWidget* pGrid = view.GetGrid();
        const QModelIndex index = pGrid->model()->index(nRow - 1, nCol - 1);
        QTest::mouseClick(pGrid->viewport(), Qt::RightButton, Qt::NoModifier,
                          pGrid->visualRect(index).center());
    }
    // Chooses command nId in the popup the right click opened.
    void ChooseInPopup(CFormBaseView& view, unsigned nId) {
        QMenu* pMenu = view.GetOperationsMenu();
        ASSERT_TRUE(pMenu->isVisible());
        // RunMenuCommand triggers the action itself, so the popup is closed first; what counts is
        // the cell the right click made current.
        pMenu->hide();
        RunMenuCommand(view, nId);
    }
    // The plan is stored point by point with two components each, so this holds just for the
    // two-component system of the fixture.
    std::vector<double> PlanColumn(int c) const {
        std::vector<double> a;
        for (int p = 0; p < m_doc.m_system.m_nPoints; ++p)
            a.push_back(m_doc.m_system.m_pPlan[p * 2 + c]);
        return a;
    }
    std::string LastMessage() const {
        return m_messages.m_entries.empty()
                   ? std::string()
                   : platform::Cp1251ToUtf8(m_messages.m_entries.back().strText);
    }
};

TEST_F(ViewIntent, RightClickMakesTheClickedCellCurrentBeforeThePopupActs) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    // Start elsewhere, so that the right click has to move the current cell.
    ClickCell(view, 1, 1);
    RightClickCell(view, 3, 2);
    const CGridSel sel = view.GetGrid()->GetSel();
    EXPECT_EQ(std::make_pair(sel.m_nRow, sel.m_nCol), std::make_pair(3, 2));

    // The question names the point; No keeps it, Yes removes that one.
    m_messages.m_nReply = platform::MSG_IDNO;
    ChooseInPopup(view, res::ID_REMOVE_POINT);
    EXPECT_EQ(LastMessage(), "Вы уверены, что хотите удалить точку №3?");
    EXPECT_EQ(m_doc.m_system.m_nPoints, 3);
    // The popup was hidden by the first choice and has to be opened again.
    RightClickCell(view, 3, 2);
    m_messages.m_nReply = platform::MSG_IDYES;
    ChooseInPopup(view, res::ID_REMOVE_POINT);
    EXPECT_EQ(PlanColumn(0), (std::vector<double>{0.01, 0.02}));
}

TEST_F(ViewIntent, RightClickInsideTheSelectionKeepsIt) {
    ASSERT_TRUE(m_doc.InsertPoints(2, 1, nullptr)); // four points: 0.01 0.02 0.03 0
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 2, 1);
    CGridWidget* pGrid = view.GetGrid();
    // Model index (2, 0) is grid row 3, so rows 2 and 3 are selected before the right click lands
    // inside them.
    QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      pGrid->visualRect(pGrid->model()->index(2, 0)).center());
    RightClickCell(view, 3, 1);
    const CGridSel sel = pGrid->GetSel();
    EXPECT_EQ(std::make_pair(sel.Row1(), sel.Row2()), std::make_pair(2, 3));

    m_messages.m_nReply = platform::MSG_IDYES;
    ChooseInPopup(view, res::ID_REMOVE_SELECTED_POINTS);
    EXPECT_NE(LastMessage().find("Точки №2–3, всего 2."), std::string::npos) << LastMessage();
    EXPECT_EQ(PlanColumn(0), (std::vector<double>{0.01, 0}));
}

TEST_F(ViewIntent, RemovingASpeciesNamesIt) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 1, 1);
    RightClickCell(view, 4, 1); // HB^-
    m_messages.m_nReply = platform::MSG_IDYES;
    ChooseInPopup(view, res::ID_REMOVE_SPECIES);
    EXPECT_EQ(LastMessage(), "Вы уверены, что хотите удалить частицу №4 \"HB^-\"?");
    ASSERT_EQ(m_doc.m_system.m_nSpecies, 4);
    // H_2B moves up from index 4 into the freed place.
    EXPECT_STREQ(m_doc.m_system.GetName(3), "H_2B");
}

TEST_F(ViewIntent, CtrlVPastesABlockInTheGridAndAskedBeforeAddingPoints) {
    CR3View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    ClickCell(view, 2, 1);
    // As a Russian spreadsheet copies it: decimal commas, CR LF.
    QApplication::clipboard()->setText("0,5\t1,5e-3\r\n0,25\t2e-3\r\n");
    CCommandState state;
    ASSERT_TRUE(view.GetCommandState(res::ID_EDIT_PASTE, state));
    EXPECT_TRUE(state.m_bEnabled); // "Правка" > "Вставить" too
    // Two rows from row 2 fill the three-point plan exactly, so nothing is asked.
    QTest::keyClick(view.GetGrid(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(m_messages.m_entries.empty());
    EXPECT_EQ(PlanColumn(0), (std::vector<double>{0.01, 0.5, 0.25}));
    EXPECT_EQ(PlanColumn(1), (std::vector<double>{0.005, 1.5e-3, 2e-3}));

    // Longer than the plan: asked first; No pastes nothing.
    ClickCell(view, 3, 1);
    m_messages.m_nReply = platform::MSG_IDNO;
    QTest::keyClick(view.GetGrid(), Qt::Key_Insert, Qt::ShiftModifier);
    ASSERT_EQ(m_messages.m_entries.size(), 1u);
    EXPECT_EQ(m_messages.m_entries[0].nButtons, platform::MSG_YESNO);
    EXPECT_EQ(PlanColumn(0), (std::vector<double>{0.01, 0.5, 0.25}));
    m_messages.m_nReply = platform::MSG_IDYES;
    view.OnCommand(res::ID_EDIT_PASTE);
    // Row 3 takes 0.5 and a new fourth point takes 0.25; the 0.5 in row 2 is from the first paste.
    EXPECT_EQ(PlanColumn(0), (std::vector<double>{0.01, 0.5, 0.5, 0.25}));
}

TEST_F(ViewIntent, NamesAreNeverBlankAndACutIsSaid) {
    CR2View view(m_doc);
    view.OnInitialUpdate();
    ShowActive(view);
    // lgK is column 1 and the components follow from column 2, so with two of them the names are
    // in column 4.
    const int nNameCol = m_doc.m_system.m_nComponents + 2;
    struct Case {
        int nRow; // the component H^+ and the species OH^-
        QString strTyped;
        const char* pszMessage;
        std::string strStored;
    } cases[] = {
        {1, QStringLiteral("   "), res::TXT_NAME_BLANK, "H^+"},
        {3, QStringLiteral(" "), res::TXT_NAME_BLANK, "OH^-"},
        {3, QString(150, QLatin1Char('x')), res::TXT_NAME_CUT, std::string(99, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszMessage);
        m_messages.m_entries.clear();
        ClickCell(view, c.nRow, nNameCol);
        // F2 opens the present name selected, Delete empties it, and the typed text is then the
        // whole entry.
        QTest::keyClick(view.GetGrid(), Qt::Key_F2);
        QTest::keyClick(view.GetEdit(), Qt::Key_Delete);
        QTest::keyClicks(view.GetEdit(), c.strTyped);
        QTest::keyClick(view.GetEdit(), Qt::Key_Return);
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(LastMessage(), c.pszMessage);
        // A blank name is refused and the old one stays; a long one is stored, cut from 150 to 99
        // characters, with a message as well.
        EXPECT_EQ(m_doc.m_system.GetName(c.nRow - 1), c.strStored);
    }
    EXPECT_EQ(view.GetGrid()->model()->headerData(1, Qt::Horizontal).toString(), "H^+");
}

} // namespace
