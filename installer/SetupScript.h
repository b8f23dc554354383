// "setup.log", the install script run after the program is unpacked: the
// Start-menu group, the company and product names, the shortcuts and the
// registry keys and values. cp1251, CR LF.
#pragma once

#include "installer/InstallLog.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class CRegistry;
}

namespace setup {

inline constexpr char kSetupScriptName[] = "setup.log";

/// Folders an install made for a Linux place that did not exist yet (such as
/// the applications folder of a new home); listed under [DIRS] after every
/// other folder, deepest first, so an uninstall removes them when empty.
struct CCreatedPlaces {
    std::vector<std::string> m_folders; ///< cp1251
    /// Creates strFolder1251 with any missing parent and records each one it
    /// made. True when the folder exists afterwards.
    bool Create(const std::string& strFolder1251);
};

/// What the script reads and changes. Paths are cp1251.
struct CScriptState {
    // In.
    std::string m_strInstallFolder; ///< without a trailing separator
    std::string m_strProgramsFolder;
    std::string m_strDesktopFolder;
    bool m_bDesktopShortcut = true; ///< option 2
    platform::CRegistry* m_pRegistry = nullptr;
    CInstallLogWriter* m_pLog = nullptr; ///< stands at [HOME]
    CCreatedPlaces* m_pCreated = nullptr;
    /// Called before a shortcut or its desktop copy is written (cp1251 path);
    /// false leaves it unwritten and unlisted.
    std::function<bool(const std::string&)> m_fnBeforeWrite;
    /// Called for a folder the script made (the group folder).
    std::function<void(const std::string&)> m_fnFolderMade;
    // In and out.
    std::string m_strGroupFolder;
    // Out.
    std::string m_strCompanyName, m_strProductName, m_strExeName;
    std::vector<std::string> m_recordedFolders; ///< in recording order
    std::vector<std::string> m_recordedKeys;    ///< root prefix + path, in recording order
    /// A shortcut, its copy or a registry key or value could not be written.
    bool m_bWriteFailed = false;
};

/// Replaces each placeholder at its first occurrence only, in the order
/// %CompanyName%, %ProductName%, %SetupPath%, %ExeName%; the line is then cut
/// to 1023 characters.
std::string ReplacePlaceholders(std::string_view strLine, const CScriptState& state);

/// Walks the script's text. Returns true when it ran to its end: the text was
/// empty or ended with CR LF (text after the last CR LF is not processed).
bool RunSetupScript(std::string_view strText, CScriptState& state);

/// Reads the script from the installation folder, runs it and deletes it.
/// False when it cannot be opened or did not run to its end.
bool RunSetupScriptFile(CScriptState& state);

} // namespace setup
