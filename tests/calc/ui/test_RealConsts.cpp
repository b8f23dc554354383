// The thermodynamic-parameters dialog: what its controls show, the point
// field, and that its text and the clipboard are those of tavo-cli thermo.
#include "DialogFixtures.h"

#include "../../cli/CliRunner.h"

#include "calc/ui/CalcDialogs.h"
#include "calc/ui/CalcHelp.h"
#include "calc/ui/PointSpinBox.h"
#include "calc/ui/RealConstsDialog.h"
#include "calc/Thermo.h"
#include "platform/HelpRequest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>

using namespace calctest;
using calcui::CRealConstsDialog;

namespace {

// Four points of {H^+, L; OH^-, HL} in activity mode, calculated.
class RealConsts : public testing::Test {
protected:
    // The order matters: the flag and the additional ionic strength must be in place before the
    // run, and the tables are computed from the concentrations the run leaves. They are separate
    // from whatever the dialog computes, so they serve as the reference for its text.
    void SetUp() override {
        BuildHL(m_doc.Sys(), {{0.01, 0.01}, {0.02, 0.01}, {0.03, 0.01}, {0.04, 0.01}});
        m_doc.Sys().m_nFlags |= SF_ACTIVITY;
        m_doc.Sys().m_dExtraIonicStrength = 0.05;
        ASSERT_TRUE(m_doc.Calculate());
        ComputeThermoTables(m_doc.Sys(), m_tables);
    }

    // Waits until the window is exposed, since the tests send it mouse clicks and keys. The dialog
    // is built on the fixture's system; held as a local of the test, it is gone before the
    // fixture.
    std::unique_ptr<CRealConstsDialog> Open() {
        auto pDlg = std::make_unique<CRealConstsDialog>(m_doc.Sys());
        pDlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pDlg.get()));
        return pDlg;
    }

    /// The table text as the edit holds it (UTF-8, LF line ends).
    std::string Expected(int q, int nPoint, bool bTranspose, int nFormat) {
        // The formatter writes CP1251 with CRLF line ends, whereas the edit returns its lines
        // separated by LF alone, so both encoding and line ends are converted before comparing.
        std::string str;
        EXPECT_TRUE(FormatThermoText(m_doc.Sys(), m_tables, q, nPoint, bTranspose, nFormat, str));
        QString s = QString::fromStdString(platform::Cp1251ToUtf8(str));
        return Utf8(s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    static std::string Shown(CRealConstsDialog* pDlg) {
        return Utf8(Control<QPlainTextEdit>(pDlg, 1032)->toPlainText());
    }

    /// Chooses item nIndex of a drop-down list with the keyboard.
    static void Choose(QComboBox* pList, int nIndex) {
        // Home first makes the count independent of the present choice: nIndex presses of Down
        // from the first item end on item nIndex. Key events take the same path as a user's
        // choice, so the dialog's reaction is tested too.
        pList->setFocus();
        QTest::keyClick(pList, Qt::Key_Home);
        for (int i = 0; i < nIndex; ++i)
            QTest::keyClick(pList, Qt::Key_Down);
        EXPECT_EQ(pList->currentIndex(), nIndex);
    }

    // Control ids used below: 1040 quantity, 1012 number format, 1033 all points, 1034 one point,
    // 1037 point field, 1039 transpose, 1032 text, 1036 copy, 9 help, 1 close.
    CDialogDoc m_doc;
    CThermoTables m_tables;
};

TEST_F(RealConsts, OpensOnTheConstantsOfAllPoints) {
    auto pDlg = Open();
    EXPECT_EQ(Control<QComboBox>(pDlg.get(), 1040)->currentIndex(), 0);
    EXPECT_EQ(Control<QComboBox>(pDlg.get(), 1012)->currentText(), QStringLiteral("%g"));
    EXPECT_TRUE(Control<QRadioButton>(pDlg.get(), 1033)->isChecked());
    EXPECT_FALSE(Control<QRadioButton>(pDlg.get(), 1034)->isChecked());
    auto* pPoint = Control<calcui::CPointSpinBox>(pDlg.get(), 1037);
    // The field is disabled while all points are shown, yet already holds "1", the point that is
    // shown once the choice changes.
    EXPECT_FALSE(pPoint->isEnabled());
    EXPECT_EQ(pPoint->Text(), QStringLiteral("1"));
    EXPECT_EQ(pPoint->Maximum(), 4);
    EXPECT_FALSE(Control<QCheckBox>(pDlg.get(), 1039)->isChecked());
    // ShownPoint follows the formatter's numbering: 0 for all points, 1 to 4 for one of them, −1
    // for an unusable entry.
    EXPECT_EQ(pDlg->ShownPoint(), 0);
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_LGK, 0, false, 0));
    // The header takes 17 characters with its line end, and the row number and its tab make 19.
    EXPECT_EQ(Shown(pDlg.get()).substr(0, 19), "#\tH^+\tL\tOH^-\tHL\t\n1\t");
}

TEST_F(RealConsts, QuantityFormatAndTransposeRefillTheText) {
    auto pDlg = Open();
    // The items stand in the order of the TQ_ values, so the constant serves as the list index.
    Choose(Control<QComboBox>(pDlg.get(), 1040), TQ_GAMMA);
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_GAMMA, 0, false, 0));

    // The quantity chosen before must survive a change of format, and both must survive the
    // transposing below; the steps therefore build on one another in a single dialog.
    Choose(Control<QComboBox>(pDlg.get(), 1012), 3); // "%.2f"
    const std::string strText = Shown(pDlg.get());
    EXPECT_EQ(strText, Expected(TQ_GAMMA, 0, false, 3));
    // Every value has two decimals and a tab; the header and numbers keep theirs.
    const QStringList lines = QString::fromStdString(strText).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6); // header, four points, the empty end
    EXPECT_EQ(lines[0], QStringLiteral("#\tH^+\tL\tOH^-\tHL\t"));
    // Exactly four values, one for each species, each closed by a tab.
    const QRegularExpression row(QStringLiteral("^[1-4]\t(-?[0-9]+\\.[0-9]{2}\t){4}$"));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(row.match(lines[i]).hasMatch()) << Utf8(lines[i]);

    Click(Control<QCheckBox>(pDlg.get(), 1039));
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_GAMMA, 0, true, 3));
    EXPECT_EQ(Shown(pDlg.get()).substr(0, 13), "#:\t1\t2\t3\t4\t\nH");
    EXPECT_EQ(Shown(pDlg.get()).substr(12, 7), "H^+:\t0.");
}

struct PointCase {
    const char* pszText;
    int nShown; ///< −1: the text is empty
};

// Follows one dialog through the switch to a single point, a series of typed entries and the way
// back to all points. The text must follow each entry at once, without a confirming key.
TEST_F(RealConsts, PointTextChoosesThePointOrEmptiesTheTable) {
    auto pDlg = Open();
    Click(Control<QRadioButton>(pDlg.get(), 1034));
    auto* pPoint = Control<calcui::CPointSpinBox>(pDlg.get(), 1037);
    EXPECT_TRUE(pPoint->isEnabled());
    EXPECT_EQ(pDlg->ShownPoint(), 1);
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_LGK, 1, false, 0));

    // With four points, "4" is the last valid entry and "5" the first one above the range; "2.9"
    // is cut to 2. " 3" has to stay last, because the end of the test expects it still in the
    // field.
    const PointCase aCases[] = {{"2.9", 2}, {"0", -1},  {"abc", -1}, {"5", -1},
                                {"4", 4},   {"-3", -1}, {"", -1},    {" 3", 3}};
    for (const PointCase& c : aCases) {
        SCOPED_TRACE(c.pszText);
        Retype(pPoint, QString::fromUtf8(c.pszText));
        EXPECT_EQ(pDlg->ShownPoint(), c.nShown);
        // An unusable entry empties the text instead of leaving the table of the previous point.
        EXPECT_EQ(Shown(pDlg.get()), c.nShown < 0 ? "" : Expected(TQ_LGK, c.nShown, false, 0));
    }

    Click(Control<QRadioButton>(pDlg.get(), 1033));
    EXPECT_FALSE(pPoint->isEnabled());
    // Going back to all points disregards the field without clearing it.
    EXPECT_EQ(pDlg->ShownPoint(), 0);
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_LGK, 0, false, 0));

    // The arrow keys move the choice within the group as well.
    QTest::keyClick(Control<QRadioButton>(pDlg.get(), 1033), Qt::Key_Down);
    EXPECT_TRUE(Control<QRadioButton>(pDlg.get(), 1034)->isChecked());
    EXPECT_TRUE(pPoint->isEnabled());
    EXPECT_EQ(pDlg->ShownPoint(), 3); // " 3" is still in the field
}

TEST_F(RealConsts, UpDownStepsWithinTheRange) {
    auto pDlg = Open();
    Click(Control<QRadioButton>(pDlg.get(), 1034));
    auto* pPoint = Control<calcui::CPointSpinBox>(pDlg.get(), 1037);
    pPoint->setFocus();
    QTest::keyClick(pPoint, Qt::Key_Down);
    EXPECT_EQ(pPoint->Text(), QStringLiteral("1")); // held at the bottom
    // From 1, three presses reach 4 and the other two change nothing.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(pPoint, Qt::Key_Up);
    EXPECT_EQ(pPoint->Text(), QStringLiteral("4")); // and at np
    EXPECT_EQ(pDlg->ShownPoint(), 4);
    // Text that is no number leaves the position at 4, so the step down gives 3, not a restart
    // from 1.
    Retype(pPoint, QStringLiteral("abc"));
    QTest::keyClick(pPoint, Qt::Key_Down); // from the last position
    EXPECT_EQ(pPoint->Text(), QStringLiteral("3"));
    EXPECT_EQ(Shown(pDlg.get()), Expected(TQ_LGK, 3, false, 0));
}

TEST_F(RealConsts, CopyTakesTheEditAsItIsTypedInto) {
    auto pDlg = Open();
    auto* pEdit = Control<QPlainTextEdit>(pDlg.get(), 1032);
    pEdit->setFocus();
    // Ctrl+End puts the cursor behind the final line end, so the typed letters form a last line
    // without one.
    QTest::keyClick(pEdit, Qt::Key_End, Qt::ControlModifier);
    // Letters outside ASCII show whether the edited text survives the conversion to CP1251.
    Type(pEdit, QStringLiteral("ок"));
    Click(Control<QPushButton>(pDlg.get(), 1036));

    // The expected text keeps the formatter's CRLF: copying must restore the line ends that the
    // edit holds as LF.
    std::string strExpected;
    FormatThermoText(m_doc.Sys(), m_tables, TQ_LGK, 0, false, 0, strExpected);
    strExpected += W("ок");
    const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(pData, nullptr);
    // The clipboard carries the text twice, as CP1251 bytes under a type of its own and as
    // ordinary Unicode text.
    EXPECT_EQ(pData->data(QString::fromLatin1(CRealConstsDialog::Cp1251MimeType())).toStdString(),
              strExpected);
    EXPECT_EQ(pData->text().toStdString(), platform::Cp1251ToUtf8(strExpected));
}

TEST_F(RealConsts, HelpAndClose) {
    std::vector<std::string> aKeywords;
    // The handler is shared by the whole program and this one refers to a local vector, so the
    // previous one is kept and put back before the test ends.
    const platform::HelpHandler previous =
        platform::SetHelpHandler([&aKeywords](const char* psz) { aKeywords.emplace_back(psz); });
    auto pDlg = Open();
    Click(Control<QPushButton>(pDlg.get(), 9));
    QTest::keyClick(pDlg.get(), Qt::Key_F1);
    platform::SetHelpHandler(previous);
    // The button and F1 ask for the same topic, hence two equal entries.
    EXPECT_EQ(aKeywords, (std::vector<std::string>(2, "Термодинамические параметры системы")));
    EXPECT_TRUE(pDlg->isVisible());
    Click(Control<QPushButton>(pDlg.get(), 1));
    EXPECT_FALSE(pDlg->isVisible());
}

// One table drives both sides: q and nFormat are the numbers of Down presses in the dialog's
// lists, while pszQuantity and the format string at nFormat are the command line's arguments.
struct CliCase {
    int q;
    const char* pszQuantity;
    int nFormat;
    const char* pszPoint; ///< null: all points
    bool bTranspose;
};

// The dialog, the clipboard and tavo-cli thermo agree byte for byte.
TEST(RealConstsDialog, ClipboardEqualsTavoCliThermo) {
    CDialogDoc doc;
    const std::string strSample = clitest::Sample("edta-ca-mg-activity.tavo");
    // The dialog works on this document, while the command line is given only the path of the
    // sample.
    ASSERT_TRUE(doc.Doc().OnOpenDocument(strSample));
    ASSERT_TRUE(doc.Calculate());
    const CliCase aCases[] = {{TQ_LGK, "lgk", 0, nullptr, false},
                              {TQ_GAMMA, "gamma", 6, "5", true},
                              {TQ_ACTIVITY, "a", 4, "2.9", false}};
    for (const CliCase& c : aCases) {
        SCOPED_TRACE(c.pszQuantity);
        std::vector<std::string> args{"thermo",      strSample,  "--quantity",
                                      c.pszQuantity, "--format", g_aNumberFormats[c.nFormat]};
        if (c.pszPoint != nullptr)
            args.insert(args.end(), {"--point", c.pszPoint});
        if (c.bTranspose)
            args.push_back("--transpose");
        // The first run has no encoding option and is compared with the CP1251 bytes; the option
        // is appended only afterwards, for the second run.
        const clitest::Result cp1251 = clitest::RunCli(args);
        args.insert(args.end(), {"--encoding", "utf-8"});
        const clitest::Result utf8 = clitest::RunCli(args);
        ASSERT_EQ(cp1251.nExit, 0) << cp1251.strErr;
        ASSERT_EQ(utf8.nExit, 0) << utf8.strErr;

        // A new dialog for each case starts with the first item of both lists and all points, so
        // counting key presses from there is enough.
        CRealConstsDialog dlg(doc.Sys());
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        auto* pQuantity = Control<QComboBox>(&dlg, 1040);
        pQuantity->setFocus();
        for (int i = 0; i < c.q; ++i)
            QTest::keyClick(pQuantity, Qt::Key_Down);
        auto* pFormat = Control<QComboBox>(&dlg, 1012);
        pFormat->setFocus();
        for (int i = 0; i < c.nFormat; ++i)
            QTest::keyClick(pFormat, Qt::Key_Down);
        // The button comes first because the point field is disabled until it is chosen. The text
        // goes to both sides unchanged, so "2.9" also compares how they cut it to 2.
        if (c.pszPoint != nullptr) {
            Click(Control<QRadioButton>(&dlg, 1034));
            Retype(Control<calcui::CPointSpinBox>(&dlg, 1037), QString::fromUtf8(c.pszPoint));
        }
        if (c.bTranspose)
            Click(Control<QCheckBox>(&dlg, 1039));
        Click(Control<QPushButton>(&dlg, 1036));

        const QMimeData* pData = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(pData, nullptr);
        EXPECT_EQ(
            pData->data(QString::fromLatin1(CRealConstsDialog::Cp1251MimeType())).toStdString(),
            cp1251.strOut);
        EXPECT_EQ(pData->text().toStdString(), utf8.strOut);
        // The dialog's own CP1251 text must match as well, not just what was put on the clipboard.
        EXPECT_EQ(dlg.EditTextCp1251(), cp1251.strOut);
    }
}

// Goes through the three states in turn: no results, results computed without activities, and
// results computed with them. Only the last may open the dialog.
TEST(RealConstsDialog, OpensOnlyOnValidResultsOfAnActivityCalculation) {
    CDialogDoc doc;
    BuildHL(doc.Sys(), {{0.01, 0.01}});
    int nOpened = 0;
    WhenModalOpens([&nOpened](QWidget*) { ++nOpened; });
    calcui::RealConstsDialog(nullptr, doc.Doc()); // no results
    // Lets the pending timer of WhenModalOpens run out while no dialog is open. Left waiting, it
    // could fire in a later dialog and spoil the count.
    QApplication::processEvents();
    EXPECT_EQ(nOpened, 0);

    ASSERT_TRUE(doc.Calculate());
    WhenModalOpens([&nOpened](QWidget*) { ++nOpened; });
    calcui::RealConstsDialog(nullptr, doc.Doc()); // results without activities
    QApplication::processEvents();
    EXPECT_EQ(nOpened, 0);

    // The flag alone is not enough here: the run is repeated so that the results belong to an
    // activity calculation.
    doc.Sys().m_nFlags |= SF_ACTIVITY;
    ASSERT_TRUE(doc.Calculate());
    std::string strShown;
    WhenModalOpens([&](QWidget* pDlg) {
        ++nOpened;
        strShown = Utf8(Control<QPlainTextEdit>(pDlg, 1032)->toPlainText());
        Click(Control<QPushButton>(pDlg, 1));
    });
    calcui::RealConstsDialog(nullptr, doc.Doc());
    // No events need processing this time: the callback ran in the dialog's own event loop and
    // closed it, which let the call return.
    EXPECT_EQ(nOpened, 1);
    EXPECT_EQ(strShown.substr(0, 19), "#\tH^+\tL\tOH^-\tHL\t\n1\t");
}

} // namespace
