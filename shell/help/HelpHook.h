// Where the program's help, About box and web page plug in. The frame calls
// these for the Help menu, F1, "О программе..." and "LORIN на web"; without a
// hook nothing happens.
#pragma once

class QWidget;

/// Shows help for pszKeyword (UTF-8, a string-table keyword such as
/// "Менеджер данных"); null shows the contents.
using PFN_SHOWHELP = void (*)(const char* pszKeyword);
/// Installs the help viewer (null removes it); returns the previous one.
PFN_SHOWHELP SetHelpHook(PFN_SHOWHELP pfnShowHelp);
void InvokeHelp(const char* pszKeyword);

/// Shows the About box modally over pParent.
using PFN_SHOWABOUT = void (*)(QWidget* pParent);
PFN_SHOWABOUT SetAboutHook(PFN_SHOWABOUT pfnShowAbout);
void InvokeAbout(QWidget* pParent);

/// Opens the program's web page; false when there was nothing to open.
using PFN_OPENWEBPAGE = bool (*)();
PFN_OPENWEBPAGE SetWebPageHook(PFN_OPENWEBPAGE pfnOpenWebPage);
bool InvokeWebPage();
