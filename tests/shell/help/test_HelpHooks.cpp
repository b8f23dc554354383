// InstallHelpHooks hands the main frame ShowHelp, ShowAbout and the web page.
// Each setter returns the hook it replaces, which is what the frame would call.
#include "shell/help/HelpHook.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/HelpHooks.h"
#include "shell/help/ShowHelp.h"
#include "shell/help/WebAddress.h"

#include <gtest/gtest.h>

TEST(HelpHooks, InstallRegistersHelpAndAbout) {
    SetHelpHook(nullptr);
    SetAboutHook(nullptr);
    SetWebPageHook(nullptr);
    InstallHelpHooks();
    EXPECT_EQ(SetHelpHook(nullptr), &ShowHelp);
    EXPECT_EQ(SetAboutHook(nullptr), &ShowAbout);
    EXPECT_EQ(SetWebPageHook(nullptr), &OpenProgramWebPage);
}
