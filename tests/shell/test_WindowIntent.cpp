// The main window tells the user what happened: plan values that cannot be
// solved before a run, failed points after it, the counts of the system at
// all times; a click in the tree leaves the keys to the grid; a grid prints
// as a table of all its rows.
#include "ShellFixture.h"

#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/DataPages.h"
#include "shell/GridPrint.h"
#include "shell/StatusBar.h"
#include "shell/ViewRegistry.h"
#include "views/ui/CR3View.h"
#include "views/ui/CR5View.h"
#include "views/ui/GridWidget.h"
#include "views/ui/R1View.h"
#include "views/ui/SystemTitleDlg.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

// Opens a phosphoric acid buffer in the main window, works it with clicks, commands and
// timer-answered dialogs, and reads back the status bar, log, grids, information view and recorded
// messages. Each window test begins with StartPhosphate, which also waits until the frame is
// exposed. Total writes straight into the plan array, past the document, while SetPlanTotal,
// InsertPoints and the commands change the plan through it, and the views are expected to follow.
// The layout test at the end needs no window and checks the page division from sizes alone.
class WindowIntent : public ShellTest {
protected:
    // The phosphoric acid buffer: H^+ fixed by pH, PO_4^{3-} 0.01 at 49 points.
    bool StartPhosphate() {
        // The grid pages must be registered before Start for the window to have them; the loop
        // below takes them out again even when Start fails, so later tests do not inherit them.
        shell::RegisterGridPages();
        const bool bStarted =
            Start({QString::fromStdString(Sample("phosphoric-acid-buffer.tavo"))});
        for (int k = shell::NODE_COMPONENTS; k <= shell::NODE_CONC; ++k)
            shell::RegisterDataView(k, nullptr);
        // ASSERT macros return void and cannot be used in a function that returns bool, so failure
        // goes back to the caller's ASSERT_TRUE.
        if (!bStarted)
            return false;
        Frame().show();
        return QTest::qWaitForWindowExposed(&Frame());
    }
    // Gives a writable reference to the total of component c at point p, both counted from 0. The
    // plan is stored point after point: Total(2, 1) is element 2 * m_nComponents + 1. Nothing is
    // notified or checked when it is written.
    double& Total(int p, int c) {
        CSystem& s = Doc().m_system;
        return s.m_pPlan[static_cast<size_t>(p) * s.m_nComponents + c];
    }
    // Takes the view number, not the child index: 0 is the root and 4 is child 3.
    void ClickNode(int k) {
        QTreeWidgetItem* pRoot = Tree().topLevelItem(0);
        QTreeWidgetItem* pItem = k == 0 ? pRoot : pRoot->child(k - 1);
        const QRect rc = Tree().visualItemRect(pItem);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rc.left() + 40, rc.center().y()));
    }
    QString StatusNote() { return Frame().GetStatusBar().GetMessagePane()->text(); }
};

TEST_F(WindowIntent, NegativeTotalsThatCannotBeSolvedAreNamedBeforeARun) {
    ASSERT_TRUE(StartPhosphate());
    Total(2, 1) = -0.001; // PO_4^{3-}: no species carries it negatively
    Total(6, 1) = -2e-3;
    Total(4, 0) = -1; // H^+ is the buffer component: its total is not used
    // The command counts as executed although it starts no run; the message is its whole effect.
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_CALC_START));
    EXPECT_FALSE(Doc().IsCalculating());
    ASSERT_EQ(Messages().size(), 1u);
    // The message counts points from 1, so p = 2 and p = 6 become points 3 and 7, in plan order.
    // Point 5 is missing although its H^+ total is -1.
    EXPECT_EQ(Messages()[0], std::string(res::TXT_RUN_NEGATIVE_TOTALS) +
                                 "\nточка 3, компонент \"PO_4^{3-}\": -0.001"
                                 "\nточка 7, компонент \"PO_4^{3-}\": -0.002");
}

TEST_F(WindowIntent, AFailedPointIsSaidMarkedAndItsLogStaysOpen) {
    ASSERT_TRUE(StartPhosphate());
    Total(2, 1) = -0.001;
    // Past the check, as a plug-in's change or an old plan could bring it.
    ASSERT_TRUE(Doc().StartCalculation());
    FinishRun();
    // One bad point does not stop the run: the other 48 are solved, and the note below counts 1 of
    // 49.
    ASSERT_EQ(Doc().GetRunResult().m_nFailed, 1);
    EXPECT_TRUE(Frame().GetLogWnd().isVisible()); // it was hidden before the run
    EXPECT_EQ(StatusNote(),
              U("Расчет закончен с ошибками: не решено точек 1 из 49, первая из них — точка №3. "
                "Подробности в окне лога; в таблице равновесных концентраций эти точки отмечены."));
    EXPECT_TRUE(Frame().GetStatusBar().GetMessagePane()->isVisible());

    auto* pConc = qobject_cast<CR5View*>(Tree().GetView(4));
    ASSERT_NE(pConc, nullptr);
    ClickNode(4);
    const QAbstractItemModel* pModel = pConc->GetGrid()->model();
    // The neighbours of the failed row are looked at too, so a mark on the wrong row or on all
    // rows would be noticed. The headers should read 2, 3 with the cross, and 4.
    for (int p : {1, 2, 3}) {
        SCOPED_TRACE(p);
        const bool bFailed = p == 2;
        EXPECT_EQ(pModel->headerData(p, Qt::Vertical).toString(),
                  bFailed ? U("3 \u2716") : QString::number(p + 1));
        EXPECT_EQ(pModel->index(p, 0).data(Qt::ToolTipRole).isValid(), bFailed);
    }
    // An edit drops the results and with them the marks and the note.
    auto* pPlan = qobject_cast<CR3View*>(Tree().GetView(2));
    // The value 0.01 is the one the sample had here. This edit goes through the document, unlike
    // Total, and that is what clears the mark and the note.
    ASSERT_TRUE(Doc().SetPlanTotal(2, 1, 0.01, pPlan));
    EXPECT_EQ(pModel->headerData(2, Qt::Vertical).toString(), U("3"));
    EXPECT_EQ(StatusNote(), U(res::TXT_IDLE_MESSAGE));
}

TEST_F(WindowIntent, TheInformationViewFollowsEveryChange) {
    ASSERT_TRUE(StartPhosphate());
    // The text box is fetched once and read again while other views are shown, so it must be kept
    // up to date even when hidden.
    QPlainTextEdit* pText = Frame().GetInfoView().GetTextBox();
    EXPECT_TRUE(pText->toPlainText().contains(U("Число точек плана: 49")));
    // Each command is run with the view it works on in front: the plan for a new point, the
    // component matrix for a new species.
    ClickNode(2);
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_ADD_POINT));
    EXPECT_TRUE(pText->toPlainText().contains(U("Число точек плана: 50")));
    ClickNode(1);
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_ADD_SPECIES));
    EXPECT_TRUE(pText->toPlainText().contains(U("Общее число частиц: 7")));
}

TEST_F(WindowIntent, AClickInTheTreeLeavesTheKeysToTheGridAndTheIconsSayWhatTheyMean) {
    ASSERT_TRUE(StartPhosphate());
    ClickNode(2);
    auto* pPlan = qobject_cast<CR3View*>(Tree().GetView(2));
    ASSERT_NE(pPlan, nullptr);
    EXPECT_TRUE(pPlan->GetGrid()->hasFocus());

    CMyStatusBar& bar = Frame().GetStatusBar();
    // Direct children only, so that widgets nested inside a pane do not add tips of their own.
    const QList<QWidget*> panes = bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The lambda reads the tips afresh at each call; panes without a tip are skipped, and the rest
    // come in the order of the children.
    auto tips = [&] {
        QStringList list;
        for (QWidget* pPane : panes)
            if (!pPane->toolTip().isEmpty())
                list.append(pPane->toolTip());
        return list;
    };
    EXPECT_EQ(tips(), (QStringList{U(res::TXT_STATUS_SAVED_TIP), U(res::TXT_STATUS_INVALID_TIP)}));
    // Only the first tip changes. The second still says that the results are not valid, because
    // nothing has been calculated.
    Doc().SetModifiedFlag(MODIFIED_DATA);
    EXPECT_EQ(tips(),
              (QStringList{U(res::TXT_STATUS_MODIFIED_TIP), U(res::TXT_STATUS_INVALID_TIP)}));
}

TEST_F(WindowIntent, EditPasteOfTheMainMenuPastesABlockIntoTheGrid) {
    ASSERT_TRUE(StartPhosphate());
    ClickNode(2);
    auto* pPlan = qobject_cast<CR3View*>(Tree().GetView(2));
    ASSERT_TRUE(pPlan->GetGrid()->hasFocus());
    // Grid cells count the header row and column, so cell (48, 2) is point 47 of component 1. The
    // two pasted lines thus fill points 47 and 48, the last of the 49.
    pPlan->GetGrid()->SetCurrentCell(48, 2);
    // The decimal commas must be read as such, and the final line break must not count as a third
    // row, which would run past the end of the plan.
    QApplication::clipboard()->setText(QStringLiteral("0,02\n0,03\n"));
    // The actions take their enabled state from this update, and trigger() does nothing on a
    // disabled action.
    Frame().UpdateCommandUI();
    ASSERT_TRUE(Frame().GetAction(res::ID_EDIT_PASTE)->isEnabled());
    Frame().GetAction(res::ID_EDIT_PASTE)->trigger();
    EXPECT_EQ(Total(47, 1), 0.02);
    EXPECT_EQ(Total(48, 1), 0.03);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WindowIntent, AfterADialogTheKeysGoToTheGridNotTheTree) {
    ASSERT_TRUE(StartPhosphate());
    Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    ClickNode(2);
    Tree().setFocus(); // as after moving in the tree with the keys
    // Queued before the command, which does not return until its modal dialog is closed.
    QTimer::singleShot(0, [] {
        if (QWidget* pDlg = QApplication::activeModalWidget())
            static_cast<QDialog*>(pDlg)->accept();
    });
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_NUMBER_FORMAT));
    auto* pPlan = qobject_cast<CR3View*>(Tree().GetView(2));
    // The window's focus child: it has the keys once the window is active
    // again (the offscreen platform does not hand the activation back).
    EXPECT_EQ(Frame().focusWidget(), pPlan->GetGrid());
}

TEST_F(WindowIntent, ABlankTitleIsRefusedAndTheDialogStaysOpen) {
    ASSERT_TRUE(StartPhosphate());
    bool bStayedOpen = false;
    // Capturing by reference works because the click below returns only after the dialog has
    // closed, while the locals still exist.
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<CSystemTitleDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        // Blanks are not an empty string, so a plain test for emptiness would let this title
        // through.
        pDlg->GetEdit()->setText(QStringLiteral("   "));
        // Return is pressed in the edit instead of calling accept(), which covers the way a user
        // confirms the dialog.
        QTest::keyClick(pDlg->GetEdit(), Qt::Key_Return);
        bStayedOpen = pDlg->isVisible();
        pDlg->reject();
    });
    QTest::mouseClick(Frame().GetInfoView().GetTitleButton(), Qt::LeftButton);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_EQ(Messages(), std::vector<std::string>{res::TXT_TITLE_BLANK});
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), U("Фосфорная кислота 0,01 М при pH от 1 до 13"));
}

TEST_F(WindowIntent, PrintPreviewOfAGridHasEveryRowOnItsPages) {
    ASSERT_TRUE(StartPhosphate());
    ClickNode(2);
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_ADD_POINT)); // 50 points
    // The command above made 49 points into 50; seven insertions of 10 bring them to 120.
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(Doc().InsertPoints(0, 10, nullptr)); // 120 points: more than a page
    int nPreviewPages = 0;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        auto* pPreview = pDlg->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(pPreview, nullptr);
        // The pages are counted while the dialog is open; after the reject the preview widget may
        // be gone.
        nPreviewPages = pPreview->pageCount();
        pDlg->reject();
    });
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    EXPECT_GE(nPreviewPages, 2); // a picture of the widget would be one page
}

TEST(GridPrintLayout, EveryRowAndColumnIsOnAPageWithTheHeaders) {
    // nRows and nCols include the header row and column, while nRowsPerPage counts data rows only:
    // 8 rows at 3 a page are 7 data rows, split into 1-3, 4-6 and 7-7. The header column takes its
    // width on each page: with widths 10, 40, 40, 40 and a page of 100, columns 1 and 2 fit at 90,
    // and column 3 would make 130, so it moves to the next page.
    struct Case {
        const char* pszName;
        int nRows, nCols;
        std::vector<int> aWidths;
        int nWidth, nRowsPerPage;
        // Each page is first row, last row, first column, last column, both ends included; the
        // headers at index 0 are implied. A last row below the first, as in {1, 0, 1, 2}, means a
        // page with headers and no data.
        std::vector<shell::CGridPage> pages;
    } cases[] = {
        {"fits one page", 4, 3, {10, 20, 20}, 100, 10, {{1, 3, 1, 2}}},
        {"rows run down the pages",
         8,
         2,
         {10, 20},
         100,
         3,
         {{1, 3, 1, 1}, {4, 6, 1, 1}, {7, 7, 1, 1}}},
        {"columns go across, down first",
         3,
         4,
         {10, 40, 40, 40},
         100,
         5,
         {{1, 2, 1, 2}, {1, 2, 3, 3}}},
        {"a column wider than the page has a page of its own",
         2,
         3,
         {10, 200, 20},
         100,
         5,
         {{1, 1, 1, 1}, {1, 1, 2, 2}}},
        {"headers only", 1, 3, {10, 20, 20}, 100, 5, {{1, 0, 1, 2}}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share one comparison.
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(shell::LayoutGridPages(c.nRows, c.nCols, c.aWidths, c.nWidth, c.nRowsPerPage),
                  c.pages);
    }
}

} // namespace
