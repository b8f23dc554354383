// The install archives: a gzip-compressed tar, unpacked in the installer's
// own process by libarchive. Members keep their relative paths, modes and
// times; absolute paths, "..", and writing through symbolic links are refused.
#pragma once

#include <filesystem>
#include <string>

namespace setup {

/// Unpacks every member of the archive in memory into pathTarget (which must
/// exist), replacing existing files. False on any error.
bool ExtractArchive(const std::string& strArchive, const std::filesystem::path& pathTarget);

/// Packs the contents of pathFolder (not the folder itself) into strArchive,
/// in name order so the same tree always gives the same archive.
bool PackFolder(const std::filesystem::path& pathFolder, std::string& strArchive);

} // namespace setup
