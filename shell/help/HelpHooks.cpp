#include "shell/help/HelpHooks.h"

#include "shell/HelpHook.h"
#include "shell/help/AboutDlg.h"
#include "shell/help/ShowHelp.h"

void InstallHelpHooks() {
    SetHelpHook(&ShowHelp);
    SetAboutHook(&ShowAbout);
}
