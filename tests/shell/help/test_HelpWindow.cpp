// ShowHelp and the help window as a user meets them: F1 again and again,
// closing and reopening, the index, back and forward, search in the page, and
// the message when the pages are missing.
#include "HelpTestUtil.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using helptest::CloseHelp;
using helptest::Str;

namespace {

// Asks for help through ShowHelp and then examines the one window that GetHelpWindow() returns:
// its current page, tabs, tree, browser and status line. The window and the help root belong to
// the whole process, so the fixture closes the one and resets the other both before and after each
// test. CloseHelp also runs the deferred deletion, without which a closed window could still be
// counted. Most input is sent to the child widgets as clicks and keys, so their connections to the
// window are tested too.
class HelpWindowTest : public testing::Test {
protected:
    void SetUp() override {
        CloseHelp();
        SetHelpRoot(QString());
    }
    void TearDown() override {
        CloseHelp();
        SetHelpRoot(QString());
    }

    // Asks Qt rather than GetHelpWindow(), so a second window that the program has lost track of
    // would be counted as well.
    static int HelpWindowCount() {
        int n = 0;
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            n += qobject_cast<CHelpWindow*>(pWidget) != nullptr ? 1 : 0;
        return n;
    }
    // The string is a temporary that lives only for the call, so ShowHelp may not keep the
    // pointer.
    static void ShowHelpFor(unsigned nId) { ShowHelp(res::LoadStrUtf8(nId).c_str()); }

    // Returns the first button with this text, or null when there is none, so callers check the
    // result before clicking.
    static QToolButton* Button(CHelpWindow* pWindow, const char* pszText) {
        for (QToolButton* pButton : pWindow->findChildren<QToolButton*>())
            if (pButton->text() == QString::fromUtf8(pszText))
                return pButton;
        return nullptr;
    }
};

} // namespace

TEST_F(HelpWindowTest, SecondRequestBringsTheSameWindowForwardOnTheNewPage) {
    ShowHelpFor(168);
    CHelpWindow* pFirst = GetHelpWindow();
    ASSERT_NE(pFirst, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pFirst));
    EXPECT_EQ(pFirst->CurrentFile(), QStringLiteral("components.html"));
    // Closing the main window ends the program although the help is open.
    EXPECT_FALSE(pFirst->testAttribute(Qt::WA_QuitOnClose));

    ShowHelpFor(172);
    EXPECT_EQ(GetHelpWindow(), pFirst);
    EXPECT_EQ(HelpWindowCount(), 1);
    EXPECT_TRUE(pFirst->isVisible());
    // windowState() is a set of flags, so the maximized bit is tested alone; an active window
    // carries another bit beside it.
    EXPECT_TRUE(pFirst->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(pFirst->CurrentFile(), QStringLiteral("graphs.html"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(pFirst));
}

TEST_F(HelpWindowTest, HelpAskedForFromAModalDialogBelongsToItWhileItIsOpen) {
    ShowHelpFor(166); // open before the dialog, as the program's own window
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    QDialog dlg;
    dlg.resize(300, 200);
    // Shows that the lambda ran to its end. Without it the test could pass with none of the checks
    // inside made.
    bool bChecked = false;
    // exec() does not return until the dialog closes, so the checks are queued beforehand. The
    // zero timer fires inside the dialog's own event loop, when the dialog is already the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), &dlg);
        ShowHelpFor(167);
        EXPECT_EQ(GetHelpWindow(), pWindow); // still the one window
        // A window of the modal dialog is the one kind the dialog leaves usable.
        EXPECT_EQ(pWindow->parentWidget(), &dlg);
        // In Qt a widget given a parent without the window flag becomes part of that parent, so
        // having the dialog as parent is not enough.
        EXPECT_TRUE(pWindow->isWindow());
        EXPECT_TRUE(pWindow->isVisible());
        bChecked = true;
        dlg.reject();
    });
    dlg.exec();
    EXPECT_TRUE(bChecked);
    // The dialog gone, the help stays open as the program's own window.
    ASSERT_EQ(GetHelpWindow(), pWindow);
    // Qt deletes children along with their parent. The help has to be detached by now, or it would
    // be destroyed with dlg at the end of the test.
    EXPECT_EQ(pWindow->parentWidget(), nullptr);
    EXPECT_TRUE(pWindow->isVisible());
}

TEST_F(HelpWindowTest, ClosedWindowReopensOnTheNextRequest) {
    ShowHelpFor(169);
    ASSERT_NE(GetHelpWindow(), nullptr);
    CloseHelp();
    // The window is really deleted by now, so the pointer the program keeps has to be cleared with
    // it and not left dangling.
    EXPECT_EQ(GetHelpWindow(), nullptr);
    EXPECT_EQ(HelpWindowCount(), 0);

    ShowHelpFor(170);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->isVisible());
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("volumes.html"));
    EXPECT_EQ(HelpWindowCount(), 1);
}

TEST_F(HelpWindowTest, NoKeywordOrContentsKeywordShowsTheContents) {
    // Another page is opened first, here and before each later request, so that index.html can
    // only be the result of the request and not a page left from before.
    ShowHelpFor(171);
    ShowHelp(nullptr);
    ASSERT_NE(GetHelpWindow(), nullptr);
    EXPECT_EQ(GetHelpWindow()->CurrentFile(), QStringLiteral("index.html"));
    ShowHelpFor(184);
    ShowHelp("");
    EXPECT_EQ(GetHelpWindow()->CurrentFile(), QStringLiteral("index.html"));
    ShowHelpFor(184);
    ShowHelpFor(173);
    EXPECT_EQ(GetHelpWindow()->CurrentFile(), QStringLiteral("index.html"));
}

TEST_F(HelpWindowTest, KeywordInCodePage1251IsUnderstood) {
    const std::string strKeyword = res::LoadStr(171); // cp1251 bytes, as the core holds it
    // The two encodings must differ for this keyword. Plain ASCII text has the same bytes in both,
    // and the test would then prove nothing.
    ASSERT_NE(strKeyword, res::LoadStrUtf8(171));
    ShowHelp(strKeyword.c_str());
    ASSERT_NE(GetHelpWindow(), nullptr);
    EXPECT_EQ(GetHelpWindow()->CurrentFile(), QStringLiteral("concentrations.html"));
    // DecodeText tells the encodings apart by itself: both byte strings give the same text, and
    // null gives an empty one.
    EXPECT_EQ(DecodeText(strKeyword.c_str()), Str(171));
    EXPECT_EQ(DecodeText(res::LoadStrUtf8(171).c_str()), Str(171));
    EXPECT_TRUE(DecodeText(nullptr).isEmpty());
}

TEST_F(HelpWindowTest, UnknownKeywordOpensTheIndexWithItTypedIn) {
    ShowHelp("Режим");
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    // Tab 1 is the index.
    EXPECT_EQ(pWindow->Tabs()->currentIndex(), 1);
    EXPECT_EQ(pWindow->IndexFilter()->text(), QStringLiteral("Режим"));
    EXPECT_EQ(pWindow->StatusLabel()->text(), QString::fromUtf8(res::TXT_HELP_KEYWORD_NOT_FOUND));
    // An empty list would pass the loop below unchecked. Each row only has to contain the word, in
    // either case, so longer entries count too.
    ASSERT_GT(pWindow->IndexList()->count(), 0);
    for (int i = 0; i < pWindow->IndexList()->count(); ++i)
        EXPECT_TRUE(pWindow->IndexList()->item(i)->text().contains(QStringLiteral("режим"),
                                                                   Qt::CaseInsensitive));
    // The contents page stands behind the index rather than an empty page.
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("index.html"));
}

TEST_F(HelpWindowTest, IndexFilterAndEnterOpenThePage) {
    ShowHelp(nullptr);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    // The index tab is brought up first so that the filter is visible when the keys arrive.
    pWindow->Tabs()->setCurrentIndex(1);
    helptest::TypeText(pWindow->IndexFilter(), QStringLiteral("заряды"));
    ASSERT_GE(pWindow->IndexList()->count(), 1);
    // Enter is pressed in the filter and the test selects no row, so the window has to choose the
    // entry to open.
    QTest::keyClick(pWindow->IndexFilter(), Qt::Key_Return);
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("charges.html"));
}

TEST_F(HelpWindowTest, ContentsItemOpensItsPage) {
    ShowHelp(nullptr);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    QTreeWidget* pTree = pWindow->ContentsTree();
    ASSERT_EQ(pTree->topLevelItemCount(), pWindow->Pages().Pages().size());
    // Row 3 of the tree and entry 3 of Pages() must be the same page, so the tree has to keep the
    // order of the page set.
    QTreeWidgetItem* pItem = pTree->topLevelItem(3);
    const QRect rc = pTree->visualItemRect(pItem);
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the tree.
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, {}, rc.center());
    EXPECT_EQ(pWindow->CurrentFile(), pWindow->Pages().Pages()[3].strFile);
}

TEST_F(HelpWindowTest, SectionOfTheContentsOpensItsPlaceInThePage) {
    ShowHelp(nullptr);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    QTreeWidget* pTree = pWindow->ContentsTree();
    QTreeWidgetItem* pGraphs = nullptr;
    // The page is found by the file name stored in the item, so a new page title does not break
    // the search. The section below is found by its visible title.
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        if (pTree->topLevelItem(i)->data(0, Qt::UserRole).toString() ==
            QStringLiteral("graphs.html"))
            pGraphs = pTree->topLevelItem(i);
    ASSERT_NE(pGraphs, nullptr);
    QTreeWidgetItem* pAxis = nullptr;
    for (int k = 0; k < pGraphs->childCount(); ++k)
        if (pGraphs->child(k)->text(0) == QStringLiteral("Свойства оси X"))
            pAxis = pGraphs->child(k);
    ASSERT_NE(pAxis, nullptr);
    // An item under a collapsed parent has no visible rectangle, so the click would miss it
    // without this.
    pTree->expandItem(pGraphs);
    QTest::mouseClick(pTree->viewport(), Qt::LeftButton, {}, pTree->visualItemRect(pAxis).center());
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("graphs.html"));
    // The section's anchor reaches the browser as the part of the address after the #.
    EXPECT_EQ(pWindow->Browser()->source().fragment(), QStringLiteral("axis"));
    // Opening the page must not move the selection from the section up to its page.
    EXPECT_EQ(pTree->currentItem(), pAxis);
}

TEST_F(HelpWindowTest, BackAndForwardRetraceThePages) {
    ShowHelpFor(168);
    ShowHelpFor(169);
    ShowHelpFor(170);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    QToolButton* pBack = Button(pWindow, res::TXT_HELP_BACK);
    QToolButton* pForward = Button(pWindow, res::TXT_HELP_FORWARD);
    ASSERT_NE(pBack, nullptr);
    ASSERT_NE(pForward, nullptr);
    // The last request is the newest page, so there is nothing ahead until a step back is made.
    EXPECT_FALSE(pForward->isEnabled());

    // The history is components, plan, volumes. Two steps back lead through plan to components,
    // and one step forward returns to plan.
    QTest::mouseClick(pBack, Qt::LeftButton);
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("plan.html"));
    QTest::mouseClick(pBack, Qt::LeftButton);
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("components.html"));
    EXPECT_TRUE(pForward->isEnabled());
    QTest::mouseClick(pForward, Qt::LeftButton);
    EXPECT_EQ(pWindow->CurrentFile(), QStringLiteral("plan.html"));
}

TEST_F(HelpWindowTest, SearchInThePageFindsWrapsAndSaysWhenAbsent) {
    ShowHelpFor(183);
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    helptest::TypeText(pWindow->FindEdit(), QStringLiteral("Девис"));
    QTest::keyClick(pWindow->FindEdit(), Qt::Key_Return);
    // The hit is the browser's selection. textCursor() returns a copy, so first keeps this place
    // while later searches move the browser's own cursor.
    const QTextCursor first = pWindow->Browser()->textCursor();
    EXPECT_EQ(first.selectedText().toCaseFolded(), QStringLiteral("девис"));

    // Searching on from the last hit comes back round to the first one.
    int nHits = 1;
    // Stops when a search lands on the first hit again. With three hits the calls reach the
    // second, the third and then the first, and the loop breaks with nHits at 3. A search that
    // never came round would run to 50 and fail the check below.
    for (; nHits < 50; ++nHits) {
        ASSERT_TRUE(pWindow->FindInPage(false));
        if (pWindow->Browser()->textCursor().position() == first.position())
            break;
    }
    EXPECT_LT(nHits, 50);

    // The field is filled without pressing Enter, so FindInPage has to read the word from it at
    // the time of the call.
    pWindow->FindEdit()->setText(QStringLiteral("флогистон"));
    EXPECT_FALSE(pWindow->FindInPage(false));
    EXPECT_EQ(pWindow->StatusLabel()->text(), QString::fromUtf8(res::TXT_HELP_FIND_NOT_FOUND));
}

TEST_F(HelpWindowTest, MissingPagesShowMessage165AndTheNextRequestTriesAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is named but never created, so the pages cannot be found there.
    const QString strRoot = dir.filePath(QStringLiteral("help"));
    SetHelpRoot(strRoot);
    {
        platform::CMessageRecorder recorder;
        ShowHelpFor(172);
        ASSERT_EQ(recorder.m_entries.size(), 1u);
        // The expected text is put together in UTF-8 and converted as a whole, because the
        // recorder holds code page 1251.
        const std::string strExpected =
            platform::Utf8ToCp1251("Не могу найти файл справки\n" +
                                   (strRoot + QStringLiteral("/index.html")).toStdString());
        EXPECT_EQ(recorder.m_entries[0].strText, strExpected);
        EXPECT_EQ(recorder.m_entries[0].nIcon, platform::MSG_ICON_STOP);
        // A failed load leaves no window behind, so the second request starts from the beginning
        // and gives its own message.
        EXPECT_EQ(GetHelpWindow(), nullptr);

        ShowHelpFor(172);
        EXPECT_EQ(recorder.m_entries.size(), 2u);
    }
    // With the default root back, the same keyword opens its page. The earlier failure must not be
    // remembered, and the new recorder shows that no message came this time.
    SetHelpRoot(QString());
    platform::CMessageRecorder recorder;
    ShowHelpFor(172);
    EXPECT_TRUE(recorder.m_entries.empty());
    ASSERT_NE(GetHelpWindow(), nullptr);
    EXPECT_EQ(GetHelpWindow()->CurrentFile(), QStringLiteral("graphs.html"));
}
