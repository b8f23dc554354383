// Ctrl+Z after each kind of edit gives the document back as it was saved;
// Ctrl+Y and Ctrl+Shift+Z make the edit again. The menu names the step.
#include "ShellFixture.h"

#include "../views/ui/ViewTestUtil.h"

#include "model/DocFile.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/DataPages.h"
#include "shell/UndoCommands.h"
#include "shell/ViewRegistry.h"
#include "views/ui/FormBaseView.h"
#include "views/ui/R1View.h"
#include "views/ui/SystemTitleDlg.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>
#include <vector>

using namespace shelltest;

namespace {

// Makes edits of many kinds in a real window and compares the document's saved bytes before the
// edit, after it, after undo and after redo. Edits come through the grids, the operations menu, a
// dialog or the document's own methods, and undo and redo mostly through the keyboard. The checks
// also cover what the user sees: the grid cells, the edit box, the menu text and the toolbar
// buttons. A run is either really carried out or imitated by resetting the document's done event.
// The last test needs no window and reads the undo memory limit from a profile held in memory.
class UndoWindow : public ShellTest {
protected:
    void SetUp() override {
        // Registered before Start so that the window has the grid pages, and unregistered before
        // the assertion, which would otherwise leave SetUp with the pages still registered.
        shell::RegisterGridPages();
        const bool bStarted = Start({QString::fromStdString(Sample("edta-ca-mg-activity.tavo"))});
        for (int k = shell::NODE_COMPONENTS; k <= shell::NODE_CONC; ++k)
            shell::RegisterDataView(k, nullptr);
        ASSERT_TRUE(bStarted);
        ShowActive();
    }
    CFormBaseView& ShowGrid(int k) {
        ClickNode(k);
        return *dynamic_cast<CFormBaseView*>(Tree().GetView(k));
    }
    // Finds the command by the number in the action's data, so it works whatever the menu text is.
    // An unknown number is recorded as a failure and nothing is run.
    void RunViewCommand(CFormBaseView& view, unsigned nId) {
        for (QAction* pAction : view.GetOperationsMenu()->actions())
            if (pAction->data().toUInt() == nId) {
                pAction->trigger();
                return;
            }
        ADD_FAILURE() << "no command " << nId;
    }
    // Puts the cells into one list, row after row and without headings, so a whole grid can be
    // compared at once.
    static QStringList Cells(CFormBaseView& view) {
        QStringList texts;
        const QAbstractItemModel* pModel = view.GetGrid()->model();
        for (int r = 0; r < pModel->rowCount(); ++r)
            for (int c = 0; c < pModel->columnCount(); ++c)
                texts.append(pModel->index(r, c).data().toString());
        return texts;
    }
    QString UndoText() {
        // Brings the action's text up to date first, so that it names the latest step.
        Frame().UpdateCommandUI();
        return Frame().GetAction(res::ID_EDIT_UNDO)->text();
    }
};

TEST_F(UndoWindow, CtrlZAfterEachKindOfEditGivesTheSavedDocumentBack) {
    const int nc = Doc().m_system.m_nComponents;
    // The name the menu must show for a step, together with the edit that makes it.
    struct Case {
        const char* pszStep;
        std::function<void()> fnEdit;
    };
    const std::vector<Case> cases = {
        {res::TXT_STEP_LGK,
         [&] {
             CFormBaseView& view = ShowGrid(shell::NODE_COMPONENTS);
             // Row nc + 1 is the first after as many rows as there are components; column 1 is
             // lgK.
             viewtest::ClickCell(view, nc + 1, 1);
             viewtest::TypeIntoCell(view, QStringLiteral("7.5"));
         }},
        {res::TXT_STEP_NAME,
         [&] {
             CFormBaseView& view = ShowGrid(shell::NODE_COMPONENTS);
             // The name follows lgK and the nc component columns, so it is column nc + 2: with 3
             // components, column 5.
             viewtest::ClickCell(view, nc + 1, nc + 2);
             viewtest::TypeIntoCell(view, QStringLiteral("CuL"));
         }},
        {res::TXT_STEP_ADD_SPECIES,
         [&] { RunViewCommand(ShowGrid(shell::NODE_COMPONENTS), res::ID_ADD_SPECIES); }},
        {res::TXT_STEP_PLAN_TOTAL,
         [&] {
             CFormBaseView& view = ShowGrid(shell::NODE_PLAN);
             viewtest::ClickCell(view, 1, 1);
             viewtest::TypeIntoCell(view, QStringLiteral("0.25"));
         }},
        {res::TXT_STEP_FILL,
         [&] {
             // The plan is put on show first, although the fill goes straight to the document, so
             // that the check after the undo looks at the plan's cells.
             ShowGrid(shell::NODE_PLAN);
             ASSERT_TRUE(Doc().FillPlanColumn(0, 0.125, 0.001, nullptr));
         }},
        {res::TXT_STEP_ADD_POINTS,
         [&] { RunViewCommand(ShowGrid(shell::NODE_PLAN), res::ID_ADD_POINT); }},
        {res::TXT_STEP_TITLE,
         [&] {
             QTreeWidgetItem* pRoot = Tree().topLevelItem(0);
             // Clicking the root brings up the information view, which has the title button.
             QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                               Tree().visualItemRect(pRoot).center());
             // The click on the button opens a modal dialog and doesn't return until it closes.
             // The timer is set before it and fires inside the dialog's own event loop, where it
             // fills in the title and accepts.
             QTimer::singleShot(0, [] {
                 auto* pDlg = qobject_cast<CSystemTitleDlg*>(QApplication::activeModalWidget());
                 ASSERT_NE(pDlg, nullptr);
                 pDlg->GetEdit()->setText(QStringLiteral("Новое название"));
                 pDlg->accept();
             });
             QTest::mouseClick(Frame().GetInfoView().GetTitleButton(), Qt::LeftButton);
             // The offscreen platform has no window manager to give it back.
             Frame().activateWindow();
             // The keys pressed after this edit need the main window to be active again.
             ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
         }},
        {res::TXT_STEP_RUN_SETTINGS,
         [&] {
             ASSERT_TRUE(Doc().ChangeRunSettings(res::TXT_STEP_RUN_SETTINGS, [&] {
                 // The flag is flipped, not set, so the document changes whichever way the sample
                 // had it. The charge changes in the same call, and one Ctrl+Z must take back
                 // both.
                 Doc().m_system.m_nFlags ^= SF_ACTIVITY;
                 Doc().m_system.m_pCharges[0] += 1;
                 Doc().SetModifiedFlag(MODIFIED_DATA);
                 return true;
             }));
         }},
        {res::TXT_STEP_GRAPH_COLORS,
         [&] {
             // A change to the graphs is undone like one to the data, although it sets a different
             // modified mark.
             ASSERT_TRUE(Doc().ChangeGraphSettings(res::TXT_STEP_GRAPH_COLORS, [&] {
                 Doc().m_graphics.m_aColors[3] = 0x123456;
                 Doc().SetModifiedFlag(MODIFIED_GRAPHS);
                 return true;
             }));
         }},
    };
    // What each grid shows of the saved document.
    std::map<int, QStringList> cells;
    // Taken before any edit, for the two grids the cases work in; a case that ends on the
    // information view has no grid to compare.
    for (int k : {shell::NODE_COMPONENTS, shell::NODE_PLAN})
        cells[k] = Cells(ShowGrid(k));
    const std::vector<uint8_t> before = Saved();
    const QString strTitle = Tree().topLevelItem(0)->text(0);
    EXPECT_FALSE(Frame().GetAction(res::ID_EDIT_UNDO)->isEnabled());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszStep);
        c.fnEdit();
        const std::vector<uint8_t> after = Saved();
        // An edit without effect would make the comparisons after undo meaningless, so the test
        // stops here.
        ASSERT_NE(after, before);
        // The menu text is the undo label, the step's name and, after a tab, the shortcut.
        EXPECT_EQ(UndoText(), U(res::TXT_UNDO_MENU) + ' ' + U(c.pszStep) + "\tCtrl+Z");
        EXPECT_TRUE(Frame().GetAction(res::ID_EDIT_UNDO)->isEnabled());

        Press(Qt::ControlModifier, Qt::Key_Z);
        EXPECT_EQ(Saved(), before);
        // Each case starts from the saved state, so a single undo must also clear the modified
        // mark.
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Tree().topLevelItem(0)->text(0), strTitle);
        // The grid on show has its cells back too.
        if (auto* pView = dynamic_cast<CFormBaseView*>(Tree().GetView(Tree().GetShownView()))) {
            EXPECT_EQ(Cells(*pView), cells[Tree().GetShownView()]);
            // The edit box repeats the current cell and must not keep the text typed before the
            // undo.
            EXPECT_EQ(pView->GetEdit()->text(), pView->GetGrid()->currentIndex().data().toString());
        }
        // Redo is tried with both of its shortcuts and an undo in between. The last undo returns
        // the document to its saved state, which the next case starts from.
        Press(Qt::ControlModifier, Qt::Key_Y);
        EXPECT_EQ(Saved(), after);
        EXPECT_TRUE(Doc().IsModified());
        Press(Qt::ControlModifier, Qt::Key_Z);
        Press(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
        EXPECT_EQ(Saved(), after);
        Press(Qt::ControlModifier, Qt::Key_Z);
        EXPECT_EQ(Saved(), before);
    }
}

TEST_F(UndoWindow, AnEditTakenBackAfterARunShowsItsConcentrationsAgain) {
    ASSERT_TRUE(Frame().ExecuteCommand(res::ID_CALC_START));
    FinishRun();
    ASSERT_TRUE(Doc().m_system.m_bResultsValid);
    CFormBaseView& conc = ShowGrid(shell::NODE_CONC);
    const QStringList computed = Cells(conc);
    // Replaces each cell's text with 0 in a second list, and so makes sure the run gave something
    // other than zeros. Otherwise the last comparison could pass with no results at all.
    ASSERT_NE(computed, Cells(conc).replaceInStrings(QRegularExpression("^.*$"), "0"));

    CFormBaseView& plan = ShowGrid(shell::NODE_PLAN);
    plan.GetGrid()->SetCurrentCell(1, 1);
    QTest::keyClicks(plan.GetGrid(), "0.5");
    // Typing in the grid moves the focus to the edit box, so Return goes to whichever widget has
    // the focus now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // A new total in the plan makes the computed concentrations invalid, and the view shows zeros
    // for them.
    ASSERT_FALSE(Doc().m_system.m_bResultsValid);
    ShowGrid(shell::NODE_CONC);
    EXPECT_EQ(conc.GetGrid()->model()->index(1, 1).data().toString(), "0");

    // No new run is made: the undo itself has to bring the computed values back, and the view on
    // show has to display them.
    Press(Qt::ControlModifier, Qt::Key_Z);
    EXPECT_TRUE(Doc().m_system.m_bResultsValid);
    EXPECT_EQ(Cells(conc), computed) << "valid results are the computed ones, not zeros";
}

TEST_F(UndoWindow, ToolbarButtonsFollowTheStepsAndARunDisablesThem) {
    // The buttons themselves are looked up, so the test sees what the toolbar shows and not only
    // the state of the actions.
    QToolButton* pUndo = qobject_cast<QToolButton*>(
        Frame().GetToolBar().widgetForAction(Frame().GetAction(res::ID_EDIT_UNDO)));
    QToolButton* pRedo = qobject_cast<QToolButton*>(
        Frame().GetToolBar().widgetForAction(Frame().GetAction(res::ID_EDIT_REDO)));
    ASSERT_NE(pUndo, nullptr);
    ASSERT_NE(pRedo, nullptr);
    EXPECT_FALSE(pUndo->isEnabled());
    // The edit goes to the document and not through a view, and the button has to follow without a
    // call to UpdateCommandUI.
    ASSERT_TRUE(Doc().SetPlanTotal(0, 0, 0.5, nullptr));
    EXPECT_TRUE(pUndo->isEnabled());
    // The tooltip has the menu's label without the & that marks its shortcut letter.
    EXPECT_EQ(pUndo->toolTip(),
              U(res::TXT_UNDO_MENU).remove('&') + ' ' + U(res::TXT_STEP_PLAN_TOTAL));
    QTest::mouseClick(pUndo, Qt::LeftButton);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(pRedo->isEnabled());
    EXPECT_FALSE(pUndo->isEnabled());

    // During a run neither can be used, and the key is refused like any edit.
    Doc().m_system.m_hDoneEvent->Reset();
    // Resetting the event doesn't touch the buttons, so their state is refreshed by hand.
    Frame().UpdateCommandUI();
    EXPECT_FALSE(pRedo->isEnabled());
    EXPECT_FALSE(Frame().ExecuteCommand(res::ID_EDIT_REDO));
    EXPECT_FALSE(Doc().Redo());
    // One message in all: the two refused attempts above must not give two.
    EXPECT_EQ(Messages(), std::vector<std::string>{res::LoadStrUtf8(144)});
    Doc().m_system.m_hDoneEvent->Set();
    // With the event set again the refresh enables the button, which a click needs to have any
    // effect.
    Frame().UpdateCommandUI();
    QTest::mouseClick(pRedo, Qt::LeftButton);
    EXPECT_TRUE(Doc().IsModified());
}

// Keeps profile values in a map under section and entry joined by a backslash. A missing entry
// gives the caller's default, and a second write replaces the first.
class CMemoryProfile : public IProfileStore {
public:
    std::string GetProfileString(const std::string& strSection, const std::string& strEntry,
                                 const std::string& strDefault) override {
        auto it = m_values.find(strSection + "\\" + strEntry);
        return it == m_values.end() ? strDefault : it->second;
    }
    bool WriteProfileString(const std::string& strSection, const std::string& strEntry,
                            const std::string& strValue) override {
        m_values[strSection + "\\" + strEntry] = strValue;
        return true;
    }
    std::map<std::string, std::string> m_values;
};

// The value counts megabytes and the limit bytes, so "16" gives 16 * 1048576 = 16777216. Zero, a
// negative number, a number with text after it and one that is too large all give the default.
TEST(UndoMemorySetting, AWholeNumberOfMegabytesOrTheDefault) {
    const struct {
        const char* pszValue;
        size_t nLimit;
    } kCases[] = {
        {nullptr, CUndoStack::DEFAULT_LIMIT},
        {"16", size_t(16) << 20},
        {"1", size_t(1) << 20},
        {"0", CUndoStack::DEFAULT_LIMIT},
        {"-5", CUndoStack::DEFAULT_LIMIT},
        {"12 MB", CUndoStack::DEFAULT_LIMIT},
        {"99999999999", CUndoStack::DEFAULT_LIMIT},
    };
    for (const auto& c : kCases) {
        // A null pointer can't be put into the trace as text, so it gets a label.
        SCOPED_TRACE(c.pszValue != nullptr ? c.pszValue : "(none)");
        CMemoryProfile profile;
        // Null stands for a profile with no entry at all, which differs from an entry that can't
        // be used.
        if (c.pszValue != nullptr)
            profile.WriteProfileString("Settings", "UndoMemoryMB", c.pszValue);
        CDoc doc;
        // Starts from a limit that no case expects, so the default has to be set actively and
        // can't simply be left over from a new document.
        doc.GetUndoStack().SetLimit(12345);
        shell::ApplyUndoMemorySetting(profile, doc);
        EXPECT_EQ(doc.GetUndoStack().GetLimit(), c.nLimit);
    }
}

} // namespace
