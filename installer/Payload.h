// The install archives: a gzip-compressed tar, unpacked in the installer's
// own process by libarchive. Members keep their relative paths, modes and
// times; absolute paths, "..", and writing through symbolic links are refused.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace setup {

/// A member of an archive: its relative path (as stored, "/" separated) and
/// whether it is a folder.
struct CArchiveMember {
    std::string m_strPath;
    bool m_bFolder = false;
};

/// Reads the whole archive without writing anything (so a damaged one is
/// found before the first byte lands) and lists its members in order.
/// False, with the reason in *pstrError when given, when it cannot be read.
bool ListArchiveMembers(const std::string& strArchive, std::vector<CArchiveMember>& members,
                        std::string* pstrError = nullptr);

/// Called before each member is written, with the member; false stops the
/// extraction (as a failure).
using FnBeforeMember = std::function<bool(const CArchiveMember&)>;

/// Unpacks every member of the archive in memory into pathTarget (which must
/// exist), replacing existing files. Every write is checked: a warning of the
/// writer (a short write, a full disk) is a failure too. False on any error,
/// with the reason in *pstrError when given.
bool ExtractArchive(const std::string& strArchive, const std::filesystem::path& pathTarget,
                    const FnBeforeMember& fnBefore = nullptr, std::string* pstrError = nullptr);

/// Packs the contents of pathFolder (not the folder itself) into strArchive,
/// in name order so the same tree always gives the same archive.
bool PackFolder(const std::filesystem::path& pathFolder, std::string& strArchive);

} // namespace setup
