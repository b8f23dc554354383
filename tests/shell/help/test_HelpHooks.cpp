// InstallHelpHooks hands the main frame ShowHelp, ShowAbout and the web page. The frame's
// hook setters are stood in for here.
#include "shell/HelpHook.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/HelpHooks.h"
#include "shell/help/ShowHelp.h"
#include "shell/help/WebAddress.h"

#include <gtest/gtest.h>

namespace {
PFN_SHOWHELP g_pfnHelp = nullptr;
PFN_SHOWABOUT g_pfnAbout = nullptr;
PFN_OPENWEBPAGE g_pfnWeb = nullptr;
} // namespace

PFN_SHOWHELP SetHelpHook(PFN_SHOWHELP pfn) {
    PFN_SHOWHELP pfnOld = g_pfnHelp;
    g_pfnHelp = pfn;
    return pfnOld;
}
PFN_SHOWABOUT SetAboutHook(PFN_SHOWABOUT pfn) {
    PFN_SHOWABOUT pfnOld = g_pfnAbout;
    g_pfnAbout = pfn;
    return pfnOld;
}

PFN_OPENWEBPAGE SetWebPageHook(PFN_OPENWEBPAGE pfn) {
    PFN_OPENWEBPAGE pfnOld = g_pfnWeb;
    g_pfnWeb = pfn;
    return pfnOld;
}

TEST(HelpHooks, InstallRegistersHelpAndAbout) {
    InstallHelpHooks();
    EXPECT_EQ(g_pfnHelp, &ShowHelp);
    EXPECT_EQ(g_pfnAbout, &ShowAbout);
    EXPECT_EQ(g_pfnWeb, &OpenProgramWebPage);
}
