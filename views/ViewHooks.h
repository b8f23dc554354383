// What the data views need from the rest of the program, as replaceable
// functions: help by keyword and the "Операции" entry of the menu bar. Both
// do nothing until the frame installs its own. The number formats are kept
// in the profile (platform/ProfileHooks.h).
#pragma once

#include <functional>

class QMenu;

struct CViewHooks {
    /// Opens the help page of a keyword (UTF-8).
    std::function<void(const char* pszKeyword)> fnHelp;
    /// Installs pMenu (null: none) as the fourth menu-bar entry "Операции".
    std::function<void(QMenu* pMenu)> fnSetOperationsMenu;
};

/// The hooks in force; change their members to install others.
CViewHooks& GetViewHooks();
