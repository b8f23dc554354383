#include "model/RecoveryCopy.h"

#include "model/Doc.h"
#include "model/DocFile.h"
#include "platform/AtomicWrite.h"
#include "platform/XdgPlaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr char kInfoMagic[] = "TAVO recovery 1";

// The start time of process nPid in clock ticks since boot (field 22 of
// /proc/<pid>/stat), which tells a process from a later one with its number;
// empty when there is no such process.
std::string ProcessStartTime(const std::string& strPid) {
    std::ifstream in("/proc/" + strPid + "/stat");
    std::string strStat;
    if (!std::getline(in, strStat))
        return {};
    // The command name (field 2) is in parentheses and may hold anything.
    const size_t nClose = strStat.rfind(')');
    if (nClose == std::string::npos)
        return {};
    std::istringstream fields(strStat.substr(nClose + 1));
    std::string strField;
    for (int nField = 3; nField <= 22; ++nField)
        if (!(fields >> strField))
            return {};
    return strField;
}

// A value on one line: %, CR and LF escaped.
std::string Escape(const std::string& str) {
    std::string strOut;
    for (char c : str) {
        if (c == '%' || c == '\n' || c == '\r') {
            static const char kHex[] = "0123456789ABCDEF";
            strOut += '%';
            strOut += kHex[static_cast<unsigned char>(c) >> 4];
            strOut += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            strOut += c;
        }
    }
    return strOut;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string Unescape(const std::string& str) {
    std::string strOut;
    for (size_t i = 0; i < str.size(); ++i) {
        const int nHigh = i + 2 < str.size() && str[i] == '%' ? HexDigit(str[i + 1]) : -1;
        const int nLow = nHigh >= 0 ? HexDigit(str[i + 2]) : -1;
        if (nLow >= 0) {
            strOut += static_cast<char>(nHigh * 16 + nLow);
            i += 2;
        } else {
            strOut += str[i];
        }
    }
    return strOut;
}

struct CInfo {
    std::string strPid, strStart, strDocPath, strDocName;
};

bool ReadInfo(const fs::path& path, CInfo& info) {
    std::ifstream in(path);
    std::string strLine;
    if (!std::getline(in, strLine) || strLine != kInfoMagic)
        return false;
    while (std::getline(in, strLine)) {
        const size_t nEq = strLine.find('=');
        if (nEq == std::string::npos)
            continue;
        const std::string strKey = strLine.substr(0, nEq);
        const std::string strValue = Unescape(strLine.substr(nEq + 1));
        if (strKey == "pid")
            info.strPid = strValue;
        else if (strKey == "start")
            info.strStart = strValue;
        else if (strKey == "path")
            info.strDocPath = strValue;
        else if (strKey == "name")
            info.strDocName = strValue;
    }
    return !info.strPid.empty();
}

} // namespace

CRecoveryCopy::CRecoveryCopy(fs::path folder) : m_folder(std::move(folder)) {
    const std::string strPid = std::to_string(::getpid());
    const std::string strKey = strPid + "-" + ProcessStartTime(strPid);
    m_copyPath = m_folder / (strKey + ".tavo");
    m_infoPath = m_folder / (strKey + ".info");
}

fs::path CRecoveryCopy::DefaultFolder() {
    const fs::path state = platform::XdgStateHome();
    return state.empty() ? fs::path() : state / "tavo" / "recovery";
}

bool CRecoveryCopy::Write(const CDoc& doc, const std::string& strDocName) {
    if (m_folder.empty())
        return false;
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // Unsaved work is the user's alone.
    ::chmod(m_folder.c_str(), 0700);
    const std::string strPid = std::to_string(::getpid());
    std::string strInfo = std::string(kInfoMagic) + "\n";
    strInfo += "pid=" + strPid + "\n";
    strInfo += "start=" + ProcessStartTime(strPid) + "\n";
    strInfo += "path=" + Escape(doc.GetPathName()) + "\n";
    strInfo += "name=" + Escape(strDocName) + "\n";
    std::vector<uint8_t> buffer;
    StoreDocument(doc.m_system, doc.m_graphics, buffer);
    // The info first: a copy is only offered with the info that names it.
    const std::string_view document(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    return platform::WriteFileAtomically(m_infoPath, strInfo, 0600) &&
           platform::WriteFileAtomically(m_copyPath, document, 0600);
}

void CRecoveryCopy::Remove() {
    std::error_code ec;
    fs::remove(m_copyPath, ec);
    fs::remove(m_infoPath, ec);
}

bool CRecoveryCopy::Exists() const {
    std::error_code ec;
    return fs::exists(m_copyPath, ec);
}

std::vector<CRecoveryEntry> CRecoveryCopy::FindLeftCopies() const {
    std::vector<CRecoveryEntry> entries;
    std::error_code ec;
    fs::directory_iterator it(m_folder, ec);
    if (ec)
        return entries;
    for (const fs::directory_entry& file : it) {
        const fs::path& copy = file.path();
        if (copy.extension() != ".tavo" || copy.filename().string()[0] == '.')
            continue;
        fs::path info = copy;
        info.replace_extension(".info");
        CInfo fields;
        if (!ReadInfo(info, fields))
            continue;
        // Still the copy of a running program (this one included).
        if (!fields.strStart.empty() && ProcessStartTime(fields.strPid) == fields.strStart)
            continue;
        struct stat st;
        if (::stat(copy.c_str(), &st) != 0)
            continue;
        CRecoveryEntry entry;
        entry.m_copyPath = copy;
        entry.m_infoPath = info;
        entry.m_strDocPath = fields.strDocPath;
        entry.m_strDocName = fields.strDocName;
        entry.m_nWrittenTime = st.st_mtim.tv_sec;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const CRecoveryEntry& a, const CRecoveryEntry& b) {
        return a.m_nWrittenTime != b.m_nWrittenTime ? a.m_nWrittenTime > b.m_nWrittenTime
                                                    : a.m_copyPath < b.m_copyPath;
    });
    return entries;
}

void CRecoveryCopy::Discard(const CRecoveryEntry& entry) {
    std::error_code ec;
    fs::remove(entry.m_copyPath, ec);
    fs::remove(entry.m_infoPath, ec);
}
