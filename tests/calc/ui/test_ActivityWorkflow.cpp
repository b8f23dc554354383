// From the parameters sheet to the thermodynamic parameters: a chemist
// switches the activity corrections on, sets the charges and the additional
// ionic strength, calculates, and reads the coefficients.
#include "DialogFixtures.h"

#include "calc/ui/CalcDialogs.h"
#include "calc/ui/RunSettingsPS.h"
#include "calc/Thermo.h"
#include "platform/MessageSink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace calctest;

namespace {

// {H^+, L^2-; OH^-, HL^-} with the species charges not yet set.
void BuildAcid(CSystem& s) {
    Build(s, 2,
          {{"H^+", 0, 1, {1, 0}},
           {"L^2-", 0, -2, {0, 1}},
           {"OH^-", -14, 0, {-1, 0}},
           {"HL^-", 6, 0, {1, 1}}},
          {{0.001, 0.01}, {0.005, 0.01}, {0.009, 0.01}});
}

TEST(ActivityWorkflow, SettingsMadeInTheSheetReachTheTable) {
    calcui::RunSettingsLastPage() = 0;
    platform::CMessageRecorder messages;
    CDialogDoc doc;
    BuildAcid(doc.Sys());

    WhenModalOpens([](QWidget* pSheet) {
        Click(Control<QCheckBox>(pSheet, 1047));
        Retype(Control<QLineEdit>(pSheet, 1018), QStringLiteral("0.1"));
        QTabBar* pBar = pSheet->findChild<QTabWidget*>()->tabBar();
        QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(1).center());
        Click(Control<QPushButton>(pSheet, 1030));
        Click(Control<QPushButton>(pSheet, 1));
    });
    ASSERT_TRUE(calcui::RunSettingsDialog(nullptr, doc.Doc()));
    ASSERT_TRUE(messages.m_entries.empty());

    // The same settings made by hand on a second system.
    CDialogDoc byHand;
    BuildAcid(byHand.Sys());
    byHand.Sys().m_nFlags |= SF_ACTIVITY;
    byHand.Sys().m_dExtraIonicStrength = 0.1;
    byHand.Sys().m_pCharges[2] = -1;
    byHand.Sys().m_pCharges[3] = -1;
    EXPECT_EQ(doc.Sys().m_nFlags, byHand.Sys().m_nFlags);
    EXPECT_EQ(doc.Sys().m_dExtraIonicStrength, 0.1);
    EXPECT_EQ(std::vector<double>(doc.Sys().m_pCharges, doc.Sys().m_pCharges + 4),
              std::vector<double>(byHand.Sys().m_pCharges, byHand.Sys().m_pCharges + 4));

    ASSERT_TRUE(doc.Calculate());
    ASSERT_TRUE(byHand.Calculate());
    CThermoTables tables;
    ComputeThermoTables(byHand.Sys(), tables);
    std::string strExpected;
    FormatThermoText(byHand.Sys(), tables, TQ_GAMMA, 0, false, 0, strExpected);
    EXPECT_LT(tables.m_aGamma[1], 0.5); // L^2- at I ≥ 0.1: γ1⁴ well below 1

    std::string strShown;
    WhenModalOpens([&strShown](QWidget* pDlg) {
        auto* pQuantity = Control<QComboBox>(pDlg, 1040);
        pQuantity->setFocus();
        QTest::keyClick(pQuantity, Qt::Key_Down);
        QTest::keyClick(pQuantity, Qt::Key_Down);
        strShown = Utf8(Control<QPlainTextEdit>(pDlg, 1032)->toPlainText());
        Click(Control<QPushButton>(pDlg, 1));
    });
    calcui::RealConstsDialog(nullptr, doc.Doc());
    QString strCrLf = QString::fromStdString(strShown);
    strCrLf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(strCrLf.toStdString(), strExpected);
}

} // namespace
