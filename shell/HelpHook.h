// How the main frame reaches the help and the About box: the help library
// registers its functions here at start-up.
#pragma once

class QWidget;

/// Shows help for a keyword; a null keyword shows the contents.
using PFN_SHOWHELP = void (*)(const char* pszKeyword);
/// Runs the About box modally over pParent.
using PFN_SHOWABOUT = void (*)(QWidget* pParent);

void SetHelpHook(PFN_SHOWHELP pfnShowHelp);
void SetAboutHook(PFN_SHOWABOUT pfnShowAbout);
