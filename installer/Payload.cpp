/*
 * Turns a folder tree into a compressed tar held in a string, and such a string back into files,
 * all through libarchive. Reading has two paths that share OpenReader and MemberOf: one walks the
 * whole archive and writes nothing, the other streams each member from the reader to a disk
 * writer. A caller can thus learn the member list, and that the data decompresses, before it
 * extracts. Extraction changes the current folder of the whole process while it runs, so no other
 * thread may rely on relative paths meanwhile. Packing walks the tree recursively and collects the
 * output through a callback.
 */
#include "installer/Payload.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace setup {

namespace {

using ReadHandle = std::unique_ptr<archive, decltype(&archive_read_free)>;

// The reader works on the caller's bytes without copying them, so strArchive must outlive the
// handle. A failed open gives a null handle and loses libarchive's own error text, so callers
// report a fixed message.
ReadHandle OpenReader(const std::string& strArchive) {
    ReadHandle pIn(archive_read_new(), archive_read_free);
    archive_read_support_filter_all(pIn.get());
    archive_read_support_format_all(pIn.get());
    if (archive_read_open_memory(pIn.get(), strArchive.data(), strArchive.size()) != ARCHIVE_OK)
        pIn.reset();
    return pIn;
}

std::string ErrorOf(archive* p, const char* pszWhat) {
    const char* psz = archive_error_string(p);
    return std::string(pszWhat) + (psz ? std::string(": ") + psz : std::string());
}

CArchiveMember MemberOf(archive_entry* pEntry) {
    CArchiveMember member;
    member.m_strPath = archive_entry_pathname(pEntry);
    // Tar stores a folder with a trailing slash, so "docs/" becomes "docs" and compares equal to a
    // plain path. The size check keeps a lone "/" from becoming empty.
    while (member.m_strPath.size() > 1 && member.m_strPath.back() == '/')
        member.m_strPath.pop_back();
    member.m_bFolder = archive_entry_filetype(pEntry) == AE_IFDIR;
    return member;
}

bool ExtractMembers(archive* pIn, archive* pOut, const FnBeforeMember& fnBefore,
                    std::string& strError) {
    archive_entry* pEntry = nullptr;
    int nRead;
    // A warning of the reader (an unusual but readable header) is no error;
    // one of the writer is: it stands for a file not written whole.
    while ((nRead = archive_read_next_header(pIn, &pEntry)) == ARCHIVE_OK ||
           nRead == ARCHIVE_WARN) {
        const char* pszName = archive_entry_pathname(pEntry);
        if (!pszName || !*pszName) {
            strError = "an archive member without a name";
            return false;
        }
        // Asked before the header is written, because writing it already creates the file or
        // folder on disk. After a refusal the error text is just the member's name.
        if (fnBefore && !fnBefore(MemberOf(pEntry))) {
            strError = std::string(pszName);
            return false;
        }
        if (archive_write_header(pOut, pEntry) != ARCHIVE_OK) {
            strError = ErrorOf(pOut, pszName);
            return false;
        }
        const void* pBlock;
        size_t nSize;
        la_int64_t nOffset;
        int r;
        while ((r = archive_read_data_block(pIn, &pBlock, &nSize, &nOffset)) == ARCHIVE_OK)
            if (archive_write_data_block(pOut, pBlock, nSize, nOffset) != ARCHIVE_OK) {
                strError = ErrorOf(pOut, pszName);
                return false;
            }
        // Only the end mark proves that the member's data was read whole, so a warning fails here,
        // unlike one on a header.
        if (r != ARCHIVE_EOF) {
            strError = ErrorOf(pIn, pszName);
            return false;
        }
        if (archive_write_finish_entry(pOut) != ARCHIVE_OK) {
            strError = ErrorOf(pOut, pszName);
            return false;
        }
    }
    if (nRead != ARCHIVE_EOF) {
        strError = ErrorOf(pIn, "archive");
        return false;
    }
    // Closing applies the folder times and modes that libarchive holds back until the contents are
    // written. Member paths are relative, so this has to happen while the target is still the
    // current folder.
    if (archive_write_close(pOut) != ARCHIVE_OK) {
        strError = ErrorOf(pOut, "archive");
        return false;
    }
    return true;
}

} // namespace

bool ListArchiveMembers(const std::string& strArchive, std::vector<CArchiveMember>& members,
                        std::string* pstrError) {
    members.clear();
    ReadHandle pIn = OpenReader(strArchive);
    if (!pIn) {
        if (pstrError)
            *pstrError = "the archive cannot be opened";
        return false;
    }
    archive_entry* pEntry = nullptr;
    int nRead;
    while ((nRead = archive_read_next_header(pIn.get(), &pEntry)) == ARCHIVE_OK ||
           nRead == ARCHIVE_WARN) {
        const char* pszName = archive_entry_pathname(pEntry);
        if (!pszName || !*pszName)
            break;
        members.push_back(MemberOf(pEntry));
        // Reading the data, not skipping it, checks the compressed stream.
        const void* pBlock;
        size_t nSize;
        la_int64_t nOffset;
        int r;
        while ((r = archive_read_data_block(pIn.get(), &pBlock, &nSize, &nOffset)) == ARCHIVE_OK) {
        }
        if (r != ARCHIVE_EOF) {
            nRead = r;
            break;
        }
    }
    // Both early exits leave nRead at something other than ARCHIVE_EOF, so a nameless member and
    // damaged data fail alike; members then holds the entries read up to that point.
    if (nRead == ARCHIVE_EOF)
        return true;
    if (pstrError)
        *pstrError = ErrorOf(pIn.get(), "archive");
    return false;
}

bool ExtractArchive(const std::string& strArchive, const fs::path& pathTarget,
                    const FnBeforeMember& fnBefore, std::string* pstrError) {
    std::string strError;
    std::unique_ptr<archive, decltype(&archive_write_free)> pOut(archive_write_disk_new(),
                                                                 archive_write_free);
    // No owner flag is set, so the files belong to the user who runs the installer. With
    // ARCHIVE_EXTRACT_UNLINK an existing file is removed and a new one made: a process that has
    // the old file open keeps the old contents.
    archive_write_disk_set_options(
        pOut.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                        ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NOABSOLUTEPATHS |
                        ARCHIVE_EXTRACT_UNLINK);
    ReadHandle pIn = OpenReader(strArchive);
    if (!pIn) {
        if (pstrError)
            *pstrError = "the archive cannot be opened";
        return false;
    }
    // Members are written relative to the target made the current folder, so
    // the symbolic-link check looks only at the member's own path.
    std::error_code ec;
    fs::path pathBefore = fs::current_path(ec);
    if (ec || ::chdir(pathTarget.c_str()) != 0) {
        if (pstrError)
            *pstrError = pathTarget.string();
        return false;
    }
    bool bOk = ExtractMembers(pIn.get(), pOut.get(), fnBefore, strError);
    // Failing to return counts as a failed extraction even when every member was written, because
    // later relative paths would resolve in the wrong folder.
    if (::chdir(pathBefore.c_str()) != 0)
        bOk = false;
    if (!bOk && pstrError)
        *pstrError = strError;
    return bOk;
}

namespace {

// pathRel is empty at the top, which makes member names relative to pathTop: with pathRel "bin"
// and an entry "run" the member is "bin/run". A folder's own header goes out before its contents.
bool AddTree(archive* pOut, const fs::path& pathTop, const fs::path& pathRel) {
    std::vector<fs::path> names;
    std::error_code ec;
    // The names are collected first, so the folder is closed again before the recursion opens the
    // next, and they can be sorted; the iterator's own order is unspecified.
    for (fs::directory_iterator it(pathTop / pathRel, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename());
    if (ec)
        return false;
    std::sort(names.begin(), names.end());
    for (const fs::path& name : names) {
        fs::path pathMember = pathRel / name, pathFile = pathTop / pathMember;
        struct stat st;
        // lstat describes a link itself, so a link to a folder is stored as a link and not
        // descended into.
        if (::lstat(pathFile.c_str(), &st) != 0)
            return false;
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> pEntry(archive_entry_new(),
                                                                             archive_entry_free);
        archive_entry_set_pathname(pEntry.get(), pathMember.c_str());
        archive_entry_set_mode(pEntry.get(), st.st_mode);
        archive_entry_set_mtime(pEntry.get(), st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        std::string strData;
        if (S_ISREG(st.st_mode)) {
            std::ifstream in(pathFile, std::ios::binary);
            strData.assign(std::istreambuf_iterator<char>(in), {});
            if (in.bad())
                return false;
            // The header precedes the data and must state its size. Taking the size from the bytes
            // read, not from st, keeps the two in step if the file changes meanwhile.
            archive_entry_set_size(pEntry.get(), la_int64_t(strData.size()));
        } else if (S_ISLNK(st.st_mode)) {
            archive_entry_set_symlink(pEntry.get(), fs::read_symlink(pathFile, ec).c_str());
        } else if (!S_ISDIR(st.st_mode)) {
            continue; // devices and pipes are no payload
        }
        if (archive_write_header(pOut, pEntry.get()) <
            ARCHIVE_WARN) // a name the locale cannot translate is kept as bytes
            return false;
        if (!strData.empty() &&
            archive_write_data(pOut, strData.data(), strData.size()) != la_ssize_t(strData.size()))
            return false;
        if (S_ISDIR(st.st_mode) && !AddTree(pOut, pathTop, pathMember))
            return false;
    }
    return true;
}

// libarchive takes the returned count as the bytes consumed, so the whole length is returned.
la_ssize_t AppendToString(archive*, void* pClient, const void* pBuffer, size_t nLength) {
    static_cast<std::string*>(pClient)->append(static_cast<const char*>(pBuffer), nLength);
    return la_ssize_t(nLength);
}

} // namespace

bool PackFolder(const fs::path& pathFolder, std::string& strArchive) {
    strArchive.clear();
    std::unique_ptr<archive, decltype(&archive_write_free)> pOut(archive_write_new(),
                                                                 archive_write_free);
    archive_write_add_filter_gzip(pOut.get());
    archive_write_set_format_pax_restricted(pOut.get());
    archive_write_set_bytes_in_last_block(pOut.get(), 1);
    if (archive_write_open(pOut.get(), &strArchive, nullptr, AppendToString, nullptr) != ARCHIVE_OK)
        return false;
    bool bOk = AddTree(pOut.get(), pathFolder, fs::path());
    // Close stands first in the condition so that it runs whatever bOk is. It flushes the rest of
    // the gzip stream; until then strArchive is incomplete.
    return archive_write_close(pOut.get()) == ARCHIVE_OK && bOk;
}

} // namespace setup
