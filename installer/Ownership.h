// What the installer owns: exactly what it wrote. The log is made from the
// payload's own members (never from what a walk of the folder finds), keeps
// what an earlier install into the same folder listed and still stands, and a
// file of the same name that no log of the program owns is never overwritten.
#pragma once

#include "installer/InstallLog.h"
#include "installer/Payload.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace setup {

/// The log an earlier install left in the installation folder.
struct CEarlierLog {
    bool m_bFound = false;
    std::vector<CLogEntry> m_entries;
    std::set<std::string> m_owned; ///< its file lines (cp1251)
    bool Owns(const std::string& strPath1251) const { return m_owned.count(strPath1251) != 0; }
};

CEarlierLog ReadEarlierLog(const std::string& strInstallFolder1251);

/// The first member of the payload that stands in strInstallFolder1251
/// already (a file, a link, or a folder where the payload has a file) and
/// that no earlier log owns; empty when there is none. cp1251, full path.
std::string FindForeignFile(const std::string& strInstallFolder1251,
                            const std::vector<CArchiveMember>& members, const CEarlierLog& earlier);

/// A free name beside path for a file that is set aside: "<name>.user",
/// then "<name>.user2" and on.
std::filesystem::path AsideName(const std::filesystem::path& path);

/// The installation folder's part of the log as the walk of the original
/// lists it (each folder's entries in name order, a subfolder's files at its
/// place; "SetupOptions" in any letter case and names beginning with "." left
/// out), for the files that stand now among pathsRel (relative, "/"
/// separated). Folders are recorded as reached, the installation folder
/// first; files are full cp1251 paths.
/// strAlsoRel, when not empty, is listed as a file whether it stands yet
/// or not (the log itself, written last).
void ListOwnedTree(const std::string& strInstallFolder1251, const std::set<std::string>& pathsRel,
                   const std::string& strAlsoRel, std::vector<std::string>& files,
                   std::vector<std::string>& folders);

/// Adds to folders (a [DIRS] list, each folder before its parents) the
/// earlier ones that still stand and are not listed, each before the first
/// listed folder that holds it.
void MergeFolders(std::vector<std::string>& folders, const std::vector<std::string>& earlier);

} // namespace setup
