// The main window: menu bar, accelerators, toolbar, the operations entry,
// the plug-in menu, the minimum size, the help hook and the log window's
// first place.
#include "ShellFixture.h"

#include "calc/ui/CalcHelp.h"
#include "calc/ui/RunSettingsPS.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "model/Doc.h"
#include "platform/HelpRequest.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/CommandTarget.h"
#include "shell/help/HelpHook.h"
#include "shell/StatusBar.h"
#include "shell/ViewRegistry.h"
#include "views/ui/FormatDlg.h"
#include "views/ui/R1View.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolBar>

using namespace shelltest;

namespace {

// Starts the whole application and checks what the user meets in its main window. Tests that need
// a running window call Start() first, then reach the window, the document and the tree through
// Frame(), Doc() and Tree(). Command ids join the parts: GetAction finds the action of an id,
// ExecuteCommand runs it, and UpdateCommandUI sets whether it is enabled. The help hook, the web
// page hook and the data view registry outlive a single window, so a test that sets one also puts
// it back. The closing test needs no window and prints a small view straight to a PDF file.
class MainFrame : public ShellTest {};

// One row per menu entry: the caption, or "-" for a separator, or "MRU" for
// the place of the recent files; with the command id of an item.
struct Row {
    // A tab parts the caption from the key text, and both are compared as one string with the
    // action's text.
    const char* pszText;
    // Read for plain items only. The MRU branch below compares with a literal of its own, so
    // changing the id in that row alone alters no check.
    unsigned nId;
};

// Walks the table and the menu bar in step, entry i against kMenus[i] and item j against items[j].
// Both sizes are asserted before any indexing, so a missing entry stops the test instead of
// reading past the end.
TEST_F(MainFrame, MenuBarHasTheEntriesItemsAndIdsOfTheProgram) {
    ASSERT_TRUE(Start());
    const struct {
        const char* pszTitle;
        std::vector<Row> items;
    } kMenus[] = {
        {"&Файл",
         {{"&Новый\tCtrl+N", 57600},
          {"&Открыть...\tCtrl+O", 57601},
          {"&Сохранить\tCtrl+S", 57603},
          {"Сохранить к&ак...", 57604},
          {"Сохранить результаты...", 32810},
          {"Экспорт результатов...", 33060},
          {"-", 0},
          {"&Печать...\tCtrl+P", 57607},
          {"Просмотр п&ечати", 57609},
          {"Настройки п&ринтера", 57606},
          {"-", 0},
          {"MRU", 57616},
          {"-", 0},
          {"В&ыход", 57665}}},
        {"&Правка",
         {{"&Отменить\tCtrl+Z", 57643},
          {"&Повторить\tCtrl+Y", 57644},
          {"-", 0},
          {"&Копировать\tCtrl+C", 57634},
          {"&Вставить\tCtrl+V", 57637}}},
        {"&Вид",
         {{"&Панель инструментов", 59392}, {"&Строка статуса", 59393}, {"Окно лога", 32788}}},
        {"Операции", {}},
        {"Расчет",
         {{"Старт", 32771},
          {"Стоп", 32787},
          {"Параметры...", 32809},
          {"Термодинамические параметры...", 32811}}},
        {"&Помощь",
         {{"Контекст\tF1", 57666},
          {"Содержание", 32804},
          {"LORIN на web", 32805},
          {"-", 0},
          {"&О программе...", 57664}}},
    };
    const QList<QAction*> entries = Frame().menuBar()->actions();
    ASSERT_EQ(entries.size(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i]->text(), U(kMenus[i].pszTitle));
        // An empty list stands for an entry with no submenu at all, not for an empty one. The
        // operations entry is in this state until a view hands over its menu.
        if (kMenus[i].items.empty()) {
            EXPECT_EQ(entries[i]->menu(), nullptr);
            continue;
        }
        ASSERT_NE(entries[i]->menu(), nullptr);
        const QList<QAction*> items = entries[i]->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(kMenus[i].items.size()));
        for (size_t j = 0; j < kMenus[i].items.size(); ++j) {
            const Row& want = kMenus[i].items[j];
            const QAction* pItem = items[static_cast<qsizetype>(j)];
            if (std::string(want.pszText) == "-") {
                EXPECT_TRUE(pItem->isSeparator()) << j;
            } else if (std::string(want.pszText) == "MRU") {
                // Here the place of the recent files is one disabled item, so it counts as a
                // single entry in the size check above.
                EXPECT_EQ(pItem->data().toUInt(), 57616u);
                EXPECT_FALSE(pItem->isEnabled());
            } else {
                EXPECT_EQ(pItem->text(), U(want.pszText)) << j;
                EXPECT_EQ(pItem->data().toUInt(), want.nId) << j;
                // Compares pointers, not texts: the menu must hold the very action that GetAction
                // returns, or enabling a command by its id would not reach its menu entry.
                EXPECT_EQ(Frame().GetAction(want.nId), pItem);
            }
        }
    }
}

// A command may have several keys, so each key is looked for in the action's list rather than
// compared with the whole of it. Id 57634, for example, answers to both Ctrl+C and Ctrl+Ins.
TEST_F(MainFrame, AcceleratorsReachTheirCommands) {
    ASSERT_TRUE(Start());
    const struct {
        const char* pszKey;
        unsigned nId;
    } kKeys[] = {{"Ctrl+N", 57600}, {"Ctrl+O", 57601},    {"Ctrl+S", 57603},
                 {"Ctrl+P", 57607}, {"Ctrl+C", 57634},    {"Ctrl+Ins", 57634},
                 {"Ctrl+V", 57637}, {"Shift+Ins", 57637}, {"F1", 57666},
                 {"Ctrl+Z", 57643}, {"Ctrl+Y", 57644},    {"Ctrl+Shift+Z", 57644}};
    for (const auto& k : kKeys) {
        const QAction* pAction = Frame().GetAction(k.nId);
        ASSERT_NE(pAction, nullptr);
        EXPECT_TRUE(pAction->shortcuts().contains(QKeySequence(QString::fromLatin1(k.pszKey))))
            << k.pszKey;
    }
}

TEST_F(MainFrame, ToolbarButtonsInOrderWithPromptsAndTooltips) {
    ASSERT_TRUE(Start());
    // A 0 stands for a separator, and the array fixes the order: 17 places, of which 12 are
    // buttons and 5 separators.
    const unsigned kButtons[] = {57600, 57601, 57603, 0,     57643, 57644, 0,     57634, 57637,
                                 0,     57607, 0,     32788, 0,     32771, 32787, 32809};
    const QList<QAction*> actions = Frame().GetToolBar().actions();
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kButtons)));
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const QAction* pAction = actions[static_cast<qsizetype>(i)];
        if (kButtons[i] == 0) {
            EXPECT_TRUE(pAction->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(pAction->data().toUInt(), kButtons[i]);
        EXPECT_FALSE(pAction->icon().isNull()) << kButtons[i];
        // Sharp at 2x: the icon has a pixmap of its own for it.
        EXPECT_EQ(pAction->icon().pixmap(QSize(16, 16), 2.0).size(), QSize(32, 32));
    }
    EXPECT_EQ(Frame().GetAction(32771)->statusTip(),
              U("Начать расчет равновесных концентраций во всех точках плана"));
    EXPECT_EQ(Frame().GetAction(32771)->toolTip(), U("Старт"));
    EXPECT_EQ(Frame().GetAction(32810)->statusTip(),
              U("Сохранить результаты расчета в текстовый файл"));
}

TEST_F(MainFrame, StatusBarShowsReadyWhenIdle) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().GetStatusBar().GetMessagePane()->text(), U("Готово"));
}

// A data view with an operations menu of its own, which it puts into the
// menu bar whenever it is shown, as the grid views do.
class COperationsView : public QLabel, public IDocView {
public:
    // The menu is a member of the view, so the pointer passed to the frame in showEvent stays good
    // as long as the view lives.
    explicit COperationsView(QWidget* pParent)
        : QLabel(QStringLiteral("ops"), pParent), m_menu(QStringLiteral("popup")) {
        m_menu.addAction(QStringLiteral("Добавить точку"));
    }
    // Keeps the hints one by one, so that a test can tell a hint received once from one received
    // twice.
    void OnDocHint(uint32_t nHint, IDocView*) override { m_hints.push_back(nHint); }
    void OnInitialUpdate() override { ++m_nInitialUpdates; }
    QMenu m_menu;
    std::vector<uint32_t> m_hints;
    int m_nInitialUpdates = 0;

protected:
    // The view hands its menu over itself at the moment it becomes visible; 139 is the string id
    // of the entry's title. The frame is found through its static accessor, so the view needs no
    // pointer to it.
    void showEvent(QShowEvent*) override {
        CMainFrame::GetMainFrame()->SetOperationsMenu(&m_menu, 139);
    }
};

TEST_F(MainFrame, OperationsEntryFollowsTheVisibleView) {
    COperationsView* pView = nullptr;
    // The factory must be registered before Start(), which builds the views. It returns the same
    // object twice, once as the widget to show and once as the IDocView to notify.
    shell::RegisterDataView(shell::NODE_PLAN, [&](CDoc&, QWidget* pParent) {
        pView = new COperationsView(pParent);
        return shell::CViewSlot{pView, pView};
    });
    // The result is kept and asserted only after the registration is cleared. Asserting at once
    // would, on a failed start, leave a factory behind that refers to this test's local pView.
    const bool bStarted = Start();
    shell::RegisterDataView(shell::NODE_PLAN, nullptr);
    ASSERT_TRUE(bStarted);
    ASSERT_NE(pView, nullptr);
    // Qt sends show events only once the window itself is visible, and the view offers its menu
    // from showEvent.
    Frame().show();
    // Looks the entry up afresh on each call, so the checks do not rely on the frame keeping the
    // same QAction when the menu changes.
    auto entry = [&] { return Frame().menuBar()->actions()[3]; };

    Tree().setCurrentItem(Tree().topLevelItem(0)->child(1));
    EXPECT_EQ(entry()->menu(), &pView->m_menu);
    EXPECT_EQ(entry()->text(), U("Операции"));
    EXPECT_EQ(Frame().menuBar()->actions().size(), 6);

    // A view without an operations menu: the entry stays, with no submenu.
    Tree().setCurrentItem(Tree().topLevelItem(0));
    EXPECT_EQ(entry()->menu(), nullptr);
    EXPECT_EQ(entry()->text(), U("Операции"));
    Tree().setCurrentItem(Tree().topLevelItem(0)->child(1));
    EXPECT_EQ(entry()->menu(), &pView->m_menu);

    // A title string that does not exist.
    Frame().SetOperationsMenu(nullptr, 99999);
    // With no string for the id, the title falls back to the fixed text "Operation" and the entry
    // does not become blank.
    EXPECT_EQ(entry()->text(), U("Operation"));

    // The registered view takes the tree's hints and initial updates, not the document's.
    EXPECT_EQ(pView->m_nInitialUpdates, 1);
    Doc().Broadcast(HINT_ALL);
    // Exactly one hint is the point here: a view attached to the document as well as to the tree
    // would record the broadcast twice.
    ASSERT_EQ(pView->m_hints.size(), 1u);
    EXPECT_EQ(pView->m_hints[0], HINT_ALL);
    // A new document raises the count of initial updates from 1 to 2 and brings the tree back to
    // view 0, although the plan view was showing.
    Doc().OnNewDocument();
    EXPECT_EQ(pView->m_nInitialUpdates, 2);
    EXPECT_EQ(Tree().GetShownView(), 0);
}

// Adds a menu from outside the frame and ties one of its actions to a command id. That action then
// gets its handler and its enabling in the same way as the built-in commands.
TEST_F(MainFrame, ModulesMenuStandsBeforeHelpAndItsCommandsWaitForTheRun) {
    ASSERT_TRUE(Start());
    QMenu modules(U("Модули"));
    QAction* pCommand = modules.addAction(U("Модуль"));
    int nCalls = 0;
    Frame().SetCommandHandler(1124, [&] { ++nCalls; });
    Frame().AddCommandAction(1124, pCommand);
    Frame().InsertModulesMenu(&modules);
    pCommand->trigger();
    EXPECT_EQ(nCalls, 1);
    // Resetting the event is enough to make the document look busy, so no worker has to run and
    // the busy state lasts exactly as long as the test wants.
    Doc().m_system.m_hDoneEvent->Reset(); // a run is going
    Frame().UpdateCommandUI();
    EXPECT_FALSE(pCommand->isEnabled());
    // QAction ignores trigger() while it is disabled, so the handler is not reached and the count
    // stays at 1.
    pCommand->trigger();
    EXPECT_EQ(nCalls, 1);
    Doc().m_system.m_hDoneEvent->Set();
    Frame().UpdateCommandUI();
    EXPECT_TRUE(pCommand->isEnabled());
    const QList<QAction*> entries = Frame().menuBar()->actions();
    // The six fixed entries and the new one make seven. The menu takes index 5, which moves the
    // help entry from 5 to 6.
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[4]->text(), U("Расчет"));
    EXPECT_EQ(entries[5]->menu(), &modules);
    EXPECT_EQ(entries[6]->text(), U("&Помощь"));
}

// A handler supplies only what a command does, not whether it may run. ExecuteCommand still asks
// for the enabling first, and returns false without calling the handler when the command is
// disabled.
TEST_F(MainFrame, RegisteredHandlerRunsItsCommandWithTheCalculationEnabling) {
    ASSERT_TRUE(Start());
    int nCalls = 0;
    Frame().SetCommandHandler(32809, [&] { ++nCalls; });
    EXPECT_TRUE(Frame().ExecuteCommand(32809));
    EXPECT_EQ(nCalls, 1);
    // "Термодинамические параметры..." needs valid results in activity mode.
    Frame().SetCommandHandler(32811, [&] { ++nCalls; });
    // A fresh document has no results, so the command is refused and the count keeps the 1 from
    // the call before.
    EXPECT_FALSE(Frame().ExecuteCommand(32811));
    EXPECT_EQ(nCalls, 1);
    Frame().UpdateCommandUI();
    EXPECT_FALSE(Frame().GetAction(32811)->isEnabled());
    EXPECT_TRUE(Frame().GetAction(32809)->isEnabled());
}

// The hook is a plain function with no context argument, so its calls are gathered in a global. It
// keeps its contents between tests, and each test that uses it clears it first.
std::vector<std::string> g_helpCalls;
// A null keyword is recorded as a marker, because a std::string must not be built from a null
// pointer.
void RecordHelp(const char* pszKeyword) {
    g_helpCalls.push_back(pszKeyword != nullptr ? pszKeyword : "<contents>");
}

TEST_F(MainFrame, HelpCommandsGoToTheHelpHook) {
    ASSERT_TRUE(Start());
    Frame().show();
    Frame().activateWindow();
    // Qt delivers shortcuts and keyboard focus only in the active window, so pressing F1 earlier
    // could go unnoticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    g_helpCalls.clear();
    // Without a hook nothing happens.
    Frame().ExecuteCommand(57666);
    EXPECT_TRUE(g_helpCalls.empty());

    PFN_SHOWHELP pfnOld = SetHelpHook(RecordHelp);
    // The focused widget decides the keyword of the context command. The tree gives the first
    // expected entry and the information view the third, while the contents command between them
    // asks for the contents even though the tree has the focus.
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_F1);
    Frame().ExecuteCommand(32804);
    Frame().GetInfoView().setFocus();
    Frame().ExecuteCommand(57666);
    SetHelpHook(pfnOld);
    const std::vector<std::string> kWant = {"Менеджер данных", "Содержание", "Окно информации"};
    EXPECT_EQ(g_helpCalls, kWant);
}

// Uses an application of its own in an inner block instead of the fixture's, so that its end falls
// inside the test and the state after it can be checked too.
TEST_F(MainFrame, DialogAndViewHelpReachTheHelpHook) {
    g_helpCalls.clear();
    // The hook stays set until after the application has ended. An empty list at the end therefore
    // shows that the dialogs were cut off from it, not that there was no hook to call.
    PFN_SHOWHELP pfnOld = SetHelpHook(RecordHelp);
    {
        CApp app;
        app.m_bShowWindow = false;
        app.m_bRegisterDocumentType = false;
        app.SetProfile(CreateRegistryProfile(
            m_places.filePath(QStringLiteral("registry")).toStdString(), "V", "L"));
        ASSERT_TRUE(app.InitInstance("/opt/tavo/bin/tavo", {}));
        {
            // F1 in the calculation parameters sheet asks for its first page.
            calcui::CRunSettingsPS sheet(app.m_doc, app.GetMainWnd());
            sheet.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
            QTest::keyClick(&sheet, Qt::Key_F1);
        }
        {
            // F1 in a view's dialog and in a graph's dialog.
            CFormatDlg format(QStringLiteral("%g"), app.GetMainWnd());
            QDialog colors(app.GetMainWnd());
            AddDlgHelp(&colors, res::TXT_HELP_KEY_COLORS);
            // The cast gives both pointers one type; a braced list in a range-based for cannot mix
            // CFormatDlg* and QDialog*.
            for (QDialog* pDlg : {static_cast<QDialog*>(&format), &colors}) {
                pDlg->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(pDlg));
                QTest::keyClick(pDlg, Qt::Key_F1);
                pDlg->hide();
            }
        }
        // The grid views' help answer of a refused edit.
        platform::RequestHelp("Компонентная матрица");
    }
    // The order is that of the requests above: the sheet, the number format dialog, the colors
    // dialog and the direct request. The first keyword is loaded from string 183, the same id that
    // is passed to InvokeHelp below.
    const std::vector<std::string> kWant = {res::LoadStrUtf8(183), "Формат чисел", "Цвета графиков",
                                            "Компонентная матрица"};
    EXPECT_EQ(g_helpCalls, kWant);

    // Once the program has ended, the dialogs and views no longer reach it.
    g_helpCalls.clear();
    // The two calls take different paths: this one is given a string id, the next one the keyword
    // itself. Both must stay silent now.
    calcui::InvokeHelp(183);
    platform::RequestHelp("Компонентная матрица");
    SetHelpHook(pfnOld);
    EXPECT_TRUE(g_helpCalls.empty());
}

// A global for the same reason as the help list: the hook cannot carry a pointer to the test's
// data.
int g_nWebPageCalls = 0;
bool RecordWebPage() {
    ++g_nWebPageCalls;
    return true;
}

TEST_F(MainFrame, WebCommandOpensTheProgramsWebPage) {
    ASSERT_TRUE(Start());
    g_nWebPageCalls = 0;
    PFN_OPENWEBPAGE pfnOld = SetWebPageHook(RecordWebPage);
    QAction* pAction = Frame().GetAction(res::ID_HELP_WEB);
    ASSERT_NE(pAction, nullptr);
    EXPECT_TRUE(pAction->isEnabled());
    pAction->trigger();
    SetWebPageHook(pfnOld);
    EXPECT_EQ(g_nWebPageCalls, 1);
    // Without a hook the command does nothing.
    Frame().ExecuteCommand(res::ID_HELP_WEB);
    EXPECT_EQ(g_nWebPageCalls, 1);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MainFrame, MinimumSizeIsTwoThirdsByThreeQuartersOfTheScreen) {
    // 1280 * 2 / 3 is 853.33 and gives 853; 800 * 3 / 4 is 600.
    EXPECT_EQ(CMainFrame::MinimumTrackSize(QSize(1280, 800)), QSize(853, 600));
    // 1600 * 2 / 3 is 1066.67 and gives 1066, so the fraction is cut off; rounding would give
    // 1067.
    EXPECT_EQ(CMainFrame::MinimumTrackSize(QSize(1600, 1000)), QSize(1066, 750));
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame().minimumSize(), CMainFrame::MinimumTrackSize(Frame().screen()->size()));
}

TEST_F(MainFrame, LogWindowIsDockedOverNothingAndItsPlaceIsKept) {
    ASSERT_TRUE(Start());
    // Leaves any maximized state, so that the resize below really sets the size.
    Frame().showNormal();
    Frame().resize(1000, 700);
    ASSERT_TRUE(Frame().ExecuteCommand(32788));
    // Lets Qt lay out the window with the dock in it; positions read earlier could be those from
    // before the log was shown.
    QApplication::processEvents();
    CLogWnd& log = Frame().GetLogWnd();
    ASSERT_TRUE(log.isVisible());
    // Below the views and above the status bar: it hides no grid, no icon.
    EXPECT_EQ(Frame().dockWidgetArea(&log), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(log.isFloating());
    // The three rectangles are all mapped to the frame's coordinates, since each widget's own
    // geometry is relative to its parent and could not be compared.
    const QRect rcLog(log.mapTo(&Frame(), QPoint()), log.size());
    const QRect rcViews(Frame().GetSplitter().mapTo(&Frame(), QPoint()),
                        Frame().GetSplitter().size());
    const QRect rcStatus(Frame().GetStatusBar().mapTo(&Frame(), QPoint()),
                         Frame().GetStatusBar().size());
    EXPECT_FALSE(rcLog.intersects(rcViews));
    EXPECT_FALSE(rcLog.intersects(rcStatus));
    EXPECT_GE(log.GetEdit()->height(), 5 * log.GetEdit()->fontMetrics().lineSpacing());
    // The tree shows its node names whole.
    EXPECT_GE(Tree().width(), Tree().GetNamesWidth());

    // Moved to the right and the tree widened: the next start has it so, the
    // log hidden until a run.
    Frame().addDockWidget(Qt::RightDockWidgetArea, &log);
    Frame().GetSplitter().setSizes({320, 600});
    QApplication::processEvents();
    // The splitter fits the requested sizes to the room it has, so the width it really gave is
    // remembered rather than 320.
    const int nTree = Frame().GetSplitter().sizes()[0];
    ASSERT_TRUE(Frame().close()); // writes the layout
    // Undoes both changes after the layout was written. Otherwise the checks below would pass even
    // if nothing were restored.
    Frame().addDockWidget(Qt::BottomDockWidgetArea, &log);
    Frame().GetSplitter().setSizes({200, 720});
    // Opens the settings the closed frame has written to, so the path and both names must match
    // those used at the start.
    const std::unique_ptr<IProfileStore> pProfile = CreateRegistryProfile(
        m_places.filePath(QStringLiteral("registry")).toStdString(), "Vetrel Software", "LORIN");
    Frame().SetLayoutProfile(pProfile.get()); // as the next start does
    Frame().show();
    QApplication::processEvents();
    EXPECT_EQ(Frame().dockWidgetArea(&log), Qt::RightDockWidgetArea);
    EXPECT_TRUE(log.isHidden());
    EXPECT_EQ(Frame().GetSplitter().sizes()[0], nTree);
    // The frame lives longer than the local profile, so it must let go of the pointer before
    // pProfile is destroyed.
    Frame().SetLayoutProfile(nullptr);
}

TEST_F(MainFrame, LogWindowHidesOnCloseAndKeepsItsText) {
    ASSERT_TRUE(Start());
    Frame().show();
    CLogWnd& log = Frame().GetLogWnd();
    EXPECT_FALSE(log.isVisible());
    Frame().ExecuteCommand(32788);
    EXPECT_TRUE(log.isVisible());
    // The check mark is brought into line with the window's visibility here, not at the moment the
    // window is shown.
    Frame().UpdateCommandUI();
    EXPECT_TRUE(Frame().GetAction(32788)->isChecked());
    log.AppendText(W("строка\r\n"));
    // Closing only hides the window. The reference stays valid, and the same object with its text
    // is shown again by the next command.
    log.close();
    EXPECT_FALSE(log.isVisible());
    Frame().ExecuteCommand(32788);
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(log.GetEdit()->toPlainText(), U("строка\n"));
}

} // namespace

namespace {

// A view with a printout of its own, as the graphs view has.
class CPrintableLabel : public QLabel, public shell::IPrintableView {
public:
    CPrintableLabel() : QLabel(QStringLiteral("graph")) {}
    // Keeps the rectangle for the test to compare and draws one diagonal, so that the page has
    // some content.
    void Print(QPainter& dc, const QRect& rcPage) override {
        m_rcPage = rcPage;
        dc.drawLine(rcPage.topLeft(), rcPage.bottomRight());
    }
    QRect m_rcPage;
};

TEST(Printout, PrintableViewDrawsItsOwnPage) {
    QTemporaryDir dir;
    const QString strPdf = dir.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(strPdf);
    CPrintableLabel graph;
    // Returns once the page is drawn, so the recorded rectangle and the file can be checked
    // straight away.
    shell::RenderPrintout(printer, &graph);
    const QRect rcPaint = printer.pageLayout().paintRectPixels(printer.resolution());
    // The view is given a page that starts at 0, 0 and has the size of the printable area in
    // printer pixels. The margins are already outside it, so the view must not add their offset.
    EXPECT_EQ(graph.m_rcPage, QRect(0, 0, rcPaint.width(), rcPaint.height()));
    EXPECT_GT(QFileInfo(strPdf).size(), 0);
}

} // namespace
