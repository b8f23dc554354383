// tavo: the desktop program. --help and --version answer without a display.
#include "calc/ui/CalcDialogs.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "shell/App.h"
#include "shell/DataPages.h"
#include "shell/GraphsPage.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxSink.h"
#include "shell/QtTextsRu.h"
#include "shell/QtTimerHost.h"
#include "shell/help/HelpHooks.h"
#include "shell/plugins/PluginHost.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool HasDisplay() {
    for (const char* pszVar : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* pszValue = std::getenv(pszVar);
        if (pszValue != nullptr && *pszValue != '\0')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavo %s\n", TAVO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(res::TXT_TAVO_USAGE, stdout);
            return 0;
        }
    }
    if (!HasDisplay()) {
        std::fputs(res::TXT_TAVO_NO_DISPLAY, stderr);
        return 2;
    }
    QApplication app(argc, argv);
    // The program speaks Russian; so do Qt's own dialogs (files, printing).
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);
    CQtTextsRu qtTextsMissing; // installed last, asked first
    app.installTranslator(&qtTextsMissing);
    CMessageBoxSink sink;
    CQtTimerHost timers;
    InstallHelpHooks();
    shell::RegisterGridPages();
    shell::RegisterGraphsPage();
    CPluginHost plugins;
    CApp theApp;
    CApp::SetPluginLoader([&plugins, &theApp](CMainFrame& frame) {
        plugins.SetDocument(&frame.GetDocument());
        plugins.LoadPlugins(std::filesystem::path(theApp.m_strAppDir), frame.GetRunLog());
        if (QMenu* pMenu = plugins.CreatePluginMenu(&frame))
            frame.InsertModulesMenu(pMenu);
        for (unsigned nId : {res::ID_CALC_PARAMETERS, res::ID_CALC_THERMO_PARAMETERS})
            frame.SetCommandHandler(nId, [&frame, nId] {
                calcui::OnCalcDialogCommand(&frame, frame.GetDocument(), nId);
            });
    });
    const bool bStarted = theApp.InitInstance(QCoreApplication::applicationFilePath().toStdString(),
                                              app.arguments().mid(1));
    CApp::SetPluginLoader(nullptr); // it has run; it refers to this function's objects
    if (!bStarted)
        return theApp.GetExitCode();
    const int nResult = app.exec();
    theApp.ExitInstance();
    return nResult;
}
