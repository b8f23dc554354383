/*
 * Keeps one function pointer each for the help viewer, the About box and the web page, so that
 * callers need not know the code behind them. Each setter returns the pointer it replaces, which
 * lets a caller put it back later.
 */
#include "shell/help/HelpHook.h"

namespace {
PFN_SHOWHELP g_pfnShowHelp = nullptr;
PFN_SHOWABOUT g_pfnShowAbout = nullptr;
PFN_OPENWEBPAGE g_pfnOpenWebPage = nullptr;
} // namespace

PFN_SHOWHELP SetHelpHook(PFN_SHOWHELP pfnShowHelp) {
    PFN_SHOWHELP pfnOld = g_pfnShowHelp;
    g_pfnShowHelp = pfnShowHelp;
    return pfnOld;
}

void InvokeHelp(const char* pszKeyword) {
    if (g_pfnShowHelp != nullptr)
        g_pfnShowHelp(pszKeyword);
}

PFN_SHOWABOUT SetAboutHook(PFN_SHOWABOUT pfnShowAbout) {
    PFN_SHOWABOUT pfnOld = g_pfnShowAbout;
    g_pfnShowAbout = pfnShowAbout;
    return pfnOld;
}

void InvokeAbout(QWidget* pParent) {
    if (g_pfnShowAbout != nullptr)
        g_pfnShowAbout(pParent);
}

PFN_OPENWEBPAGE SetWebPageHook(PFN_OPENWEBPAGE pfnOpenWebPage) {
    PFN_OPENWEBPAGE pfnOld = g_pfnOpenWebPage;
    g_pfnOpenWebPage = pfnOpenWebPage;
    return pfnOld;
}

bool InvokeWebPage() {
    return g_pfnOpenWebPage != nullptr && g_pfnOpenWebPage();
}
