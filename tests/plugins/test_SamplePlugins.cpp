// The two sample plug-ins as built beside the program, run through the host on
// a document, their windows answered with the keyboard and the mouse.
#include "model/Doc.h"
#include "shell/plugins/PluginHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// The ids follow from the folder order and from each sample having one command, so another plug-in
// sorted ahead of these would shift them. A test first queues the answer to the coming window with
// WhenModal and then calls OnPluginCommand, which returns only after that window is closed. What
// the answer saw is kept in local variables, and the document, the recorded hints and the return
// value are checked afterwards. The return value is 1 when the plug-in changed the document and 0
// when it did not.
constexpr unsigned ID_CHARGE_BALANCE = 1124; // "charge-balance" comes first
constexpr unsigned ID_NORMALISATION = 1125;

// Keeps the hints in order of arrival. Tests note the count before a command and look only at what
// was added, since setting up may leave hints of its own.
class CHintRecorder : public IDocView {
public:
    void OnDocHint(uint32_t nHint, IDocView*) override { m_hints.push_back(nHint); }
    std::vector<uint32_t> m_hints;
};

// Calls fnAct on the next modal window once it is up; fnAct answers it.
void WhenModal(std::function<void(QWidget*)> fnAct, QWidget* pNotThis = nullptr) {
    // The timer fires inside the event loop that the modal window itself runs, while the test is
    // still waiting in OnPluginCommand.
    auto* pTimer = new QTimer;
    QObject::connect(pTimer, &QTimer::timeout, [pTimer, pNotThis, fnAct] {
        QWidget* pModal = QApplication::activeModalWidget();
        // pNotThis is a dialog already open below the awaited window. Without it, a wait started
        // from that dialog's answer would catch the dialog again.
        if (pModal == nullptr || pModal == pNotThis || !pModal->isVisible())
            return;
        // Stopped before fnAct, which may open another window with its own event loop; a running
        // timer would answer a second time there. Deletion is deferred because this code, with its
        // captures, belongs to the timer.
        pTimer->stop();
        pTimer->deleteLater();
        fnAct(pModal);
    });
    pTimer->start(10);
}

// Saves a picture of a plug-in window when TAVO_PLUGIN_SHOTS names a folder.
void Shot(QWidget* pWindow, const char* pszName) {
    if (const char* pszDir = std::getenv("TAVO_PLUGIN_SHOTS"))
        pWindow->grab().save(QString::fromUtf8(pszDir) + "/" + pszName + ".png");
}

class SamplePluginsTest : public testing::Test {
protected:
    void SetUp() override {
        m_doc.OnNewDocument();
        CSystem& sys = m_doc.m_system;
        // H+, L-, HL; three points.
        sys.Resize(2, 3, 3);
        sys.SetName(0, "H^+");
        sys.SetName(1, "L^-");
        sys.SetName(2, "HL");
        const double adCharges[3] = {1, -1, 0};
        std::memcpy(sys.m_pCharges, adCharges, sizeof adCharges);
        for (int i = 0; i < 6; ++i)
            sys.m_pPlan[i] = 0.01 * (i + 1);
        // One row per point, in the order H+, L-, HL. HL has no charge, so the balances are 1e-3 -
        // 2e-3 = -0.001, 1e-4 - 1e-4 = 0 and 2e-2 - 1e-2 = 0.01.
        const double adConc[9] = {1e-3, 2e-3, 5e-3, 1e-4, 1e-4, 3e-3, 2e-2, 1e-2, 0};
        std::memcpy(sys.m_pConc, adConc, sizeof adConc);
        sys.m_bResultsValid = true;
        // This mark leaves m_bResultsValid as set above, and later tests rely on that.
        // MODIFIED_DATA, used in the last test, does not.
        m_doc.SetModifiedFlag(MODIFIED_NAMES);
        m_doc.AddView(&m_view);

        m_window.menuBar()->addMenu("&Помощь");
        m_host.SetDocument(&m_doc);
        // The loader expects the program folder and finds the plug-in folder under it, hence the
        // parent path.
        m_host.LoadPlugins(std::filesystem::path(TAVO_SAMPLE_PLUGINS_DIR).parent_path(), nullptr);
        m_host.BuildPluginMenu(m_window.menuBar(), 0);
        m_window.show();
        // A failure here skips the test body, so no keys are sent to a window that never appeared.
        // TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }
    // m_view is declared after m_doc and so is destroyed first. Without this the document would be
    // left with a pointer to a dead view.
    void TearDown() override { m_doc.RemoveView(&m_view); }

    double Plan(int i) const { return m_doc.m_system.m_pPlan[i]; }

    // Types strFactor into the normalisation dialog, after nDown presses of
    // the down key in the component box, and presses Enter.
    static void AnswerNormalisation(QWidget* pDialog, int nDown, const char* pszFactor) {
        // The widgets are found by object name, so renaming them in a plug-in breaks these tests.
        auto* pCombo = pDialog->findChild<QComboBox*>("component");
        auto* pEdit = pDialog->findChild<QLineEdit*>("factor");
        ASSERT_NE(pCombo, nullptr);
        ASSERT_NE(pEdit, nullptr);
        // The first entry stands for all components, so entry n is component n - 1, and entry 2 is
        // component 1.
        EXPECT_EQ(pCombo->count(), 3);
        EXPECT_EQ(pCombo->itemText(2), "L^-");
        for (int i = 0; i < nDown; ++i)
            QTest::keyClick(pCombo, Qt::Key_Down);
        QTest::mouseClick(pEdit, Qt::LeftButton);
        // Selects the text already in the box so that the typed factor replaces it.
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pEdit, pszFactor);
        Shot(pDialog, "normalisation");
        QTest::keyClick(pEdit, Qt::Key_Return);
    }

    // Members are destroyed in reverse order: the host goes first, while the window and the
    // document it works with still exist.
    CDoc m_doc;
    CHintRecorder m_view;
    QMainWindow m_window;
    CPluginHost m_host;
};

TEST_F(SamplePluginsTest, BothAppearUnderPluginsWithTheirPrompts) {
    const auto& plugins = m_host.GetTable().GetPlugins();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0].strName, "charge-balance");
    EXPECT_EQ(plugins[1].strName, "plan-normalisation");
    ASSERT_EQ(m_host.GetActions().size(), 2u);
    EXPECT_EQ(m_host.GetActions()[0]->text(), QString::fromUtf8("Баланс зарядов по точкам..."));
    EXPECT_EQ(m_host.GetActions()[1]->text(), QString::fromUtf8("Умножить концентрации..."));
    EXPECT_EQ(m_host.FindPluginPrompt(ID_NORMALISATION),
              QString::fromUtf8("Умножает общие концентрации всех компонентов или одного из них "
                                "на заданный множитель"));
}

TEST_F(SamplePluginsTest, NormalisationScalesEveryTotalAndMarksTheDocumentAsAnEditWould) {
    const size_t nHints = m_view.m_hints.size();
    // Queued before the command, because the call below does not return until the dialog is
    // answered.
    WhenModal([](QWidget* pDialog) { AnswerNormalisation(pDialog, 0, "2.5"); });
    EXPECT_EQ(m_host.OnPluginCommand(ID_NORMALISATION), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(Plan(i), 0.025 * (i + 1)) << i;
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_FALSE(m_doc.m_system.m_bResultsValid);
    // Exactly two hints, in this order. Scaling the totals also makes the old results invalid.
    ASSERT_EQ(m_view.m_hints.size(), nHints + 2);
    EXPECT_EQ(m_view.m_hints[nHints], HINT_DATA);
    EXPECT_EQ(m_view.m_hints[nHints + 1], HINT_ALL);
}

TEST_F(SamplePluginsTest, NormalisationOfOneComponent) {
    // Two presses of the down key go from the first entry to L^-, so only the odd indices shrink:
    // 0.02 becomes 0.002.
    WhenModal([](QWidget* pDialog) { AnswerNormalisation(pDialog, 2, "0.1"); });
    EXPECT_EQ(m_host.OnPluginCommand(ID_NORMALISATION), 1);
    const double adExpected[6] = {0.01, 0.002, 0.03, 0.004, 0.05, 0.006};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(Plan(i), adExpected[i]) << i;
}

TEST_F(SamplePluginsTest, NormalisationRefusesABadFactorAndCancelChangesNothing) {
    const size_t nHints = m_view.m_hints.size();
    QString strWarning;
    // Two answers are nested here. The inner one has to be waiting before AnswerNormalisation
    // presses Enter, since that key press is what raises the warning.
    WhenModal([&strWarning](QWidget* pDialog) {
        // The warning comes up over the dialog; answer it, then cancel.
        WhenModal(
            [&strWarning, pDialog](QWidget* pBox) {
                auto* pMessage = qobject_cast<QMessageBox*>(pBox);
                ASSERT_NE(pMessage, nullptr);
                strWarning = pMessage->text();
                QTest::keyClick(pBox, Qt::Key_Return);
                // Escape is put off until the event loop runs again, so that the message box can
                // finish closing first. With pDialog as context, the call is dropped if the dialog
                // is gone.
                QTimer::singleShot(0, pDialog,
                                   [pDialog] { QTest::keyClick(pDialog, Qt::Key_Escape); });
            },
            pDialog);
        // The decimal comma makes the factor unacceptable, so Enter leaves the dialog open.
        AnswerNormalisation(pDialog, 0, "0,5");
    });
    EXPECT_EQ(m_host.OnPluginCommand(ID_NORMALISATION), 0);
    EXPECT_TRUE(strWarning.startsWith(QString::fromUtf8("Множитель должен быть")))
        << strWarning.toStdString();
    // Compared exactly, not within a tolerance: the totals must not have been written at all.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Plan(i), 0.01 * (i + 1));
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_EQ(m_view.m_hints.size(), nHints);
}

TEST_F(SamplePluginsTest, ChargeBalanceShowsOneSumPerPointAndChangesNothing) {
    const size_t nHints = m_view.m_hints.size();
    // Collected while the dialog is up and compared after it has closed.
    QStringList sums;
    WhenModal([&sums](QWidget* pDialog) {
        auto* pTable = pDialog->findChild<QTableWidget*>("balance");
        ASSERT_NE(pTable, nullptr);
        EXPECT_EQ(pTable->columnCount(), 2);
        for (int p = 0; p < pTable->rowCount(); ++p) {
            EXPECT_EQ(pTable->item(p, 0)->text(), QString::number(p + 1));
            sums << pTable->item(p, 1)->text();
        }
        Shot(pDialog, "charge-balance");
        QTest::keyClick(pDialog, Qt::Key_Escape);
    });
    EXPECT_EQ(m_host.OnPluginCommand(ID_CHARGE_BALANCE), 0);
    // Σ z·[X] = [H+] − [L−] per point.
    EXPECT_EQ(sums, QStringList({"-0.001", "0", "0.01"}));
    EXPECT_TRUE(m_doc.m_system.m_bResultsValid);
    EXPECT_EQ(m_view.m_hints.size(), nHints);
}

TEST_F(SamplePluginsTest, ChargeBalanceWithoutResultsSaysSo) {
    // Marking the data as changed makes the results invalid, so the command answers with a message
    // box in place of the table.
    m_doc.SetModifiedFlag(MODIFIED_DATA);
    QString strText;
    WhenModal([&strText](QWidget* pBox) {
        auto* pMessage = qobject_cast<QMessageBox*>(pBox);
        ASSERT_NE(pMessage, nullptr);
        strText = pMessage->text();
        QTest::keyClick(pBox, Qt::Key_Return);
    });
    EXPECT_EQ(m_host.OnPluginCommand(ID_CHARGE_BALANCE), 0);
    EXPECT_EQ(strText, QString::fromUtf8(
                           "Равновесные концентрации не рассчитаны. Сначала выполните расчет."));
}

} // namespace
