// Where the program's help and About box plug in. The frame calls these for
// the Help menu, F1 and "О программе..."; without a hook nothing happens.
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
