// tavo: the desktop program. --help and --version answer without a display.
#include "resources/FixedTexts.h"
#include "shell/App.h"
#include "shell/DataPages.h"
#include "shell/GraphsPage.h"
#include "shell/MainFrame.h"
#include "shell/MessageBoxSink.h"
#include "shell/ProgramCommands.h"
#include "shell/QtTextsRu.h"
#include "shell/QtTimerHost.h"
#include "shell/help/HelpHooks.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// An empty value counts as unset, so DISPLAY="" with the other two missing gives false. A set
// variable is enough: no connection is tried here, and QT_QPA_PLATFORM=offscreen passes with no
// screen at all.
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
    // The first match from the left wins: "--help --version" prints the usage text and ends.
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
    // Has to come before QApplication, whose constructor ends the process itself when no platform
    // plug-in can start.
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
    shell::RegisterSolidPhasesPage();
    shell::RegisterGraphsPage();
    // The main window owns the plug-in host; everything of a plug-in ends
    // with the window, inside CApp's lifetime.
    CApp theApp;
    const std::string strProgram = QCoreApplication::applicationFilePath().toStdString();
    // The loader is in place only while InitInstance runs. It captures nothing, so it works out
    // the program path again from QCoreApplication.
    CApp::SetPluginLoader([](CMainFrame& frame) {
        InstallProgramCommands(
            frame, CApp::GetAppDir(QCoreApplication::applicationFilePath().toStdString()));
    });
    // The arguments come from app, not argv, because Qt has by then taken out the options it
    // knows, such as -style. mid(1) drops the program name.
    const bool bStarted = theApp.InitInstance(strProgram, app.arguments().mid(1));
    CApp::SetPluginLoader(nullptr);
    // A start that failed returns here, with neither the event loop nor ExitInstance run.
    if (!bStarted)
        return theApp.GetExitCode();
    const int nResult = app.exec();
    theApp.ExitInstance();
    return nResult;
}
