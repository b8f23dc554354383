// What the data views need from the main window, as replaceable functions:
// help by keyword, the profile that keeps the number formats, and the
// "Операции" entry of the menu bar. The frame installs its own; until then
// help does nothing, the profile lives in memory and no menu is installed.
#pragma once

#include <functional>
#include <string>

class QMenu;

struct CViewHooks {
    /// Opens the help page of a keyword (UTF-8).
    std::function<void(const char* pszKeyword)> fnHelp;
    /// Reads value strName of profile section strSection; empty when absent.
    std::function<std::string(const std::string& strSection, const std::string& strName)>
        fnGetProfile;
    std::function<void(const std::string& strSection, const std::string& strName,
                       const std::string& strValue)>
        fnWriteProfile;
    /// Installs pMenu (null: none) as the fourth menu-bar entry "Операции".
    std::function<void(QMenu* pMenu)> fnSetOperationsMenu;
};

/// The hooks in force; change their members to install others.
CViewHooks& GetViewHooks();
