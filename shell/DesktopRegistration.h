// The document type ".tavo" with the desktop: a desktop entry for the
// program, a shared-mime-info type for the files and the icons, all in the
// user's XDG data folder. Written only when missing or when the entry starts
// another program file; never in a system folder.
#pragma once

#include <string>

namespace platform {
class CRegistry;
}

/// The user's data folder (platform::XdgDataHome) as a string.
std::string GetUserDataHome();

/// The Exec line of the desktop entry for strProgramPath (quoted and escaped
/// as desktop entries require).
std::string DesktopExecLine(const std::string& strProgramPath);

enum ERegistration { REG_SKIPPED, REG_UP_TO_DATE, REG_WRITTEN, REG_FAILED };

/// Registers strProgramPath (absolute) as the program for documents under
/// strDataHome. REG_SKIPPED when either is empty or the path is relative.
/// After writing, the desktop's caches are refreshed when their tools exist.
ERegistration RegisterDocumentType(const std::string& strProgramPath,
                                   const std::string& strDataHome, bool bRefreshCaches = true);

/// The document type's keys in the registry store's HKEY_CLASSES_ROOT: the
/// extension, the type "TAVO.Document" with its name and icon, and the open,
/// print and print-to commands of strProgramPath. Only values that differ are
/// written. False when the store cannot be written.
bool RegisterDocumentKeys(platform::CRegistry& registry, const std::string& strProgramPath);
