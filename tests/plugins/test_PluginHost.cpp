// The "Модули" menu in a main window: its place, its items and ids, the
// prompts in the status bar, the enabling during a calculation, and choosing
// an item with the keyboard.
#include "PluginTestUtil.h"

#include "model/Doc.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "shell/plugins/PluginHost.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using plugintest::CProgramDir;

// A view that keeps the hints it receives in order, so a test can tell which refreshes a command
// caused. The source is expected to be null: a change made by a plug-in comes from no view, so no
// view is left out of the refresh.
class CHintRecorder : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView* pSource) override {
        m_hints.push_back(nHint);
        EXPECT_EQ(pSource, nullptr);
    }
    std::vector<uint32_t> m_hints;
};

// Ends the pretended calculation even when a test fails half-way.
struct CRunningGuard {
    // Resetting the done event makes the document look busy to the host without starting a thread.
    explicit CRunningGuard(CDoc& doc) : m_doc(doc) { m_doc.m_system.m_hDoneEvent->Reset(); }
    ~CRunningGuard() { m_doc.m_system.m_hDoneEvent->Set(); }
    CDoc& m_doc;
};

class PluginHostTest : public testing::Test {
protected:
    // The plan value starts at 0, so what a fixture command adds can be read off directly. The
    // view is added after the document is prepared and therefore records nothing of that
    // preparation.
    void SetUp() override {
        m_doc.OnNewDocument();
        m_doc.m_system.m_pPlan[0] = 0;
        m_doc.m_system.m_bResultsValid = true;
        m_doc.SetModifiedFlag(MODIFIED_NAMES); // modified, results kept
        m_doc.AddView(&m_view);
        // Six menus put Help at index 5, the position at which LoadAndBuild inserts the plug-in
        // menu.
        for (const char* psz : {"&Файл", "&Правка", "&Вид", "Операции", "Расчет", "&Помощь"})
            m_window.menuBar()->addMenu(QString::fromUtf8(psz));
        m_window.statusBar();
        m_window.resize(800, 500); // every menu in the bar, none in its overflow
        m_host.SetDocument(&m_doc);
    }
    // Members are destroyed in reverse order, the view before the document, so the view is
    // unregistered while both still exist.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    // Loading must come first, since the menu is built from what was loaded. The result is null
    // when no plug-in was accepted, so callers check it before use.
    QMenu* LoadAndBuild() {
        m_host.LoadPlugins(m_dir.GetDir(), nullptr);
        return m_host.BuildPluginMenu(m_window.menuBar(), 5);
    }

    // Opens "Модули" with a click on the menu bar, as a user does.
    QMenu* OpenMenu(QMenu* pMenu) {
        QMenuBar* pBar = m_window.menuBar();
        // The click needs real geometry, so tests that come here show the window first.
        QTest::mouseClick(pBar, Qt::LeftButton, {},
                          pBar->actionGeometry(pMenu->menuAction()).center());
        EXPECT_TRUE(pMenu->isVisible());
        return pMenu;
    }

    // Keys go to the popup that is active now, which changes as submenus open. A failed assertion
    // leaves this helper alone, not the calling test.
    static void Key(Qt::Key nKey) {
        QWidget* pPopup = QApplication::activePopupWidget();
        ASSERT_NE(pPopup, nullptr);
        QTest::keyClick(pPopup, nKey);
    }

    // Closing one popup can leave its parent menu active, hence the loop.
    static void CloseMenus() {
        while (QWidget* pPopup = QApplication::activePopupWidget())
            pPopup->close();
    }

    // The host is declared last and so destroyed first, while the document and window it refers to
    // are still alive.
    CProgramDir m_dir;
    CDoc m_doc;
    CHintRecorder m_view;
    QMainWindow m_window;
    CPluginHost m_host;
};

TEST_F(PluginHostTest, MenuComesBeforeHelpWithOneSubmenuPerPlugin) {
    m_dir.Install("a", "first");
    m_dir.Install("b", "empty");
    m_dir.Install("c", "second");
    QMenu* pMenu = LoadAndBuild();
    ASSERT_NE(pMenu, nullptr);

    const QList<QAction*> entries = m_window.menuBar()->actions();
    ASSERT_EQ(entries.size(), 7);
    EXPECT_EQ(entries[5], pMenu->menuAction());
    EXPECT_EQ(entries[5]->text(), QString::fromUtf8("Модули"));
    EXPECT_EQ(entries[6]->text(), QString::fromUtf8("&Помощь"));

    const QList<QAction*> subs = pMenu->actions();
    ASSERT_EQ(subs.size(), 3);
    const char* kTitles[3] = {"First", "Empty", "Second"};
    const int kCounts[3] = {2, 0, 2};
    // Ids run on across plug-ins: First takes 1124 and 1125, Empty takes none, Second takes 1126
    // and 1127. The counter therefore advances in the inner loop and is not reset for each
    // submenu.
    unsigned nId = 1124;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(subs[i]->text(), kTitles[i]);
        ASSERT_NE(subs[i]->menu(), nullptr);
        const QList<QAction*> items = subs[i]->menu()->actions();
        ASSERT_EQ(items.size(), kCounts[i]);
        for (int k = 0; k < kCounts[i]; ++k, ++nId) {
            EXPECT_EQ(items[k]->text(), QString("Item %1").arg(k));
            EXPECT_EQ(items[k]->data().toUInt(), nId);
            EXPECT_EQ(items[k]->statusTip(), QString("Prompt %1").arg(k));
        }
    }
    // Id 1126 is the first item of the third submenu, so its prompt number starts again at 0; 1128
    // is one past the last id.
    EXPECT_EQ(m_host.FindPluginPrompt(1126), "Prompt 0");
    EXPECT_TRUE(m_host.FindPluginPrompt(1128).isEmpty());
}

TEST_F(PluginHostTest, NoPluginsNoMenu) {
    m_dir.Install("broken", "no_entry");
    EXPECT_EQ(LoadAndBuild(), nullptr);
    // The bar keeps its six menus: a library that cannot be used does not leave an empty plug-in
    // menu behind.
    EXPECT_EQ(m_window.menuBar()->actions().size(), 6);
}

TEST_F(PluginHostTest, KeyboardChoiceShowsThePromptAndRunsTheItem) {
    m_dir.Install("a", "first");
    m_dir.Install("b", "second");
    QMenu* pMenu = LoadAndBuild();
    ASSERT_NE(pMenu, nullptr);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    // Hints are counted from here, so whatever came earlier does not matter.
    const size_t nHintsBefore = m_view.m_hints.size();

    // Second plug-in, first item: returns 0.
    OpenMenu(pMenu);
    Key(Qt::Key_Down);  // "First"
    Key(Qt::Key_Down);  // "Second"
    Key(Qt::Key_Right); // opens it on "Item 0"
    EXPECT_EQ(m_window.statusBar()->currentMessage(), "Prompt 0");
    Key(Qt::Key_Down); // "Item 1"
    EXPECT_EQ(m_window.statusBar()->currentMessage(), "Prompt 1");
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // This command adds 200 to the 0 from SetUp. The data did change, yet the returned 0 is what
    // decides that views and results are left alone.
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 200);
    EXPECT_EQ(m_view.m_hints.size(), nHintsBefore) << "a result of 0 refreshes nothing";
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);

    // First plug-in, second item: returns 1.
    OpenMenu(pMenu);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    // The second command adds 101 to the 200 left by the first, which also shows that the right
    // item of the right plug-in ran.
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 301);
    ASSERT_EQ(m_view.m_hints.size(), nHintsBefore + 2);
    EXPECT_EQ(m_view.m_hints[nHintsBefore], HINT_DATA);
    EXPECT_EQ(m_view.m_hints[nHintsBefore + 1], HINT_ALL) << "every view reloads everything";
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid) << "the results belonged to the old data";
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(PluginHostTest, MenuForTheFrameToInsertIsBuiltOnce) {
    EXPECT_EQ(m_host.CreatePluginMenu(&m_window), nullptr) << "nothing loaded yet";
    m_dir.Install("a", "four");
    m_host.LoadPlugins(m_dir.GetDir(), nullptr);
    QMenu* pMenu = m_host.CreatePluginMenu(&m_window);
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->parent(), &m_window) << "status tips reach the main window";
    EXPECT_EQ(pMenu->title(), QString::fromUtf8("Модули"));
    ASSERT_EQ(pMenu->actions().size(), 1);
    EXPECT_EQ(pMenu->actions()[0]->menu()->actions().size(), 4);
    // One host builds one menu. After the first success both ways of building return null, and the
    // bar still has six entries because CreatePluginMenu leaves the insertion to its caller.
    EXPECT_EQ(m_host.CreatePluginMenu(&m_window), nullptr);
    EXPECT_EQ(m_host.BuildPluginMenu(m_window.menuBar(), 5), nullptr);
    EXPECT_EQ(m_window.menuBar()->actions().size(), 6);
}

TEST_F(PluginHostTest, ItemsAreGrayedWhileACalculationRuns) {
    m_dir.Install("a", "first");
    QMenu* pMenu = LoadAndBuild();
    ASSERT_NE(pMenu, nullptr);
    m_window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    ASSERT_EQ(m_host.GetActions().size(), 2u);
    {
        // The scope bounds the pretended calculation; when it closes, the event is set and the
        // same items must become usable again.
        CRunningGuard running(m_doc);
        OpenMenu(pMenu);
        for (QAction* pAction : m_host.GetActions())
            EXPECT_FALSE(pAction->isEnabled());
        CloseMenus();
        // The graying is not the sole barrier: the command path checks for a running calculation
        // itself, and the plan stays 0.
        EXPECT_EQ(m_host.OnPluginCommand(1125), 0) << "refused even when called directly";
        EXPECT_EQ(m_doc.m_system.m_pPlan[0], 0);
    }
    OpenMenu(pMenu);
    for (QAction* pAction : m_host.GetActions())
        EXPECT_TRUE(pAction->isEnabled());
    Key(Qt::Key_Down);
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 100);
}

TEST_F(PluginHostTest, ACommandThatChangedTheDataIsOneStepToUndo) {
    m_dir.Install("a", "first");
    ASSERT_NE(LoadAndBuild(), nullptr);
    // Id 1125 is the second item of the fixture; it adds 101 and returns 1, the result that
    // reports a change.
    ASSERT_EQ(m_host.OnPluginCommand(1125), 1);
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 101);
    EXPECT_STREQ(m_doc.GetUndoName(), res::TXT_STEP_PLUGIN);
    ASSERT_TRUE(m_doc.Undo());
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 0);
    // One Undo brought back 0 and nothing is left to undo, so the command made exactly one step.
    EXPECT_FALSE(m_doc.CanUndo());
    ASSERT_TRUE(m_doc.Redo());
    EXPECT_EQ(m_doc.m_system.m_pPlan[0], 101);
}

TEST_F(PluginHostTest, WithoutADocumentTheItemsAreDisabled) {
    m_dir.Install("a", "first");
    // The document is removed before the menu is built, so the items have to start out disabled.
    m_host.SetDocument(nullptr);
    ASSERT_NE(LoadAndBuild(), nullptr);
    EXPECT_FALSE(m_host.IsCommandEnabled());
    for (QAction* pAction : m_host.GetActions())
        EXPECT_FALSE(pAction->isEnabled());
    EXPECT_EQ(m_host.OnPluginCommand(1124), 0);
}

TEST_F(PluginHostTest, ABrokenCommandIsUndoneAndTheUserToldWhichPlugin) {
    m_dir.Install("hostile", "hostile");
    ASSERT_NE(LoadAndBuild(), nullptr);
    // Messages are collected from here on, so the recorder must exist before the first command
    // that reports a failure.
    platform::CMessageRecorder messages;
    const double dLnK = m_doc.m_system.m_pLnK[m_doc.m_system.m_nSpecies - 1];
    const size_t nHintsBefore = m_view.m_hints.size();
    int nCalls = 0;
    m_host.SetBeforeCommand([&] { ++nCalls; });

    EXPECT_EQ(m_host.OnPluginCommand(1124), 0); // "Inf": +Inf into the last lgK
    EXPECT_EQ(nCalls, 1) << "the document was modified: the recovery copy first";
    EXPECT_EQ(m_doc.m_system.m_pLnK[m_doc.m_system.m_nSpecies - 1], dLnK);
    ASSERT_EQ(messages.m_entries.size(), 1u);
    const std::string strText = platform::Cp1251ToUtf8(messages.m_entries[0].strText);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the text and leaves the index after the bracket open.
    EXPECT_EQ(strText.rfind("Команда модуля «hostile» записала бесконечное или нечисловое значение "
                            "в m_pLnK[",
                            0),
              0u)
        << strText;
    EXPECT_NE(strText.find("восстановлены"), std::string::npos) << strText;
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid) << "nothing changed: the results still hold";
    // A refused command sends one hint, without the HINT_DATA that precedes HINT_ALL after an
    // accepted change.
    ASSERT_EQ(m_view.m_hints.size(), nHintsBefore + 1);
    EXPECT_EQ(m_view.m_hints.back(), HINT_ALL) << "the views show the data put back";

    // Clearing the modified state is what keeps the callback from running again, so the count
    // stays at 1 although this command fails too.
    m_doc.SetModifiedFlag(MODIFIED_NONE);
    EXPECT_EQ(m_host.OnPluginCommand(1127), 0); // "Throw"
    EXPECT_EQ(nCalls, 1) << "nothing unsaved, no copy";
    ASSERT_EQ(messages.m_entries.size(), 2u);
    EXPECT_NE(platform::Cp1251ToUtf8(messages.m_entries[1].strText).find("исключением"),
              std::string::npos);
}

// The host is a child of the window, as in the program: whichever of the host
// and its menu goes first, nothing reaches what is gone.
TEST(PluginHostLifetime, HostAndMenuGoWithTheWindowInEitherOrder) {
    CProgramDir dir;
    dir.Install("a", "first");
    for (bool bMenuFirst : {false, true}) {
        SCOPED_TRACE(bMenuFirst);
        auto pWindow = std::make_unique<QMainWindow>();
        // The window owns the host as its parent, so the test never deletes the host itself.
        auto* pHost = new CPluginHost(pWindow.get());
        pHost->LoadPlugins(dir.GetDir(), nullptr);
        // QPointer turns null when the menu is destroyed, which makes its end visible without
        // touching freed memory.
        QPointer<QMenu> pMenu = pHost->BuildPluginMenu(pWindow->menuBar(), 0);
        ASSERT_FALSE(pMenu.isNull());
        EXPECT_EQ(pHost->GetActions().size(), 2u);
        // Deleting the menu takes its actions with it, and the host must drop them from its list;
        // the update call then has no dead action to reach.
        if (bMenuFirst) {
            delete pMenu.data();
            EXPECT_TRUE(pHost->GetActions().empty());
            pHost->OnUpdatePluginCommand();
        }
        // Destroys the host, and in the first round the menu as well, in whatever order the window
        // deletes its children.
        pWindow.reset();
        EXPECT_TRUE(pMenu.isNull());
    }
}

} // namespace
