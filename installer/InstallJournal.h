// What one run of the installer changed, so that a failure can undo it: the
// files and folders it made, the files it replaced (kept as copies in the
// run's private folder) and the registry store's hive files as they were.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace setup {

class CInstallJournal {
public:
    /// Copies of replaced files go into pathKeep, a private folder of the run.
    explicit CInstallJournal(std::filesystem::path pathKeep) : m_pathKeep(std::move(pathKeep)) {}

    /// Before path is written: a file, link or folder standing there is
    /// noted (a file or link copied aside), else path is noted as new.
    /// False when the copy cannot be made.
    bool BeforeWrite(const std::filesystem::path& path);
    /// A file of the user's this run renamed (set aside) from path to pathTo.
    void Moved(const std::filesystem::path& path, const std::filesystem::path& pathTo) {
        m_moved.emplace_back(path, pathTo);
    }
    /// A folder this run made.
    void FolderMade(const std::filesystem::path& path) { m_madeFolders.push_back(path); }
    /// Keeps the registry store's hive files of pathRoot as they are now.
    bool KeepRegistry(const std::filesystem::path& pathRoot);

    /// Removes what the run made and puts back what it replaced, newest
    /// first. False when something could not be put back.
    bool Undo();

private:
    struct CKept {
        std::filesystem::path m_path, m_pathCopy;
        std::string m_strLink; ///< the target when it was a link
    };
    std::filesystem::path m_pathKeep;
    std::vector<std::filesystem::path> m_madeFiles, m_madeFolders;
    std::vector<CKept> m_kept;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_moved;
    std::filesystem::path m_pathRegistry;
    std::vector<std::pair<std::filesystem::path, std::string>> m_hives; ///< file, its bytes
    bool m_bRegistryKept = false;
    int m_nCopies = 0;
};

} // namespace setup
