// "Uninstall.log": what the installer put on the machine, for the uninstaller
// to undo. cp1251 lines, each ended by CR LF, no byte-order mark.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

enum LogSection { LOG_NONE = 0, LOG_ACTIVEX, LOG_SYSTEM, LOG_HOME, LOG_DIRS, LOG_REGISTRY };

/// The tag of a section as the log writes it ("[HOME]"...); empty for LOG_NONE.
const char* LogSectionTag(LogSection nSection);

inline constexpr char kUninstallLogName[] = "Uninstall.log";

/// Writes the log line by line, each write a whole line with its CR LF.
class CInstallLogWriter {
public:
    CInstallLogWriter() = default;
    ~CInstallLogWriter() { Close(); }
    CInstallLogWriter(const CInstallLogWriter&) = delete;
    CInstallLogWriter& operator=(const CInstallLogWriter&) = delete;

    /// Creates (replaces) the file and writes the comment line. False when it
    /// cannot be created; every later write is then a no-op.
    bool Create(const std::filesystem::path& path);
    /// Collects the lines (the comment line first) in memory instead, for a
    /// log that is written whole once everything is done.
    void CreateInMemory();
    /// The lines collected in memory.
    const std::string& Text() const { return m_strText; }
    bool IsOpen() const { return m_pFile != nullptr || m_bMemory; }
    void WriteLine(std::string_view str1251);
    void WriteSection(LogSection nSection) { WriteLine(LogSectionTag(nSection)); }
    /// False when a write failed since Create.
    bool Close();

private:
    FILE* m_pFile = nullptr;
    bool m_bFailed = false;
    bool m_bMemory = false;
    std::string m_strText;
};

struct CLogEntry {
    LogSection m_nSection; ///< LOG_NONE for entries before any tag
    std::string m_strText; ///< the line as written
};

/// Reads the log's text as the uninstaller does: only lines ended by CR LF;
/// comments and empty lines skipped; a line containing a tag anywhere switches
/// the section (tags tested in the order [ActiveX], [REGISTRY], [HOME],
/// [SYSTEM], [DIRS]); every other line is an entry of the current section.
std::vector<CLogEntry> ParseInstallLog(std::string_view strText);

} // namespace setup
