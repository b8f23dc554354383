// InstallHelpHooks hands the main frame ShowHelp and ShowAbout. The frame's
// hook setters are stood in for here.
#include "shell/HelpHook.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/HelpHooks.h"
#include "shell/help/ShowHelp.h"

#include <gtest/gtest.h>

namespace {
PFN_SHOWHELP g_pfnHelp = nullptr;
PFN_SHOWABOUT g_pfnAbout = nullptr;
} // namespace

void SetHelpHook(PFN_SHOWHELP pfn) {
    g_pfnHelp = pfn;
}
void SetAboutHook(PFN_SHOWABOUT pfn) {
    g_pfnAbout = pfn;
}

TEST(HelpHooks, InstallRegistersHelpAndAbout) {
    InstallHelpHooks();
    EXPECT_EQ(g_pfnHelp, &ShowHelp);
    EXPECT_EQ(g_pfnAbout, &ShowAbout);
}
