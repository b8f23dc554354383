// The wizard driven with real clicks and keys on the offscreen platform.
// With TAVO_SHOT_DIR set, every page is also saved there as a PNG.
#include "TempHome.h"
#include "installer/SetupWizard.h"
#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace setup;
namespace fs = std::filesystem;

namespace {

void Shot(QWidget& w, const char* pszName) {
    if (const char* pszDir = std::getenv("TAVO_SHOT_DIR"))
        w.grab().save(QString::fromUtf8(pszDir) + "/" + pszName + ".png");
}

QString U(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

// Typed key by key, as a keyboard with that layout would (QTest's own
// helper knows only ASCII keys).
void Type(QWidget* pWidget, const QString& str) {
    for (QChar c : str)
        QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

class SetupWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_home.Home() / "apps");
        m_state.m_strDescription =
            platform::Utf8ToCp1251("Вас приветствует программа установки.\r\nВторая строка.");
        m_state.m_strLicense = platform::Utf8ToCp1251("Лицензия:\r\nсвободная.");
        m_state.m_strBaseFolder = setup::AnsiPath(m_home.Home());
        m_state.m_strDefaultBase = setup::AnsiPath(m_home.Home() / ".local/opt");
        m_state.m_strFolderName = "TAVO";
        m_state.m_strProgramsFolder = "/progs";
    }
    void Click(QWizard::WizardButton nButton) {
        QTest::mouseClick(m_pWizard->button(nButton), Qt::LeftButton);
    }

    testhome::CTempHome m_home;
    CInstallState m_state;
    std::unique_ptr<CSetupWizard> m_pWizard;
};

TEST_F(SetupWizardTest, FourPagesWithTheirTextsPathRulesAndOptions) {
    m_pWizard = std::make_unique<CSetupWizard>(m_state);
    CSetupWizard& w = *m_pWizard;
    int nBadPath = 0;
    w.m_fnBadPath = [&] { ++nBadPath; };
    w.m_fnBrowse = [&] { return QString::fromStdString((m_home.Home() / "apps").string()); };
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    EXPECT_EQ(w.currentId(), PAGE_WELCOME);
    EXPECT_EQ(w.windowTitle(), U("Добро пожаловать"));
    EXPECT_EQ(w.findChild<QLabel*>("1010")->text(),
              U("Вас приветствует программа установки.\r\nВторая строка."));
    EXPECT_FALSE(w.button(QWizard::BackButton)->isVisible());
    Shot(w, "setup-1-welcome");
    Click(QWizard::NextButton);

    EXPECT_EQ(w.currentId(), PAGE_LICENSE);
    EXPECT_EQ(w.windowTitle(), U("Лицензия"));
    auto* pLicense = w.findChild<QPlainTextEdit*>("1009");
    EXPECT_TRUE(pLicense->isReadOnly());
    EXPECT_EQ(pLicense->toPlainText(), U("Лицензия:\nсвободная."));
    Shot(w, "setup-2-license");
    Click(QWizard::NextButton);

    ASSERT_EQ(w.currentId(), PAGE_PATH);
    EXPECT_EQ(w.windowTitle(), U("Выберите путь для программы"));
    auto* pName = w.findChild<QLineEdit*>("1002");
    auto* pBase = w.findChild<QLineEdit*>("1000");
    auto* pFull = w.findChild<QLabel*>("1005");
    const QString strHome = QString::fromStdString(m_home.Home().string());
    EXPECT_EQ(pName->text(), "TAVO");
    EXPECT_EQ(pBase->text(), strHome);
    EXPECT_EQ(pFull->text(), strHome + "/TAVO");

    // Editing the name moves the full path and the group folder with it.
    pName->setFocus();
    QTest::keyClick(pName, Qt::Key_A, Qt::ControlModifier);
    Type(pName, U("Лорин"));
    EXPECT_EQ(pFull->text(), strHome + U("/Лорин"));
    EXPECT_EQ(m_state.m_strGroupFolder, platform::Utf8ToCp1251("/progs/Лорин"));
    // A trailing separator on the base is not doubled.
    pBase->setFocus();
    QTest::keyClick(pBase, Qt::Key_End);
    Type(pBase, "/");
    EXPECT_EQ(pFull->text(), strHome + U("/Лорин"));
    Shot(w, "setup-3-path");

    // A base folder that does not exist keeps the page, forward and back.
    QTest::keyClicks(pBase, "missing");
    Click(QWizard::NextButton);
    EXPECT_EQ(nBadPath, 1);
    EXPECT_EQ(w.currentId(), PAGE_PATH);
    Click(QWizard::BackButton);
    EXPECT_EQ(nBadPath, 2);
    EXPECT_EQ(w.currentId(), PAGE_PATH);

    // A name the log would keep with "?" is refused, even where a folder of
    // that lossy name exists: the program could never be uninstalled.
    fs::create_directories(m_home.Home() / "?");
    pBase->setFocus();
    QTest::keyClick(pBase, Qt::Key_A, Qt::ControlModifier);
    Type(pBase, strHome + U("/家"));
    Click(QWizard::NextButton);
    EXPECT_EQ(nBadPath, 3);
    EXPECT_EQ(w.currentId(), PAGE_PATH);

    // "Найти" puts the chosen folder in the base.
    QTest::mouseClick(w.findChild<QPushButton*>("1001"), Qt::LeftButton);
    EXPECT_EQ(pBase->text(), strHome + "/apps");
    EXPECT_EQ(pFull->text(), strHome + U("/apps/Лорин"));
    pName->setFocus();
    QTest::keyClick(pName, Qt::Key_A, Qt::ControlModifier);
    Type(pName, U("Лорин家"));
    Click(QWizard::NextButton);
    EXPECT_EQ(nBadPath, 4);
    EXPECT_EQ(w.currentId(), PAGE_PATH);
    QTest::keyClick(pName, Qt::Key_Backspace);
    Click(QWizard::NextButton);
    EXPECT_EQ(nBadPath, 4);

    ASSERT_EQ(w.currentId(), PAGE_OPTIONS);
    EXPECT_EQ(w.windowTitle(), U("Параметры установки"));
    auto* pSamples = w.findChild<QCheckBox*>("1008");
    EXPECT_TRUE(w.findChild<QCheckBox*>("1006")->isChecked());
    EXPECT_TRUE(w.findChild<QCheckBox*>("1007")->isChecked());
    EXPECT_TRUE(pSamples->isChecked());
    // On the box itself: a check box stretched across the page reacts only there.
    auto fnTick = [](QCheckBox* p) {
        QTest::mouseClick(p, Qt::LeftButton, {}, QPoint(8, p->height() / 2));
    };
    fnTick(pSamples);
    fnTick(w.findChild<QCheckBox*>("1007"));
    EXPECT_EQ(m_state.m_nOptions, unsigned(OPT_GROUP));
    fnTick(w.findChild<QCheckBox*>("1007"));
    EXPECT_EQ(m_state.m_nOptions, unsigned(OPT_GROUP | OPT_DESKTOP));
    EXPECT_EQ(w.button(QWizard::FinishButton)->text(), U("Готово"));
    Shot(w, "setup-4-options");

    // Back to page 3 and forward again keeps what was typed.
    Click(QWizard::BackButton);
    EXPECT_EQ(w.findChild<QLineEdit*>("1000")->text(), strHome + "/apps");
    Click(QWizard::NextButton);
    Click(QWizard::FinishButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(m_state.InstallFolder(),
              setup::AnsiPath(m_home.Home() / "apps") + platform::Utf8ToCp1251("/Лорин"));
}

TEST_F(SetupWizardTest, DefaultPlaceIsAcceptedBeforeItExists) {
    m_state.m_strBaseFolder = m_state.m_strDefaultBase;
    m_pWizard = std::make_unique<CSetupWizard>(m_state);
    int nBadPath = 0;
    m_pWizard->m_fnBadPath = [&] { ++nBadPath; };
    m_pWizard->show();
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    EXPECT_EQ(m_pWizard->currentId(), PAGE_OPTIONS);
    EXPECT_EQ(nBadPath, 0);
    Click(QWizard::CancelButton);
    EXPECT_EQ(m_pWizard->result(), QDialog::Rejected);
}

// A folder holding a file of the payload that is not the program's is
// refused on page 3 with that file's name; another folder is taken.
TEST_F(SetupWizardTest, FolderWithAForeignFileIsRefusedWithItsName) {
    const std::string strTaken = setup::AnsiPath(m_home.Home()) + "/TAVO";
    std::vector<std::string> asked;
    m_state.m_fnForeignFile = [&](const std::string& strFolder) {
        asked.push_back(strFolder);
        return strFolder == strTaken ? strTaken + "/tavo" : std::string();
    };
    m_pWizard = std::make_unique<CSetupWizard>(m_state);
    CSetupWizard& w = *m_pWizard;
    QStringList told;
    w.m_fnForeignFile = [&](const QString& strFile) {
        told << strFile;
        Shot(w, "setup-3-foreign-file");
    };
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    Click(QWizard::NextButton);
    EXPECT_EQ(w.currentId(), PAGE_PATH);
    EXPECT_EQ(told, QStringList{QString::fromStdString((m_home.Home() / "TAVO/tavo").string())});
    auto* pName = w.findChild<QLineEdit*>("1002");
    EXPECT_TRUE(pName->hasFocus());
    pName->selectAll();
    Type(pName, U("TAVO2"));
    Click(QWizard::NextButton);
    EXPECT_EQ(w.currentId(), PAGE_OPTIONS);
    EXPECT_EQ(asked, (std::vector<std::string>{strTaken, strTaken + "2"}));
    EXPECT_EQ(told.size(), 1);
    Click(QWizard::CancelButton);
}

TEST(SetupProgress, CopyingTextWithTheBarAtZero) {
    CSetupProgressDlg dlg;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), U("Процесс инсталяции"));
    auto* pBar = dlg.findChild<QProgressBar*>("1007");
    ASSERT_NE(pBar, nullptr);
    EXPECT_EQ(pBar->minimum(), 0);
    EXPECT_EQ(pBar->maximum(), 100);
    EXPECT_EQ(pBar->value(), 0);
    EXPECT_TRUE(dlg.findChild<QLabel*>("1008")->text().isEmpty());
    Shot(dlg, "setup-progress");
}

} // namespace
