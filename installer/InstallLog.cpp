/*
 * Writes the install log as CR LF lines, to a file or to memory, and parses such text back into
 * entries labelled with their section. Write errors are collected in a flag that Close reports, so
 * callers can write line after line and check once at the end.
 */
#include "installer/InstallLog.h"

#include "installer/SetupText.h"
#include "resources/FixedTexts.h"

namespace setup {

const char* LogSectionTag(LogSection nSection) {
    switch (nSection) {
    case LOG_ACTIVEX:
        return "[ActiveX]";
    case LOG_SYSTEM:
        return "[SYSTEM]";
    case LOG_HOME:
        return "[HOME]";
    case LOG_DIRS:
        return "[DIRS]";
    case LOG_REGISTRY:
        return "[REGISTRY]";
    case LOG_NONE:
        break;
    }
    return "";
}

bool CInstallLogWriter::Create(const std::filesystem::path& path) {
    Close();
    m_bFailed = false;
    m_bMemory = false;
    m_pFile = std::fopen(path.c_str(), "wb");
    if (!m_pFile)
        return false;
    WriteLine(res::TXT_LOG_FIRST_LINE); // ASCII, the same in cp1251
    return true;
}

void CInstallLogWriter::CreateInMemory() {
    Close();
    m_bFailed = false;
    m_bMemory = true;
    m_strText.clear();
    WriteLine(res::TXT_LOG_FIRST_LINE);
}

// Flushing each line hands it to the system at once, so lines already written survive if the
// installer dies.
void CInstallLogWriter::WriteLine(std::string_view str1251) {
    std::string strLine(str1251);
    strLine += "\r\n";
    if (m_bMemory)
        m_strText += strLine;
    if (!m_pFile)
        return;
    if (std::fwrite(strLine.data(), 1, strLine.size(), m_pFile) != strLine.size() ||
        std::fflush(m_pFile) != 0)
        m_bFailed = true;
}

// Can be called again without harm: the pointer is cleared, and an earlier failure is still
// reported until a new log is created.
bool CInstallLogWriter::Close() {
    if (m_pFile && std::fclose(m_pFile) != 0)
        m_bFailed = true;
    m_pFile = nullptr;
    return !m_bFailed;
}

std::vector<CLogEntry> ParseInstallLog(std::string_view strText) {
    // LOG_NONE is left out because its tag is empty and find would match it in every line.
    static const LogSection kOrder[] = {LOG_ACTIVEX, LOG_REGISTRY, LOG_HOME, LOG_SYSTEM, LOG_DIRS};
    std::vector<CLogEntry> entries;
    LogSection nSection = LOG_NONE;
    for (std::string_view line : SplitCrLfLines(strText)) {
        if (line.empty() || line.front() == ';')
            continue;
        bool bTag = false;
        for (LogSection n : kOrder)
            if (line.find(LogSectionTag(n)) != std::string_view::npos) {
                nSection = n;
                bTag = true;
                break;
            }
        // A tag line only switches the section: "[HOME]" followed by "a.txt" yields one entry,
        // {LOG_HOME, "a.txt"}. Lines before the first tag get LOG_NONE.
        if (!bTag)
            entries.push_back({nSection, std::string(line)});
    }
    return entries;
}

} // namespace setup
