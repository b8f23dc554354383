/*
 * Points the three hooks at the help viewer, About box and web page opener.
 */
#include "shell/help/HelpHooks.h"

#include "shell/help/HelpHook.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/ShowHelp.h"
#include "shell/help/WebAddress.h"

void InstallHelpHooks() {
    SetHelpHook(&ShowHelp);
    SetAboutHook(&ShowAbout);
    SetWebPageHook(&OpenProgramWebPage);
}
