#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "calc/LogQueue.h"
#include "calc/RunWorkers.h"
#include "model/Doc.h"
#include "model/DocFile.h"
#include "model/Report.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace cli {

namespace {

volatile std::sig_atomic_t g_bInterrupted = 0;

// Only sets the flag: the main thread notices it and stops the run itself.
extern "C" void OnInterrupt(int) {
    g_bInterrupted = 1;
}

// The log of a run on stderr. The worker's appends are only queued (cp1251,
// under a lock), so that the run does not wait for conversion or output: the
// main thread takes them in Pump while it waits for the run, converts each
// line to UTF-8 (line ends reduced to LF, as a terminal wants) and writes at
// most every 200 ms or 64 KiB, so a 10 000-point run does not pay a system
// call per line, while a long run still shows its progress.
class CStderrLog : public IDocFrame {
public:
    CStderrLog() : m_last(std::chrono::steady_clock::now()) {}
    ~CStderrLog() override { Finish(); }
    ILogSink* GetRunLog() override { return &m_queue; }
    /// Converts what was queued into the buffer, writing it out whenever it
    /// fills and at least every 200 ms. The run
    /// clears its log only before its first line, so a clear is ignored: a
    /// terminal keeps what it shows.
    void Pump() {
        bool bCleared = false;
        if (!m_queue.Take(m_strTaken, bCleared) || m_strTaken.empty())
            return;
        const Utf8Table& table = Table();
        const char* pIn = m_strTaken.data();
        const char* const pInEnd = pIn + m_strTaken.size();
        while (pIn != pInEnd) {
            // As much as surely fits, through locals: a store through a char
            // pointer would otherwise make the compiler reload the count.
            const size_t nRoom = (kFlushBytes - m_nBuffered) / 3;
            const char* const pStop = pIn + std::min<size_t>(nRoom, pInEnd - pIn);
            char* pOut = m_aBuffer + m_nBuffered;
            for (; pIn != pStop; ++pIn) {
                const Utf8Char& u = table[static_cast<unsigned char>(*pIn)];
                std::memcpy(pOut, u.sz, 3); // a cp1251 byte is at most 3 in UTF-8
                pOut += u.nLength;
            }
            m_nBuffered = static_cast<size_t>(pOut - m_aBuffer);
            if (pIn != pInEnd)
                Flush();
        }
        m_strTaken.clear();
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last > std::chrono::milliseconds(200)) {
            Flush();
            m_last = now;
        }
    }
    void Flush() {
        if (m_nBuffered == 0)
            return;
        std::fwrite(m_aBuffer, 1, m_nBuffered, stderr);
        std::fflush(stderr);
        m_bLineOpen = m_aBuffer[m_nBuffered - 1] != '\n';
        m_nBuffered = 0;
    }
    /// Writes everything queued, and ends a line left open (the stopped line
    /// has no line end).
    void Finish() {
        Pump();
        Flush();
        if (m_bLineOpen) {
            std::fputc('\n', stderr);
            std::fflush(stderr);
            m_bLineOpen = false;
        }
    }

private:
    struct Utf8Char {
        char sz[3];
        unsigned char nLength; ///< 0 for CR, which is left out
    };
    using Utf8Table = std::array<Utf8Char, 256>;
    // UTF-8 of every cp1251 byte, from the program's one conversion.
    static const Utf8Table& Table() {
        static const Utf8Table table = [] {
            Utf8Table t{};
            for (int b = 0; b < 256; ++b) {
                const std::string str =
                    platform::Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
                Utf8Char& u = t[static_cast<size_t>(b)];
                u.nLength =
                    b == '\r' ? 0 : static_cast<unsigned char>(std::min<size_t>(str.size(), 3));
                std::memcpy(u.sz, str.data(), u.nLength);
            }
            return t;
        }();
        return table;
    }

    static constexpr size_t kFlushBytes = 65536;
    CLogQueue m_queue;      ///< cp1251, appended by the worker
    std::string m_strTaken; ///< cp1251, being converted; main thread only
    char m_aBuffer[kFlushBytes]; ///< UTF-8, m_nBuffered bytes of it
    size_t m_nBuffered = 0;
    bool m_bLineOpen = false;
    std::chrono::steady_clock::time_point m_last;
};

// While a run is stopped, the core's messages come after the log lines that
// were written before them.
class CLogFirstMessages : public platform::IMessageSink {
public:
    explicit CLogFirstMessages(CStderrLog& log)
        : m_log(log), m_pNext(platform::SetMessageSink(this)) {}
    ~CLogFirstMessages() override { platform::SetMessageSink(m_pNext); }
    CLogFirstMessages(const CLogFirstMessages&) = delete;
    CLogFirstMessages& operator=(const CLogFirstMessages&) = delete;
    int Show(const std::string& strText, platform::MsgIcon nIcon,
             platform::MsgButtons nButtons) override {
        m_log.Finish();
        return m_pNext != nullptr ? m_pNext->Show(strText, nIcon, nButtons) : platform::MSG_IDOK;
    }

private:
    CStderrLog& m_log;
    platform::IMessageSink* m_pNext;
};

std::string ErrnoText(int nErrno) {
    return platform::Cp1251ToUtf8(GetFileErrorText(nErrno));
}

} // namespace

bool COptions::Parse(const Args& args, const std::vector<OptionDef>& defs) {
    bool bOnlyPositional = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (bOnlyPositional || a.size() < 2 || a[0] != '-') {
            m_aPositional.push_back(a);
            continue;
        }
        if (a == "--") {
            bOnlyPositional = true;
            continue;
        }
        std::string strName = a, strValue;
        bool bInlineValue = false;
        if (a.compare(0, 2, "--") == 0) {
            const size_t nEq = a.find('=');
            if (nEq != std::string::npos) {
                strName = a.substr(0, nEq);
                strValue = a.substr(nEq + 1);
                bInlineValue = true;
            }
        }
        const OptionDef* pDef = nullptr;
        for (const OptionDef& s : defs)
            if ((s.pszShort != nullptr && strName == s.pszShort) || strName == s.pszLong)
                pDef = &s;
        if (pDef == nullptr) {
            m_strError = res::TXT_CLI_UNKNOWN_OPTION + a + "»";
            return false;
        }
        if (pDef->bValue && !bInlineValue) {
            if (i + 1 >= args.size()) {
                m_strError =
                    res::TXT_CLI_OPTION_NEEDS_VALUE + a + res::TXT_CLI_OPTION_NEEDS_VALUE_END;
                return false;
            }
            strValue = args[++i];
        } else if (!pDef->bValue && bInlineValue) {
            m_strError = res::TXT_CLI_OPTION_TAKES_NO_VALUE + strName +
                         res::TXT_CLI_OPTION_TAKES_NO_VALUE_END;
            return false;
        }
        m_aGiven.emplace_back(pDef->pszLong, strValue);
    }
    return true;
}

bool COptions::Has(const char* pszLong) const {
    for (const auto& given : m_aGiven)
        if (given.first == pszLong)
            return true;
    return false;
}

std::string COptions::Get(const char* pszLong, const char* pszDefault) const {
    std::string strValue = pszDefault;
    for (const auto& given : m_aGiven)
        if (given.first == pszLong)
            strValue = given.second; // the last one given wins
    return strValue;
}

int CStderrMessages::Show(const std::string& strText, platform::MsgIcon,
                          platform::MsgButtons nButtons) {
    PrintError(platform::Cp1251ToUtf8(strText));
    return nButtons == platform::MSG_YESNO ? platform::MSG_IDYES : platform::MSG_IDOK;
}

void PrintError(const std::string& strUtf8) {
    const std::string str = "tavo-cli: " + strUtf8 + "\n";
    std::fwrite(str.data(), 1, str.size(), stderr);
    std::fflush(stderr);
}

void PrintOut(const std::string& strText) {
    std::fwrite(strText.data(), 1, strText.size(), stdout);
    std::fflush(stdout);
}

int ParseCommandLine(const char* pszCommand, const char* pszHelp, const Args& args,
                     const std::vector<COptions::OptionDef>& defs, COptions& opt) {
    const std::string strHint = std::string(res::TXT_CLI_HELP_HINT) + pszCommand + " --help)";
    if (!opt.Parse(args, defs)) {
        PrintError(pszCommand + (": " + opt.m_strError) + strHint);
        return EXIT_BAD_INPUT;
    }
    if (opt.Has("--help")) {
        PrintOut(pszHelp);
        return EXIT_ALL_CONVERGED;
    }
    if (opt.m_aPositional.size() != 1) {
        PrintError(pszCommand + (res::TXT_CLI_NEED_ONE_DOCUMENT + strHint));
        return EXIT_BAD_INPUT;
    }
    return -1;
}

bool GetOutputEncoding(const char* pszCommand, const COptions& opt, bool& bUtf8) {
    bool bOk = true;
    bUtf8 = ParseEncoding(opt.Get("--encoding", "cp1251"), bOk);
    if (!bOk)
        PrintError(pszCommand + (res::TXT_CLI_UNKNOWN_ENCODING + opt.Get("--encoding") +
                                 res::TXT_CLI_UNKNOWN_ENCODING_END));
    return bOk;
}

bool ApplyThreads(const char* pszCommand, const COptions& opt) {
    if (!opt.Has("--threads")) {
        SetRunWorkers(0);
        return true;
    }
    const std::string strValue = opt.Get("--threads");
    int n = 0;
    const char* pEnd = strValue.data() + strValue.size();
    const auto r = std::from_chars(strValue.data(), pEnd, n);
    if (strValue.empty() || r.ec != std::errc() || r.ptr != pEnd || n < 1 || n > kRunWorkersMax) {
        PrintError(pszCommand +
                   (res::TXT_CLI_BAD_THREADS + strValue + res::TXT_CLI_BAD_THREADS_END));
        return false;
    }
    SetRunWorkers(n);
    return true;
}

bool OpenDocument(const std::string& strFile, CDoc& doc) {
    std::string strReason;
    if (LoadDocument(strFile, doc, strReason) && CheckCalculable(doc.m_system, strReason))
        return true;
    PrintError(strFile + ": " + strReason);
    return false;
}

bool OutputIsInput(const std::string& strInput, const std::string& strOutput) {
    struct stat stIn, stOut;
    if (strInput.empty() || strOutput.empty() || ::stat(strInput.c_str(), &stIn) != 0 ||
        ::stat(strOutput.c_str(), &stOut) != 0)
        return false;
    if (stIn.st_dev != stOut.st_dev || stIn.st_ino != stOut.st_ino)
        return false;
    PrintError(res::TXT_CLI_OUTPUT_IS_INPUT + strOutput + res::TXT_CLI_OUTPUT_IS_INPUT_END);
    return true;
}

int FinishOutput(const std::string& strPath, const std::string& strBytes, int nResult) {
    std::string strReason;
    if (!WriteOutput(strPath, strBytes, strReason)) {
        PrintError(strReason);
        return EXIT_BAD_INPUT;
    }
    return nResult;
}

bool ParseEncoding(const std::string& strValue, bool& bOk) {
    bOk = true;
    if (strValue == "cp1251" || strValue == "CP1251" || strValue == "windows-1251")
        return false;
    if (strValue == "utf-8" || strValue == "UTF-8" || strValue == "utf8")
        return true;
    bOk = false;
    return false;
}

bool CheckCalculable(const CSystem& sys, std::string& strReason) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    if (nc < 1 || ns < nc || ns > MAX_SPECIES || np < 1) {
        char sz[512];
        std::snprintf(sz, sizeof sz, res::TXT_CLI_BAD_SYSTEM_SIZE, nc, ns, np, MAX_SPECIES);
        strReason = sz;
        return false;
    }
    if (const unsigned nRefusal = sys.GetRunRefusal()) {
        strReason = res::LoadStrUtf8(nRefusal);
        return false;
    }
    return true;
}

int Calculate(CDoc& doc, CReportWhileRunning* pReport) {
    CStderrLog log;
    const CLogFirstMessages messages(log);
    g_bInterrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);

    int nResult = EXIT_ALL_CONVERGED;
    doc.SetFrame(&log);
    if (!doc.StartCalculation()) {
        nResult = EXIT_BAD_INPUT;
    } else {
        bool bStopped = false;
        // With a report, rows are written as points finish: the wait is short
        // when none were ready and none at all when some were, so that little
        // is left to write when the last point ends.
        for (;;) {
            log.Pump();
            const bool bWrote = pReport != nullptr && pReport->Advance();
            if (doc.m_system.PollRunDone(bWrote ? 0 : pReport != nullptr ? 1 : 50))
                break;
            if (g_bInterrupted != 0) {
                doc.StopCalculation(); // waits for the worker, then tells the user
                bStopped = true;
                break;
            }
        }
        // What the program's completion timer does, at once.
        doc.OnRunTimer(doc.m_nRunTimer);
        log.Finish();
        const CRunResult& result = doc.GetRunResult();
        if (bStopped) {
            nResult = EXIT_INTERRUPTED;
        } else if (!result.m_bCompleted) {
            // The worker gives up only when it runs out of memory.
            PrintError(res::TXT_CLI_NO_MEMORY);
            nResult = EXIT_BAD_INPUT;
        } else if (result.m_nFailed > 0 || result.m_nUnsettled > 0) {
            nResult = EXIT_POINTS_FAILED;
        }
    }
    doc.SetFrame(nullptr); // the log lives only as long as this call
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return nResult;
}

bool WriteOutput(const std::string& strPath, const std::string& strBytes, std::string& strReason) {
    if (strPath.empty()) {
        const size_t n = std::fwrite(strBytes.data(), 1, strBytes.size(), stdout);
        if (n != strBytes.size() || std::fflush(stdout) != 0) {
            strReason = res::TXT_CLI_STDOUT_WRITE_ERROR + ErrnoText(errno);
            return false;
        }
        return true;
    }
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        strReason = res::TXT_CLI_CANNOT_CREATE_FILE + strPath + "»: " + ErrnoText(errno);
        return false;
    }
    const size_t n = std::fwrite(strBytes.data(), 1, strBytes.size(), pFile);
    const int nErr = errno;
    const bool bClosed = std::fclose(pFile) == 0;
    if (n != strBytes.size() || !bClosed) {
        strReason = res::TXT_CLI_FILE_WRITE_ERROR + strPath +
                    "»: " + ErrnoText(n != strBytes.size() ? nErr : errno);
        return false;
    }
    return true;
}

} // namespace cli
