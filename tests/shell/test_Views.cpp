// The navigation tree and the information view with its title dialog.
#include "ShellFixture.h"

#include "shell/DataPages.h"
#include "shell/GraphsPage.h"
#include "shell/help/HelpHook.h"
#include "shell/ViewRegistry.h"
#include "views/ui/FormBaseView.h"
#include "views/ui/GridWidget.h"
#include "views/ui/R1View.h"
#include "views/ui/SystemTitleDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace shelltest;

namespace {

// Drives the shell's main window with mouse clicks and key presses, then compares the tree, the
// shown view, the menus and the document with what the user should get. The window tests call
// Start and show the frame before they click, because clicks need laid-out geometry. A modal
// dialog holds up the click that opens it, so its answer is queued beforehand. The information
// text and the title rules are also tested directly, on a CSystem or a dialog without the frame.
// The last two tests register real pages before Start and unregister them right after it; the
// earlier node test finds plain labels in their place.
class Views : public ShellTest {
protected:
    void ClickNode(QTreeWidgetItem* pItem, Qt::MouseButton nButton = Qt::LeftButton) {
        // On the label: a long title makes the row wider than the pane.
        const QRect rc = Tree().visualItemRect(pItem);
        // Only y comes from the centre of the row; the centre of a very wide row could lie outside
        // the viewport. visualItemRect gives viewport coordinates, so the click goes to the
        // viewport and not to the tree widget.
        QTest::mouseClick(Tree().viewport(), nButton, Qt::NoModifier,
                          QPoint(rc.left() + 40, rc.center().y()));
    }
    // Answers the next modal title dialog with strText and the button.
    void AnswerTitleDialog(const QString& strText, bool bOk, bool* pStayedOpen = nullptr) {
        // The zero timer fires only when an event loop runs, which is the dialog's own loop, so
        // this must be called before the click that opens the dialog. The lambda copies strText,
        // but pStayedOpen must still point at a live bool then. A failed ASSERT leaves the lambda
        // only, not the test.
        QTimer::singleShot(0, [=] {
            auto* pDlg = qobject_cast<CSystemTitleDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            pDlg->GetEdit()->setText(strText);
            if (!bOk) {
                pDlg->reject();
                return;
            }
            // accept() can refuse the title, and then the dialog is still visible. That state is
            // recorded before the reject below hides it.
            pDlg->accept();
            if (pStayedOpen != nullptr)
                *pStayedOpen = pDlg->isVisible();
            // A refused dialog must still be closed here, or its modal loop would go on and the
            // click in the test would not return.
            if (pDlg->isVisible())
                pDlg->reject();
        });
    }
};

TEST(InfoText, DescribesTheSystemAndItsModes) {
    CSystem sys;
    sys.Init();
    EXPECT_EQ(CR1View::BuildInfoText(sys),
              W("\r\nСистема: Без названия\r\n\r\nЧисло компонентов: 1\r\nОбщее число частиц: 2\r\n"
                "Число точек плана: 1\r\n\r\n"));
    // The percent sign must come out as typed, so the title cannot serve as a format string.
    sys.SetTitle(W("100% NaOH").c_str());
    // Each of the two flags adds a paragraph at the end. Buffer component 0 is the one named H^+
    // in the expected text.
    sys.m_nFlags = SF_TITRATION | SF_BUFFER;
    sys.m_nBufferComponent = 0;
    EXPECT_EQ(CR1View::BuildInfoText(sys),
              W("\r\nСистема: 100% NaOH\r\n\r\nЧисло компонентов: 1\r\nОбщее число частиц: 2\r\n"
                "Число точек плана: 1\r\n\r\n"
                "Концентрации рассчитываются, исходя из объемов титранта\r\nи параметров "
                "титриметрической системы\r\n\r\n"
                "При расчете учитывается буферная концентрация частицы H^+\r\n\r\n"));
}

TEST(InfoText, CountsTheSolidPhasesWhenThereAreAny) {
    CSystem sys;
    sys.Init();
    const double row[] = {1};
    sys.m_Solids.Add("S1", row, 1, 0);
    sys.m_Solids.Add("S2", row, 1, 0);
    // Two solids give a paragraph of their own after the plan points. With none, as in the test
    // above, the line is left out altogether rather than showing 0.
    EXPECT_EQ(CR1View::BuildInfoText(sys),
              W("\r\nСистема: Без названия\r\n\r\nЧисло компонентов: 1\r\nОбщее число частиц: 2\r\n"
                "Число точек плана: 1\r\n\r\nЧисло твердых фаз: 2\r\n\r\n"));
}

TEST_F(Views, SelectingANodeShowsItsViewAndTheRootShowsInformationAgain) {
    ASSERT_TRUE(Start());
    Frame().resize(1000, 700);
    Frame().show();
    QTreeWidgetItem* pRoot = Tree().topLevelItem(0);
    const char* const kPages[] = {"Окно компонентной матрицы", "Окно матрицы плана",
                                  "Окно объемов и значений pX", "Окно равновесных концентраций",
                                  "Окно графиков", "Окно твердых фаз"};
    // View 0 belongs to the root, so view k belongs to child k - 1: the first child shows view 1
    // and the sixth shows view 6.
    for (int k = 1; k <= 6; ++k) {
        ClickNode(pRoot->child(k - 1));
        EXPECT_EQ(Tree().GetShownView(), k);
        auto* pPage = qobject_cast<QLabel*>(Tree().GetView(k));
        ASSERT_NE(pPage, nullptr) << k;
        EXPECT_TRUE(pPage->isVisible());
        EXPECT_EQ(pPage->text(), U(kPages[k - 1]));
        // The information view must give way, not just lie beneath the page.
        EXPECT_FALSE(Tree().GetView(0)->isVisible());
    }
    ClickNode(pRoot);
    EXPECT_EQ(Tree().GetShownView(), 0);
    EXPECT_TRUE(Tree().GetView(0)->isVisible());
}

TEST_F(Views, RightClickSelectsTheNodeWithoutAMenu) {
    ASSERT_TRUE(Start());
    Frame().show();
    ClickNode(Tree().topLevelItem(0)->child(1), Qt::RightButton);
    EXPECT_EQ(Tree().currentItem(), Tree().topLevelItem(0)->child(1));
    // Child 1 is view 2: the right button changes the shown view just as the left one does.
    EXPECT_EQ(Tree().GetShownView(), 2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(Views, NewTitleReachesTheRootAtOnceAndKeepsTheResults) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    Frame().show();
    Doc().m_system.m_bResultsValid = true; // as after a calculation
    AnswerTitleDialog(U("Медь и глицин, 25 °C"), true);
    QTest::mouseClick(Frame().GetInfoView().GetTitleButton(), Qt::LeftButton);
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), U("Медь и глицин, 25 °C"));
    EXPECT_EQ(std::string(Doc().m_system.m_szTitle), W("Медь и глицин, 25 °C"));
    EXPECT_TRUE(Doc().IsModified());
    // The title is no input of the calculation, so a new one marks the document modified but
    // leaves the results valid.
    EXPECT_TRUE(Doc().m_system.m_bResultsValid);
    EXPECT_TRUE(Frame().GetInfoView().GetTextBox()->toPlainText().contains(
        U("Система: Медь и глицин, 25 °C")));
    EXPECT_TRUE(Frame().GetInfoView().GetTextBox()->isReadOnly());

    // Cancel changes nothing.
    AnswerTitleDialog(U("другое"), false);
    QTest::mouseClick(Frame().GetInfoView().GetTitleButton(), Qt::LeftButton);
    EXPECT_EQ(Tree().topLevelItem(0)->text(0), U("Медь и глицин, 25 °C"));
}

TEST_F(Views, TitleThatCodePage1251CannotHoldIsRefusedAndNothingStored) {
    ASSERT_TRUE(Start());
    Frame().show();
    bool bStayedOpen = false;
    // Neither the superscripts nor the Chinese character exist in code page 1251, while "Cu" does:
    // one character that does not fit is enough to refuse the whole title.
    AnswerTitleDialog(U("Cu²⁺ 銅"), true, &bStayedOpen);
    QTest::mouseClick(Frame().GetInfoView().GetTitleButton(), Qt::LeftButton);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_EQ(std::string(Doc().m_system.m_szTitle), W("Без названия"));
    EXPECT_FALSE(Doc().IsModified());
    // Exactly one message: the refusal speaks once, and the reject that closes the dialog
    // afterwards adds nothing.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("не может сохранить"), std::string::npos);
}

TEST(SystemTitleDlg, HoldsAtMost199Characters) {
    // The recorder is set up before the dialog is used, so that the message of the refused title
    // further down lands in m_entries.
    platform::CMessageRecorder messages;
    CSystemTitleDlg dlg;
    // The text is typed key by key, as a user would do it; the edit drops what goes past its
    // limit, so 250 keys leave 199 characters.
    QTest::keyClicks(dlg.GetEdit(), QString(250, QLatin1Char('x')));
    EXPECT_EQ(dlg.GetEdit()->text().size(), 199);
    std::string strTitle;
    // ValidateTitle is called directly because the edit could not hold 250 characters. On refusal
    // it gives one message and leaves strTitle empty.
    EXPECT_FALSE(CSystemTitleDlg::ValidateTitle(QString(250, QChar(0x0416)), strTitle));
    EXPECT_TRUE(strTitle.empty());
    ASSERT_EQ(messages.m_entries.size(), 1u);
    // The limit itself is still accepted: 199 Cyrillic letters become 199 bytes, one byte each,
    // where UTF-8 would need 398.
    EXPECT_TRUE(CSystemTitleDlg::ValidateTitle(QString(199, QChar(0x0416)), strTitle));
    EXPECT_EQ(strTitle, std::string(199, '\xC6')); // Ж in code page 1251
}

TEST_F(Views, TitleChangeIsRefusedWhileACalculationRuns) {
    ASSERT_TRUE(Start());
    // Resetting the done event is enough to make the document look busy; no calculation is
    // started.
    Doc().m_system.m_hDoneEvent->Reset(); // a run is going
    EXPECT_FALSE(Frame().GetInfoView().ApplyTitle(W("новое")));
    // The event is set again before the first ASSERT, so an early return cannot leave the document
    // in a run that never ends.
    Doc().m_system.m_hDoneEvent->Set();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], res::LoadStrUtf8(144));
    EXPECT_EQ(std::string(Doc().m_system.m_szTitle), W("Без названия"));
}

} // namespace

namespace {

TEST_F(Views, GraphsNodeShowsTheGraphsViewWithItsOperationsMenu) {
    shell::RegisterGraphsPage();
    // The result is kept and checked only after the page is unregistered. An ASSERT directly on
    // Start would return on failure and leave the graphs page registered for later tests.
    const bool bStarted = Start({QString::fromStdString(Sample("copper-glycine.tavo"))});
    shell::RegisterDataView(shell::NODE_GRAPHS, nullptr);
    ASSERT_TRUE(bStarted);
    Frame().resize(1000, 700);
    Frame().show();
    ClickNode(Tree().topLevelItem(0)->child(4));
    auto* pPage = qobject_cast<CGraphsPage*>(Tree().GetView(5));
    ASSERT_NE(pPage, nullptr);
    EXPECT_TRUE(pPage->isVisible());
    // The fourth entry of the menu bar stays in place while its submenu changes with the shown
    // view; at the end of the test it has none.
    const QAction* pEntry = Frame().menuBar()->actions()[3];
    EXPECT_EQ(pEntry->menu(), pPage->GetOperationsMenu());
    EXPECT_EQ(pEntry->text(), U("Операции"));
    // Without results there is no graph to copy or print; after a calculation
    // there is. The preview is offered exactly when printing is.
    EXPECT_FALSE(Frame().GetCommandState(57634).m_bEnabled);
    EXPECT_FALSE(Frame().GetCommandState(57607).m_bEnabled);
    EXPECT_FALSE(Frame().GetCommandState(57609).m_bEnabled);
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    // The command only starts the run, so the states are asked again after it has ended and the
    // results are there.
    FinishRun();
    EXPECT_TRUE(Frame().GetCommandState(57634).m_bEnabled);
    EXPECT_TRUE(Frame().GetCommandState(57607).m_bEnabled);
    EXPECT_TRUE(Frame().GetCommandState(57609).m_bEnabled);

    // F1 with the focus in the tree on the graphs node, and after a click on
    // the graph: the graphs view's page both times.
    std::vector<std::string> helpAsked;
    // The help hook is a plain function pointer, and a lambda converts to one only if it captures
    // nothing. A static pointer is reachable without a capture and leads to the local vector.
    static std::vector<std::string>* s_pAsked = nullptr;
    s_pAsked = &helpAsked;
    PFN_SHOWHELP pfnOld = SetHelpHook([](const char* psz) { s_pAsked->push_back(psz); });
    Frame().activateWindow();
    // Key focus depends on an active window; without it QApplication::focusWidget() below could be
    // null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    Tree().setFocus();
    QTest::keyClick(&Tree(), Qt::Key_F1);
    QTest::mouseClick(pPage, Qt::LeftButton, {}, pPage->rect().center());
    // The key goes to whatever widget got the focus from the click, not to the page by name, so
    // the test also covers the focus change.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    SetHelpHook(pfnOld);
    EXPECT_EQ(helpAsked, (std::vector<std::string>{"Окно графиков", "Окно графиков"}));
    // Its printout is the graph, fitted to the page.
    QImage page(400, 300, QImage::Format_RGB32);
    // A new QImage has undefined pixels. The white ground makes every other colour count as ink
    // below.
    page.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter dc(&page);
        pPage->Print(dc, page.rect());
    }
    int nInked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            nInked += page.pixel(x, y) != qRgb(255, 255, 255);
    // The page has 400 x 300 = 120000 pixels, so the graph must colour just under one percent of
    // them; a blank page gives 0.
    EXPECT_GT(nInked, 1000);
    ClickNode(Tree().topLevelItem(0));
    EXPECT_EQ(Frame().menuBar()->actions()[3]->menu(), nullptr);
}

} // namespace

namespace {

TEST_F(Views, GridNodesShowTheGridViewsWithTheirMenusAndHelp) {
    shell::RegisterGridPages();
    const bool bStarted = Start({QString::fromStdString(Sample("copper-glycine.tavo"))});
    // The four grid pages are taken out of the registry before bStarted is checked, so a failed
    // start leaves none behind.
    for (int k = shell::NODE_COMPONENTS; k <= shell::NODE_CONC; ++k)
        shell::RegisterDataView(k, nullptr);
    ASSERT_TRUE(bStarted);
    Frame().resize(1000, 700);
    Frame().show();
    const char* const kKeywords[] = {"Окно компонентной матрицы", "Окно матрицы плана",
                                     "Окно объемов и значений pX", "Окно равновесных концентраций"};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        ClickNode(Tree().topLevelItem(0)->child(k - 1));
        auto* pView = dynamic_cast<CFormBaseView*>(Tree().GetView(k));
        ASSERT_NE(pView, nullptr);
        EXPECT_TRUE(pView->isVisible());
        EXPECT_EQ(Frame().menuBar()->actions()[3]->menu(), pView->GetOperationsMenu());
        EXPECT_EQ(pView->property("helpKeyword").toString(), U(kKeywords[k - 1]));
        // The view filled itself for the opened document at its first initial update.
        EXPECT_EQ(pView->GetGrid()->model()->rowCount(),
                  k == 1 ? Doc().m_system.m_nSpecies : Doc().m_system.m_nPoints);
    }
}

} // namespace
