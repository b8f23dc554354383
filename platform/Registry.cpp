/*
 * Keeps registry-like hives, trees of keys with string and 32-bit values, as one text file per
 * hive in a root folder. Nothing is cached between calls: a read or change parses the whole file
 * into a CNode tree and works on that. Reads go through ReadHive under a shared lock. Changes go
 * through ChangeHive under an exclusive lock, and the file is saved only when the callback reports
 * a change. Key and value names match without regard to ASCII case.
 */
#include "platform/Registry.h"

#include "platform/AtomicWrite.h"
#include "platform/XdgPlaces.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Hive file layout, one item a line (LF):
//   TAVO registry 1
//   ["Software\\Vetrel Software\\LORIN"]
//   "Name"=s:"text"
//   "Count"=d:2
// Quoted texts escape \ " and control bytes; other bytes are stored as they are.
const char kHeader[] = "TAVO registry 1";

// Indexed by RegHive in HivePath, so the order must match the enum.
const char* const kHiveFiles[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};

// Children are held by pointer, so a CNode* stays valid when siblings are added. Values lie in the
// vector itself, so a pointer from FindValue does not survive an insertion or removal.
struct CNode {
    std::string m_strName;
    std::vector<CRegValue> m_values;
    std::vector<std::unique_ptr<CNode>> m_children;
};

// Folds A to Z only, so Cyrillic letters in cp1251 compare byte for byte and the locale has no
// influence.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::vector<std::string> SplitKey(std::string_view strKey) {
    std::vector<std::string> parts;
    size_t nStart = 0;
    while (nStart <= strKey.size()) {
        size_t nEnd = strKey.find('\\', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = strKey.size();
        if (nEnd > nStart)
            parts.emplace_back(strKey.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    return parts;
}

CNode* FindChild(CNode& node, std::string_view strName) {
    for (auto& pChild : node.m_children)
        if (SameName(pChild->m_strName, strName))
            return pChild.get();
    return nullptr;
}

CNode* FindKey(CNode& root, std::string_view strKey) {
    CNode* pNode = &root;
    for (const std::string& strPart : SplitKey(strKey)) {
        pNode = FindChild(*pNode, strPart);
        if (!pNode)
            return nullptr;
    }
    return pNode;
}

// Walks as FindKey does but adds each missing part with the spelling given. A part that exists in
// another case is reused and keeps its old spelling.
CNode* MakeKey(CNode& root, std::string_view strKey) {
    CNode* pNode = &root;
    for (const std::string& strPart : SplitKey(strKey)) {
        CNode* pChild = FindChild(*pNode, strPart);
        if (!pChild) {
            pNode->m_children.push_back(std::make_unique<CNode>());
            pChild = pNode->m_children.back().get();
            pChild->m_strName = strPart;
        }
        pNode = pChild;
    }
    return pNode;
}

CRegValue* FindValue(CNode& node, std::string_view strName) {
    for (CRegValue& v : node.m_values)
        if (SameName(v.m_strName, strName))
            return &v;
    return nullptr;
}

// Escaping control bytes keeps an item on one line, which ParseHive relies on when it splits at
// LF. An LF inside a text, 0x0A, is written \x0A. The loop variable is unsigned so that bytes from
// 0x80 up do not turn negative and pass for control bytes.
void Quote(std::string& out, std::string_view str) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (unsigned char c : str) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    out += '"';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads a quoted text at line[nPos]; leaves nPos after the closing quote.
bool Unquote(std::string_view line, size_t& nPos, std::string& out) {
    out.clear();
    if (nPos >= line.size() || line[nPos] != '"')
        return false;
    for (++nPos; nPos < line.size(); ++nPos) {
        char c = line[nPos];
        if (c == '"') {
            ++nPos;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++nPos >= line.size())
            return false;
        c = line[nPos];
        if (c == '\\' || c == '"') {
            out += c;
        } else if (c == 'x' && nPos + 2 < line.size() && HexDigit(line[nPos + 1]) >= 0 &&
                   HexDigit(line[nPos + 2]) >= 0) {
            out += char(HexDigit(line[nPos + 1]) * 16 + HexDigit(line[nPos + 2]));
            // In \x0A, nPos stands at the x, moves to the A here, and the loop's increment then
            // steps past it.
            nPos += 2;
        } else {
            return false;
        }
    }
    // The line ended before a closing quote.
    return false;
}

// A line counts only as a whole: anything left after the closing quote or among the digits makes
// it fail. On failure v may be partly filled, so the caller must drop it.
bool ParseValueLine(std::string_view line, CRegValue& v) {
    size_t nPos = 0;
    if (!Unquote(line, nPos, v.m_strName))
        return false;
    std::string_view rest = line.substr(nPos);
    if (rest.substr(0, 3) == "=s:") {
        nPos += 3;
        v.m_nType = REGV_STRING;
        return Unquote(line, nPos, v.m_strData) && nPos == line.size();
    }
    if (rest.substr(0, 3) == "=d:") {
        std::string strDigits(rest.substr(3));
        // Ten digits hold the largest value, 4294967295, and cannot overflow strtoull. 4294967296
        // also has ten digits and is refused by the range check below. Testing for digits keeps
        // out the signs and blanks that strtoull would accept.
        if (strDigits.empty() || strDigits.size() > 10 ||
            strDigits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        unsigned long long n = std::strtoull(strDigits.c_str(), nullptr, 10);
        if (n > 0xFFFFFFFFull)
            return false;
        v.m_nType = REGV_DWORD;
        v.m_dwData = uint32_t(n);
        return true;
    }
    return false;
}

// Parses a hive file's text; returns false when any part of it was damaged
// (what could be read is in root all the same).
bool ParseHive(const std::string& strText, CNode& root) {
    bool bClean = true;
    CNode* pCurrent = &root; // the hive root's values come before any key line
    size_t nStart = 0;
    bool bFirst = true;
    // An empty text skips the loop and counts as an undamaged, empty hive.
    while (nStart < strText.size()) {
        size_t nEnd = strText.find('\n', nStart);
        bool bTerminated = nEnd != std::string::npos;
        if (!bTerminated)
            nEnd = strText.size();
        std::string_view line(strText.data() + nStart, nEnd - nStart);
        nStart = nEnd + 1;
        if (!bTerminated) {
            bClean = false; // a cut-off last line is not trusted
            break;
        }
        if (bFirst) {
            bFirst = false;
            // A wrong first line marks the hive damaged but is still parsed as an item, so a file
            // that lost just its header keeps its first key.
            if (line != kHeader)
                bClean = false;
            else
                continue;
        }
        if (line.empty())
            continue;
        if (line.front() == '[') {
            size_t nPos = 1;
            std::string strKey;
            if (Unquote(line, nPos, strKey) && nPos + 1 == line.size() && line[nPos] == ']') {
                pCurrent = MakeKey(root, strKey);
            } else {
                bClean = false;
                pCurrent = nullptr; // its values would land in the wrong key
            }
            continue;
        }
        CRegValue v;
        if (pCurrent && ParseValueLine(line, v)) {
            // When a name occurs twice, the later line wins and takes the earlier one's place.
            if (CRegValue* pOld = FindValue(*pCurrent, v.m_strName))
                *pOld = v;
            else
                pCurrent->m_values.push_back(v);
        } else {
            bClean = false;
        }
    }
    if (bFirst && !strText.empty())
        bClean = false;
    return bClean;
}

// Values go out before children, because a value line belongs to the last key line above it. The
// root has no key line, so its values must open the file. Each key line carries the full path, and
// a key without values still gets its line and so survives a reload.
void WriteNode(std::string& out, const CNode& node, const std::string& strPath) {
    if (!strPath.empty()) {
        out += '[';
        Quote(out, strPath);
        out += "]\n";
    }
    for (const CRegValue& v : node.m_values) {
        Quote(out, v.m_strName);
        if (v.m_nType == REGV_DWORD) {
            out += "=d:";
            out += std::to_string(v.m_dwData);
        } else {
            out += "=s:";
            Quote(out, v.m_strData);
        }
        out += '\n';
    }
    for (const auto& pChild : node.m_children)
        WriteNode(out, *pChild,
                  strPath.empty() ? pChild->m_strName : strPath + "\\" + pChild->m_strName);
}

// Holds the store's advisory lock for one call. The lock is on the root folder
// itself, so the store keeps no lock file of its own.
class CStoreLock {
public:
    CStoreLock(const fs::path& pathRoot, bool bExclusive) {
        // O_CLOEXEC keeps the descriptor, and the lock with it, from passing to a program started
        // by exec. If the open fails, m_fd stays negative and IsCurrent returns false.
        m_fd = ::open(pathRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A signal can interrupt the wait, so EINTR alone is retried.
        if (m_fd >= 0)
            while (::flock(m_fd, bExclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
            }
    }
    ~CStoreLock() {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    /// False when the folder was removed (by a store emptied meanwhile)
    /// while this lock waited.
    bool IsCurrent(const fs::path& pathRoot) const {
        // Compares inode and device, because a folder removed and created again has the same path
        // but is another folder. A lock on the old one would not keep out a process that locks the
        // new one.
        struct stat stHeld, stNow;
        return m_fd >= 0 && ::fstat(m_fd, &stHeld) == 0 && ::stat(pathRoot.c_str(), &stNow) == 0 &&
               stHeld.st_ino == stNow.st_ino && stHeld.st_dev == stNow.st_dev;
    }
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

private:
    int m_fd = -1;
};

// A hive loaded for one call.
struct CHive {
    CNode m_root;
    // Set when the file could not be read or parsed in full; SaveHive then keeps a copy of it.
    bool m_bDamaged = false;
};

// Files beyond this size are not a hive this program wrote.
constexpr std::uintmax_t kMaxHiveBytes = 256u << 20;

CHive LoadHive(const fs::path& path) {
    CHive hive;
    std::error_code ec;
    // A missing file is an empty, undamaged hive, which is the normal state before the first
    // write.
    if (!fs::exists(path, ec))
        return hive;
    std::uintmax_t nSize = fs::file_size(path, ec);
    if (ec || nSize > kMaxHiveBytes) {
        hive.m_bDamaged = true;
        return hive;
    }
    std::ifstream in(path, std::ios::binary);
    std::string strText(nSize, '\0');
    if (!in.read(strText.data(), std::streamsize(nSize))) {
        hive.m_bDamaged = true;
        return hive;
    }
    hive.m_bDamaged = !ParseHive(strText, hive.m_root);
    return hive;
}

bool SaveHive(const fs::path& path, const CHive& hive) {
    std::error_code ec;
    // A damaged hive is left out of this case: its tree may be empty just because nothing could be
    // parsed, and the file still holds the user's data.
    if (hive.m_root.m_values.empty() && hive.m_root.m_children.empty() && !hive.m_bDamaged) {
        // An empty hive is no file: removing the last key leaves no trace.
        fs::remove(path, ec);
        return !ec;
    }
    std::string strText = std::string(kHeader) + "\n";
    WriteNode(strText, hive.m_root, std::string());

    // The new file will contain only what was understood, so the old one is first copied beside
    // it. A later copy replaces an earlier one.
    if (hive.m_bDamaged && fs::exists(path, ec)) {
        fs::path pathKeep = path;
        pathKeep += ".damaged";
        fs::copy_file(path, pathKeep, fs::copy_options::overwrite_existing, ec);
    }
    return WriteFileAtomically(path, strText, 0600);
}

} // namespace

const char* RegHivePrefix(RegHive nHive) {
    switch (nHive) {
    case HIVE_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT\\";
    case HIVE_CURRENT_USER:
        return "HKEY_CURRENT_USER\\";
    case HIVE_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE\\";
    }
    return "";
}

// The prefix includes the backslash, so HKEY_CURRENT_USER alone is refused, while
// HKEY_CURRENT_USER\Software gives the key Software. The match is case-sensitive, and both outputs
// stay untouched on failure.
bool SplitHivePath(std::string_view strLine, RegHive& nHive, std::string& strKey) {
    for (RegHive h : {HIVE_CLASSES_ROOT, HIVE_CURRENT_USER, HIVE_LOCAL_MACHINE}) {
        std::string_view strPrefix = RegHivePrefix(h);
        if (strLine.substr(0, strPrefix.size()) == strPrefix) {
            nHive = h;
            strKey = std::string(strLine.substr(strPrefix.size()));
            return true;
        }
    }
    return false;
}

// Without a config folder the root stays empty instead of becoming a path relative to the working
// directory. ChangeHive refuses an empty root, and ReadHive treats it as an empty store.
fs::path DefaultRegistryRoot() {
    fs::path pathConfig = XdgConfigHome();
    return pathConfig.empty() ? fs::path() : pathConfig / "tavo" / "registry";
}

CRegistry::CRegistry() : m_pathRoot(DefaultRegistryRoot()) {}

CRegistry::CRegistry(fs::path pathRoot) : m_pathRoot(std::move(pathRoot)) {}

fs::path CRegistry::HivePath(RegHive nHive) const {
    return m_pathRoot / (std::string(kHiveFiles[nHive]) + ".reg");
}

namespace {

// Checked before HivePath uses the value as an array index.
bool ValidHive(RegHive nHive) {
    return nHive >= HIVE_CLASSES_ROOT && nHive <= HIVE_LOCAL_MACHINE;
}

// Runs fnChange on the loaded hive under the exclusive lock and saves when it
// reports a change. fnChange returns false to refuse (nothing is saved).
template <class F> bool ChangeHive(const CRegistry& reg, RegHive nHive, F fnChange) {
    if (!ValidHive(nHive) || reg.Root().empty())
        return false;
    std::error_code ec;
    std::unique_ptr<CStoreLock> pLock;
    // Another process may remove the emptied store while this one waits for its lock. The folder
    // is then created and locked again, up to five times. The first pass runs in any case because
    // pLock starts out null, so it can be dereferenced after the loop.
    for (int nTry = 0; nTry < 5 && !(pLock && pLock->IsCurrent(reg.Root())); ++nTry) {
        fs::create_directories(reg.Root(), ec);
        pLock = std::make_unique<CStoreLock>(reg.Root(), true);
    }
    if (!pLock->IsCurrent(reg.Root()))
        return false;
    CHive hive = LoadHive(reg.HivePath(nHive));
    bool bChanged = false;
    if (!fnChange(hive.m_root, bChanged))
        return false;
    // Success without a change leaves the file as it is.
    if (!bChanged)
        return true;
    if (!SaveHive(reg.HivePath(nHive), hive))
        return false;
    // The lock is still held during the removal. A process waiting for it gets a lock on a folder
    // that is gone, notices through IsCurrent and starts again.
    if (fs::is_empty(reg.Root(), ec)) {
        // The store's folders go with its last hive (rmdir leaves a folder
        // that is not empty, such as a config folder shared with others).
        fs::remove(reg.Root(), ec);
        fs::remove(reg.Root().parent_path(), ec);
    }
    return true;
}

// Reading creates nothing: a store without a folder acts as an empty hive. The lock ends with the
// inner block, before fnRead runs, since by then the hive is a copy in memory. What fnRead returns
// must not point into that copy, which dies with this call.
template <class F> auto ReadHive(const CRegistry& reg, RegHive nHive, F fnRead) {
    CHive hive;
    if (ValidHive(nHive) && !reg.Root().empty()) {
        std::error_code ec;
        if (fs::is_directory(reg.Root(), ec)) {
            CStoreLock lock(reg.Root(), false);
            hive = LoadHive(reg.HivePath(nHive));
        }
    }
    return fnRead(hive.m_root);
}

} // namespace

bool CRegistry::CreateKey(RegHive nHive, std::string_view strKey) {
    return ChangeHive(*this, nHive, [&](CNode& root, bool& bChanged) {
        // Must be asked before MakeKey, after which the key exists in any case. For an existing
        // key the call succeeds without a save.
        bChanged = FindKey(root, strKey) == nullptr;
        MakeKey(root, strKey);
        return true;
    });
}

bool CRegistry::KeyExists(RegHive nHive, std::string_view strKey) const {
    return ReadHive(*this, nHive, [&](CNode& root) { return FindKey(root, strKey) != nullptr; });
}

namespace {

// Serves SetString and SetDword. The key must exist already, or the call fails; a missing value is
// added. Every successful call saves the hive, even when the data is the same, so a caller that
// wants to spare the write compares first, as the profile does.
template <class F>
bool SetValue(const CRegistry& reg, RegHive nHive, std::string_view strKey,
              std::string_view strName, F fnFill) {
    return ChangeHive(reg, nHive, [&](CNode& root, bool& bChanged) {
        CNode* pKey = FindKey(root, strKey);
        if (!pKey)
            return false;
        CRegValue* pValue = FindValue(*pKey, strName);
        if (!pValue) {
            pKey->m_values.emplace_back();
            pKey->m_values.back().m_strName = std::string(strName);
            pValue = &pKey->m_values.back();
        }
        fnFill(*pValue);
        bChanged = true;
        return true;
    });
}

} // namespace

bool CRegistry::SetString(RegHive nHive, std::string_view strKey, std::string_view strName,
                          std::string_view strData) {
    return SetValue(*this, nHive, strKey, strName, [&](CRegValue& v) {
        v.m_nType = REGV_STRING;
        v.m_strData = std::string(strData);
        // Resets the other type's field, so a value that changes its type carries no old data
        // along.
        v.m_dwData = 0;
    });
}

bool CRegistry::SetDword(RegHive nHive, std::string_view strKey, std::string_view strName,
                         uint32_t dwData) {
    return SetValue(*this, nHive, strKey, strName, [&](CRegValue& v) {
        v.m_nType = REGV_DWORD;
        v.m_strData.clear();
        v.m_dwData = dwData;
    });
}

bool CRegistry::GetString(RegHive nHive, std::string_view strKey, std::string_view strName,
                          std::string& strData) const {
    return ReadHive(*this, nHive, [&](CNode& root) {
        CNode* pKey = FindKey(root, strKey);
        CRegValue* pValue = pKey ? FindValue(*pKey, strName) : nullptr;
        // Types are not converted: a DWORD is answered like a missing value, and strData keeps
        // what it held.
        if (!pValue || pValue->m_nType != REGV_STRING)
            return false;
        strData = pValue->m_strData;
        return true;
    });
}

bool CRegistry::GetDword(RegHive nHive, std::string_view strKey, std::string_view strName,
                         uint32_t& dwData) const {
    return ReadHive(*this, nHive, [&](CNode& root) {
        CNode* pKey = FindKey(root, strKey);
        CRegValue* pValue = pKey ? FindValue(*pKey, strName) : nullptr;
        if (!pValue || pValue->m_nType != REGV_DWORD)
            return false;
        dwData = pValue->m_dwData;
        return true;
    });
}

// Fails for a missing key or value, so nothing is saved then. The key itself stays, even when its
// last value goes.
bool CRegistry::DeleteValue(RegHive nHive, std::string_view strKey, std::string_view strName) {
    return ChangeHive(*this, nHive, [&](CNode& root, bool& bChanged) {
        CNode* pKey = FindKey(root, strKey);
        if (!pKey)
            return false;
        for (auto it = pKey->m_values.begin(); it != pKey->m_values.end(); ++it)
            if (SameName(it->m_strName, strName)) {
                pKey->m_values.erase(it);
                bChanged = true;
                return true;
            }
        return false;
    });
}

namespace {

// Without bTree a key that has subkeys is refused, though its values do not hold it back. An empty
// key names the hive's root, which cannot be removed.
bool RemoveKey(const CRegistry& reg, RegHive nHive, std::string_view strKey, bool bTree) {
    std::vector<std::string> parts = SplitKey(strKey);
    if (parts.empty())
        return false;
    return ChangeHive(reg, nHive, [&](CNode& root, bool& bChanged) {
        CNode* pParent = &root;
        // Stops one part short to reach the parent: for Software\A\B it walks Software and A, and
        // B is then sought among A's children.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            pParent = FindChild(*pParent, parts[i]);
            if (!pParent)
                return false;
        }
        auto& children = pParent->m_children;
        for (auto it = children.begin(); it != children.end(); ++it) {
            if (!SameName((*it)->m_strName, parts.back()))
                continue;
            if (!bTree && !(*it)->m_children.empty())
                return false;
            // The parent owns the child, so erasing it destroys everything below as well.
            children.erase(it);
            bChanged = true;
            return true;
        }
        return false;
    });
}

} // namespace

bool CRegistry::DeleteKey(RegHive nHive, std::string_view strKey) {
    return RemoveKey(*this, nHive, strKey, false);
}

bool CRegistry::DeleteTree(RegHive nHive, std::string_view strKey) {
    return RemoveKey(*this, nHive, strKey, true);
}

// Lists direct children only, in stored order. A missing key gives an empty list, just as a key
// without subkeys does; KeyExists tells the two apart.
std::vector<std::string> CRegistry::EnumKeys(RegHive nHive, std::string_view strKey) const {
    return ReadHive(*this, nHive, [&](CNode& root) {
        std::vector<std::string> names;
        if (CNode* pKey = FindKey(root, strKey))
            for (const auto& pChild : pKey->m_children)
                names.push_back(pChild->m_strName);
        return names;
    });
}

std::vector<CRegValue> CRegistry::EnumValues(RegHive nHive, std::string_view strKey) const {
    return ReadHive(*this, nHive, [&](CNode& root) {
        CNode* pKey = FindKey(root, strKey);
        // Returned by value, because the tree is gone when the call ends.
        return pKey ? pKey->m_values : std::vector<CRegValue>();
    });
}

} // namespace platform
