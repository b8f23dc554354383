// Recovery copies of unsaved work, as office programs keep them. While a
// document has unsaved changes the program writes a copy of it (the document
// file format, written atomically) into a private folder, with a small info
// file saying whose it is: the program's process, the document's path and
// its name. A clean end removes it; a crash, a kill or a plug-in that never
// returns leaves it, and the next start finds it and offers it to the user.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CDoc;

/// A recovery copy left by a program that no longer runs.
struct CRecoveryEntry {
    std::filesystem::path m_copyPath; ///< the document copy
    std::filesystem::path m_infoPath; ///< its info file
    std::string m_strDocPath;         ///< the document it was made from (UTF-8); empty: a new one
    std::string m_strDocName;         ///< its name as the window title showed it (UTF-8)
    int64_t m_nWrittenTime = 0;       ///< when the copy was written, seconds since 1970 (UTC)
};

class CRecoveryCopy {
public:
    /// Copies of this process go to folder (made owner-only when missing).
    explicit CRecoveryCopy(std::filesystem::path folder);
    CRecoveryCopy(const CRecoveryCopy&) = delete;
    CRecoveryCopy& operator=(const CRecoveryCopy&) = delete;

    /// $XDG_STATE_HOME/tavo/recovery (see platform/XdgPlaces.h).
    static std::filesystem::path DefaultFolder();
    const std::filesystem::path& GetFolder() const { return m_folder; }

    /// Writes this program's copy of doc, replacing its previous one;
    /// strDocName (UTF-8) is the name the offer will show. False when the
    /// folder or a file could not be written (the previous copy then stays).
    bool Write(const CDoc& doc, const std::string& strDocName);
    /// Removes this program's copy; nothing when there is none.
    void Remove();
    /// Whether this program has a copy now.
    bool Exists() const;
    const std::filesystem::path& GetCopyPath() const { return m_copyPath; }

    /// The copies in the folder whose program no longer runs, newest first.
    std::vector<CRecoveryEntry> FindLeftCopies() const;
    /// Removes an entry's files.
    static void Discard(const CRecoveryEntry& entry);

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_copyPath;
    std::filesystem::path m_infoPath;
};
