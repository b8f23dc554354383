// What the data views need from the rest of the program, as replaceable
// functions: help by keyword, the profile that keeps the number formats, and
// the "Операции" entry of the menu bar. By default the profile is the user's
// registry store under the program's key; help and the menu do nothing until
// the frame installs its own.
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

/// Keeps the profile in memory for the rest of the process (tests and
/// benchmarks must not write the user's settings).
void UseMemoryProfile();
