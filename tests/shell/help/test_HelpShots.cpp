// Writes pictures of the About box and the help window into help-shots/ of
// the test's folder, to be looked at. TAVO_SHOT_HOLD_MS keeps each window on
// the screen that long, for a screenshot of a real display.
#include "HelpTestUtil.h"

#include "shell/help/AboutDlg.h"
#include "shell/help/InternetLink.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString ShotPath(const char* pszName) {
    QDir dir(QDir::current());
    dir.mkpath(QStringLiteral("help-shots"));
    return dir.filePath(QStringLiteral("help-shots/") + QString::fromUtf8(pszName));
}

void SaveAndCheck(QWidget* pWidget, const char* pszName) {
    const int nHoldMs = qEnvironmentVariableIntValue("TAVO_SHOT_HOLD_MS");
    if (nHoldMs > 0)
        QTest::qWait(nHoldMs);
    const QImage image = pWidget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString strPath = ShotPath(pszName);
    ASSERT_TRUE(image.save(strPath, "PNG")) << strPath.toStdString();
    EXPECT_EQ(QImage(strPath).size(), image.size());
}

} // namespace

TEST(HelpShots, AboutBoxAndHelpWindow) {
    CAboutDlg dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    SaveAndCheck(&dlg, "about.png");
    dlg.Link()->repaint();
    QTest::mouseMove(dlg.Link(), dlg.Link()->TextRect().center());
    SaveAndCheck(&dlg, "about-hover.png");
    dlg.close();

    helptest::CloseHelp();
    ShowHelp(res::LoadStrUtf8(183).c_str());
    CHelpWindow* pWindow = GetHelpWindow();
    ASSERT_NE(pWindow, nullptr);
    pWindow->showNormal();
    pWindow->resize(1100, 760);
    SaveAndCheck(pWindow, "help-activity.png");
    ShowHelp("Режим");
    pWindow->showNormal();
    SaveAndCheck(pWindow, "help-index.png");
    helptest::CloseHelp();
}
