// The uninstaller's dialogs with real clicks on the offscreen platform.
// With TAVO_SHOT_DIR set, each is also saved there as a PNG.
#include "uninstaller/UninstallDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace setup;

namespace {

// Does nothing unless the variable is set, so ordinary runs write no pictures; the folder must
// exist, as save does not create it.
void Shot(QWidget& w, const char* pszName) {
    if (const char* pszDir = std::getenv("TAVO_SHOT_DIR"))
        w.grab().save(QString::fromUtf8(pszDir) + "/" + pszName + ".png");
}

TEST(UninstallDialogs, SharedQuestionAnswersByTheButtonClicked) {
    const SharedAnswer answers[] = {SHARED_YES, SHARED_YES_ALL, SHARED_NO, SHARED_NO_ALL};
    for (SharedAnswer nAnswer : answers) {
        // Each answer gets a new dialog, so no result is left over from the click before.
        CRemoveSharedDlg dlg("/usr/local/lib/control.so");
        EXPECT_EQ(dlg.windowTitle(), "Remove Shared Files");
        EXPECT_EQ(dlg.m_pFile->text(), "/usr/local/lib/control.so");
        EXPECT_TRUE(dlg.m_pFile->isReadOnly());
        dlg.show();
        if (nAnswer == SHARED_YES)
            Shot(dlg, "uninstall-shared");
        // The buttons are found by object name, which is the decimal value of their SharedAnswer.
        // Changing those names in the dialog makes findChild return null here.
        QTest::mouseClick(dlg.findChild<QPushButton*>(QString::number(nAnswer)), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Answer(), nAnswer);
    }
    CRemoveSharedDlg closed("/x.so");
    closed.show();
    closed.reject(); // closed without a button: the file stays
    EXPECT_EQ(closed.Answer(), SHARED_NO);
}

TEST(UninstallDialogs, ProgressShowsTheEntryBeingRemoved) {
    CUninstallProgressDlg dlg;
    dlg.show();
    // The path has Cyrillic letters, so it goes through fromUtf8, and the label must hold it whole
    // and not shortened.
    dlg.ShowEntry(
        QString::fromUtf8("/home/u/.local/share/applications/Lorin/Деинсталляция.desktop"));
    EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Процесс удаления"));
    EXPECT_EQ(dlg.m_pEntry->text(),
              QString::fromUtf8("/home/u/.local/share/applications/Lorin/Деинсталляция.desktop"));
    Shot(dlg, "uninstall-progress");
}

} // namespace
