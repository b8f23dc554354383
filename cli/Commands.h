// tavo-cli: one function per subcommand, dispatched by Main.cpp, and the
// functions they share (CliCommon.cpp). Texts for the terminal are UTF-8.
#pragma once

#include "platform/MessageSink.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CReportWhileRunning;
class CDoc;
class CSystem;

namespace cli {

/// Exit codes.
constexpr int EXIT_ALL_CONVERGED = 0; ///< every point converged
constexpr int EXIT_POINTS_FAILED = 1; ///< some point failed; the output is still written
constexpr int EXIT_BAD_INPUT = 2;     ///< the input cannot be used (file, format, options)
constexpr int EXIT_INTERRUPTED = 130; ///< stopped by Ctrl+C (128 + SIGINT)

using Args = std::vector<std::string>;

int ReportCommand(const Args& args);
int ThermoCommand(const Args& args);
int ConvertCommand(const Args& args);
int PlotCommand(const Args& args);
int ExportCommand(const Args& args);

/// Command-line options of one subcommand: flags, options with a value
/// ("-o X", "--output X", "--output=X") and positional arguments.
class COptions {
public:
    struct OptionDef {
        const char* pszShort; ///< "-o" or null
        const char* pszLong;  ///< "--output"
        bool bValue;          ///< takes a value
    };
    /// Parses args against the defs; false with m_strError set on an
    /// unknown option or a missing value.
    bool Parse(const Args& args, const std::vector<OptionDef>& defs);
    bool Has(const char* pszLong) const;
    /// Value of an option given with a value, or pszDefault.
    std::string Get(const char* pszLong, const char* pszDefault = "") const;

    std::vector<std::string> m_aPositional;
    std::string m_strError;

private:
    std::vector<std::pair<std::string, std::string>> m_aGiven; ///< long name, value
};

/// The core's messages (for instance "Рассчет остановлен!") go to stderr.
class CStderrMessages : public platform::IMessageSink {
public:
    int Show(const std::string& strText, platform::MsgIcon nIcon,
             platform::MsgButtons nButtons) override;
};

/// Writes the parts to fd one after the other; false with errno when a
/// write fails. *pWritten (when given) is set to the bytes written.
bool WriteParts(int fd, const std::vector<std::string_view>& aParts, size_t* pWritten = nullptr);

/// Writes "tavo-cli: <text>\n" to stderr.
void PrintError(const std::string& strUtf8);
/// Writes text to stdout as it is.
void PrintOut(const std::string& strText);

/// Checks that sys can be calculated (counts within the program's limits,
/// buffer mode usable); false with the reason.
bool CheckCalculable(const CSystem& sys, std::string& strReason);

/// The start of a subcommand that takes one document: parses args against
/// defs, prints pszHelp for -h/--help and refuses a usage error with a hint
/// at the help. Returns -1 when the command goes on, otherwise the exit code
/// to end it with.
int ParseCommandLine(const char* pszCommand, const char* pszHelp, const Args& args,
                     const std::vector<COptions::OptionDef>& defs, COptions& opt);

/// The "--encoding" of the output: bUtf8 for utf-8, cp1251 when not given.
/// False, the user told, on an unknown encoding.
bool GetOutputEncoding(const char* pszCommand, const COptions& opt, bool& bUtf8);

/// The "--threads" of the run: N workers (1..256), or the run's own choice
/// when not given. False, the user told, on anything else.
bool ApplyThreads(const char* pszCommand, const COptions& opt);

/// Loads strFile and checks that it can be calculated. False, the user told
/// with the file's name and the reason: the command ends with EXIT_BAD_INPUT.
bool OpenDocument(const std::string& strFile, CDoc& doc);

/// Calculates every point as the program does, log lines to stderr in UTF-8.
/// Ctrl+C stops the run through its stop event. Returns EXIT_ALL_CONVERGED,
/// EXIT_POINTS_FAILED or EXIT_INTERRUPTED. A pReport made for sys takes the
/// run's rows while the run works.
int Calculate(CDoc& doc, CReportWhileRunning* pReport = nullptr);

/// Writes bytes to strPath, or to stdout when strPath is empty; false with
/// the reason.
bool WriteOutput(const std::string& strPath, const std::string& strBytes, std::string& strReason);
/// The same for bytes in parts, written one after the other.
bool WriteOutput(const std::string& strPath, const std::vector<std::string>& aParts,
                 std::string& strReason);

/// Whether a command writes its output after Calculate returned nResult:
/// yes when every point converged or only some failed.
inline bool HasResults(int nResult) {
    return nResult == EXIT_ALL_CONVERGED || nResult == EXIT_POINTS_FAILED;
}

/// Whether strOutput names the file strInput itself (the same file, also
/// through a link or another spelling of its path); when so the user is told,
/// and the command ends with EXIT_BAD_INPUT before it writes anything. An
/// output that does not exist yet is never the input.
bool OutputIsInput(const std::string& strInput, const std::string& strOutput);

/// Writes the command's output (WriteOutput) and gives its exit code: nResult,
/// or EXIT_BAD_INPUT, the user told, when it cannot be written.
int FinishOutput(const std::string& strPath, const std::string& strBytes, int nResult);
int FinishOutput(const std::string& strPath, const std::vector<std::string>& aParts, int nResult);

/// Parses "--encoding": true for utf-8, false for cp1251; false in bOk on
/// anything else.
bool ParseEncoding(const std::string& strValue, bool& bOk);

} // namespace cli
