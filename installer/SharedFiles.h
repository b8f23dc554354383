// Shared files: the payload folders "ActiveX" (controls, registered through
// their "DllRegisterServer" export) and "SYSTEM" (libraries) go into the
// system folder, with a reference count per file in the registry store under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\SharedDLLs,
// value name = the file's full path.
#pragma once

#include "installer/InstallLog.h"

#include <filesystem>
#include <string>

namespace platform {
class CRegistry;
}

namespace setup {

inline constexpr char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

enum VersionOrder { VER_UNKNOWN = 0, VER_A_NEWER = 1, VER_B_NEWER = 2, VER_SAME = 3 };

/// Compares an unpacked file (A) with the installed one (B). Linux libraries
/// carry no version resource, so the last-write times decide; VER_UNKNOWN
/// when either time cannot be read (B missing, for one).
VersionOrder CompareFileVersions(const std::filesystem::path& pathA,
                                 const std::filesystem::path& pathB);

/// Calls the library's exported function strExport (no arguments, a status
/// result it does not examine); false when the library cannot be loaded or
/// lacks the export.
bool CallLibraryExport(const std::filesystem::path& pathLibrary, const char* pszExport);

/// Installs the files of one payload folder ("ActiveX" with bRegister, or
/// "SYSTEM") into strSystemFolder1251: writes its tag and one line per file to
/// the log, counts every file, copies only files that are not older than the
/// installed copy. Nothing happens, and no tag is written, when the folder is
/// missing or empty. Returns false when a copy or a registration failed.
bool InstallSharedFolder(const std::filesystem::path& pathFolder,
                         const std::string& strSystemFolder1251, LogSection nSection,
                         bool bRegister, platform::CRegistry& reg, CInstallLogWriter& log);

} // namespace setup
