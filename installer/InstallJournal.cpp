/*
 * Notes the state of each path before the installer changes it and, on failure, uses those notes
 * to put things back. BeforeWrite must run before its path is touched, and the run's private
 * folder has to last until Undo, which reads the copies from it. Undo's order matters: new files
 * go first, then replaced and renamed files return, then the hives, and folders last because rmdir
 * takes only empty ones.
 */
#include "installer/InstallJournal.h"

#include "installer/SetupText.h"
#include "platform/AtomicWrite.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace fs = std::filesystem;

namespace setup {

bool CInstallJournal::BeforeWrite(const fs::path& path) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(path, ec);
    if (ec || !fs::exists(st)) {
        m_madeFiles.push_back(path);
        return true;
    }
    if (fs::is_directory(st))
        return true; // a folder that was there stays
    CKept kept;
    kept.m_path = path;
    if (fs::is_symlink(st)) {
        kept.m_strLink = fs::read_symlink(path, ec).string();
    } else {
        // Copies are numbered rather than named, so files with the same name from different
        // folders do not collide.
        kept.m_pathCopy = m_pathKeep / std::to_string(++m_nCopies);
        if (!fs::copy_file(path, kept.m_pathCopy, ec)) {
            errno = ec.value(); // the caller names the file with it
            return false;
        }
        fs::permissions(kept.m_pathCopy, st.permissions(), ec);
        // The copy carries the original's time because Undo reads it back from there.
        fs::last_write_time(kept.m_pathCopy, fs::last_write_time(path, ec), ec);
    }
    m_kept.push_back(kept);
    if (ec)
        errno = ec.value();
    return !ec;
}

bool CInstallJournal::KeepRegistry(const fs::path& pathRoot) {
    m_pathRegistry = pathRoot;
    m_bRegistryKept = true;
    m_hives.clear();
    std::error_code ec;
    for (fs::directory_iterator it(pathRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        std::string strBytes;
        if (!ReadWholeFile(it->path(), strBytes))
            return false;
        m_hives.emplace_back(it->path(), std::move(strBytes));
    }
    return true;
}

bool CInstallJournal::Undo() {
    bool bOk = true;
    std::error_code ec;
    // ENOENT means the file was noted but never written; a path that became a folder (EISDIR) is
    // left to the rmdir step.
    for (auto it = m_madeFiles.rbegin(); it != m_madeFiles.rend(); ++it)
        if (::unlink(it->c_str()) != 0 && errno != ENOENT && errno != EISDIR)
            bOk = false;
    // If a path was kept twice, the older copy is restored last and wins. Unlinking first clears
    // the name for create_symlink and keeps copy_file from writing through a link.
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it) {
        ::unlink(it->m_path.c_str());
        if (!it->m_strLink.empty())
            fs::create_symlink(it->m_strLink, it->m_path, ec);
        else
            fs::copy_file(it->m_pathCopy, it->m_path, fs::copy_options::overwrite_existing, ec);
        if (ec)
            bOk = false;
        else if (it->m_strLink.empty())
            fs::last_write_time(it->m_path, fs::last_write_time(it->m_pathCopy, ec), ec);
    }
    // Runs after the new files are deleted; the other way round, the unlink above could remove a
    // user's file just returned to its old name.
    for (auto it = m_moved.rbegin(); it != m_moved.rend(); ++it)
        if (std::rename(it->second.c_str(), it->first.c_str()) != 0)
            bOk = false;
    if (m_bRegistryKept) {
        // Hive files absent from the snapshot appeared during the run and are removed; the rest
        // get their kept bytes back.
        for (fs::directory_iterator it(m_pathRegistry, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec) &&
                std::none_of(m_hives.begin(), m_hives.end(),
                             [&](const auto& hive) { return hive.first == it->path(); }))
                fs::remove(it->path(), ec);
        for (const auto& [path, strBytes] : m_hives)
            bOk &= platform::WriteFileAtomically(path, strBytes, 0600);
    }
    // Folders last, deepest first: only those this run made, and only empty.
    std::vector<fs::path> folders = m_madeFolders;
    // Depth is the number of path elements: /opt/a/b has 4 and /opt/a has 3, so the child goes
    // before its parent.
    std::stable_sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
        return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
    });
    for (const fs::path& path : folders)
        if (::rmdir(path.c_str()) != 0 && errno != ENOENT)
            bOk = false;
    return bOk;
}

} // namespace setup
