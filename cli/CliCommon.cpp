#include "cli/Commands.h"
#include "cli/DocumentIo.h"

#include "calc/LogQueue.h"
#include "calc/RunWorkers.h"
#include "model/Doc.h"
#include "model/DocFile.h"
#include "model/Report.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/Timer.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace cli {

namespace {

volatile std::sig_atomic_t g_bInterrupted = 0;

// How long the main thread sleeps between looks at the Ctrl+C flag (a signal
// does not end the wait on the log): a stop is asked for within this, and
// the thread wakes a hundred times a second at most when nothing happens.
constexpr int kCtrlCLookMs = 10;

// Only sets the flag: the main thread notices it and stops the run itself.
extern "C" void OnInterrupt(int) {
    g_bInterrupted = 1;
}

// A pipe holds 64 KiB unless asked for more: the log of a large run then
// goes through it sixteen pages at a time, each write waiting for the reader.
constexpr int kPipeBytes = 256 * 1024;

void WidenPipe(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode))
        return;
    const int nBytes = ::fcntl(fd, F_GETPIPE_SZ);
    if (nBytes >= 0 && nBytes < kPipeBytes)
        ::fcntl(fd, F_SETPIPE_SZ, kPipeBytes); // refused: the pipe stays as it is
}

// The log a run may queue before it waits for the output to take some: a run
// faster than a pipe or a terminal then keeps no more of its log in memory.
constexpr size_t kLogBacklogBytes = 8 << 20;

// The log of a run on stderr. The run hands its lines over in batches,
// already in UTF-8 with LF line ends (formatted where the points are solved),
// so the main thread only writes them: it sleeps in Wait until a batch comes,
// the run ends (the completion timer's tick asked for by the worker wakes it)
// or a Ctrl+C is to be noticed.
class CStderrLog : public IDocFrame, public platform::ITimerHost {
public:
    CStderrLog() : m_pPreviousTimers(platform::SetTimerHost(this)) {
        m_queue.SetBacklogLimit(kLogBacklogBytes);
    }
    ~CStderrLog() override {
        LiftBacklogLimit();
        Finish();
        platform::SetTimerHost(m_pPreviousTimers);
    }
    CStderrLog(const CStderrLog&) = delete;
    CStderrLog& operator=(const CStderrLog&) = delete;

    ILogSink* GetRunLog() override { return &m_queue; }
    IReportRowSink* GetRunRows() override { return m_pRows; }
    void SetRunRows(IReportRowSink* pRows) { m_pRows = pRows; }

    // The document's completion timer: never fires by itself; the worker's
    // request for its tick only ends the wait, and the caller finishes the run.
    int SetTimer(int, platform::TimerProc) override { return m_nNextTimer++; }
    void KillTimer(int) override {}
    void FireSoon(int) override { m_queue.Wake(); }

    /// Lets the run append without waiting for this thread, which is about
    /// to wait for the run.
    void LiftBacklogLimit() { m_queue.SetBacklogLimit(0); }

    /// Waits at most nMs for a batch or the end of the run.
    void Wait(int nMs) { m_queue.Wait(nMs); }
    /// Writes what was queued. The run clears its log only before its first
    /// line, so a clear is ignored: a terminal keeps what it shows.
    void Pump() {
        bool bCleared = false;
        if (!m_queue.TakeAll(m_aTaken, bCleared))
            return;
        m_aViews.clear();
        for (const std::string& str : m_aTaken)
            if (!str.empty()) {
                m_aViews.emplace_back(str);
                m_bLineOpen = str.back() != '\n';
            }
        // A log the terminal or the pipe cannot take is not the run's failure.
        std::fflush(stderr);
        WriteParts(STDERR_FILENO, m_aViews);
        m_aViews.clear();
        m_aTaken.clear(); // written: their memory goes at once
    }
    /// Writes everything queued, and ends a line left open (the stopped line
    /// has no line end).
    void Finish() {
        Pump();
        if (m_bLineOpen) {
            std::fputc('\n', stderr);
            std::fflush(stderr);
            m_bLineOpen = false;
        }
    }

private:
    CLogQueue m_queue{LOG_FORM_TERMINAL}; ///< UTF-8, appended by the run
    std::vector<std::string> m_aTaken;    ///< being written; main thread only
    std::vector<std::string_view> m_aViews;
    bool m_bLineOpen = false;
    IReportRowSink* m_pRows = nullptr;
    platform::ITimerHost* m_pPreviousTimers;
    int m_nNextTimer = 1;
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

int FinishOutput(const std::string& strPath, const std::vector<std::string>& aParts,
                 int nResult) {
    std::string strReason;
    if (!WriteOutput(strPath, aParts, strReason)) {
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
    WidenPipe(STDERR_FILENO);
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
    log.SetRunRows(pReport);
    doc.SetFrame(&log);
    if (!doc.StartCalculation()) {
        nResult = EXIT_BAD_INPUT;
    } else {
        bool bStopped = false;
        // The head of the report is written beside the workers, on a thread
        // of its own, so that this one keeps the log flowing out (a log that
        // waited would pile up in memory). The rows come from the workers;
        // with one worker this thread writes them from the results as the
        // points finish. Otherwise it only writes the log as it comes and
        // looks at Ctrl+C every few milliseconds.
        const bool bAdvance = pReport != nullptr && !pReport->RowsFollow();
        std::thread head;
        if (pReport != nullptr) {
            try {
                head = std::thread([pReport] {
                    try {
                        pReport->WriteHead();
                    } catch (const std::bad_alloc&) {
                        // Not written: Finish tries again.
                    }
                });
            } catch (const std::system_error&) {
                pReport->WriteHead(); // no thread: here, before the log
            }
        }
        struct CJoinHead {
            std::thread& t;
            ~CJoinHead() {
                if (t.joinable())
                    t.join();
            }
        } joinHead{head};
        for (;;) {
            log.Pump();
            if (bAdvance)
                pReport->Advance();
            if (doc.m_system.PollRunDone(0))
                break;
            if (g_bInterrupted != 0) {
                log.LiftBacklogLimit();
                doc.StopCalculation(); // waits for the worker, then tells the user
                bStopped = true;
                break;
            }
            log.Wait(kCtrlCLookMs);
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

// Many parts in one call: a large report comes in thousands of parts.
bool WriteParts(int fd, const std::vector<std::string_view>& aParts, size_t* pWritten) {
    std::vector<iovec> aVec;
    aVec.reserve(aParts.size());
    for (const std::string_view part : aParts)
        if (!part.empty())
            aVec.push_back({const_cast<char*>(part.data()), part.size()});
    size_t v = 0, nWritten = 0;
    bool bWritten = true;
    while (v < aVec.size()) {
        const ssize_t n =
            ::writev(fd, aVec.data() + v, static_cast<int>(std::min<size_t>(aVec.size() - v, IOV_MAX)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            bWritten = false;
            break;
        }
        // A short write goes on from the first byte not yet written.
        nWritten += static_cast<size_t>(n);
        size_t nLeft = static_cast<size_t>(n);
        while (v < aVec.size() && nLeft >= aVec[v].iov_len)
            nLeft -= aVec[v++].iov_len;
        if (v < aVec.size()) {
            aVec[v].iov_base = static_cast<char*>(aVec[v].iov_base) + nLeft;
            aVec[v].iov_len -= nLeft;
        }
    }
    if (pWritten != nullptr)
        *pWritten = nWritten;
    return bWritten;
}

namespace {

bool WriteViews(const std::string& strPath, const std::vector<std::string_view>& aParts,
                std::string& strReason) {
    if (strPath.empty()) {
        WidenPipe(STDOUT_FILENO);
        if (std::fflush(stdout) != 0 || !WriteParts(STDOUT_FILENO, aParts)) {
            strReason = res::TXT_CLI_STDOUT_WRITE_ERROR + ErrnoText(errno);
            return false;
        }
        return true;
    }
    // An existing file is written over and then cut to the new length, not
    // emptied first: its pages in memory are reused rather than freed and
    // taken anew, and emptying a file can make closing it wait for the disk.
    // A write that fails leaves what a truncating write would: the bytes
    // written, and nothing after them.
    const int fd = ::open(strPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        strReason = res::TXT_CLI_CANNOT_CREATE_FILE + strPath + "»: " + ErrnoText(errno);
        return false;
    }
    struct stat st {};
    const bool bRegular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    size_t nWritten = 0;
    bool bWritten = WriteParts(fd, aParts, &nWritten);
    int nErr = errno;
    if (bRegular && ::ftruncate(fd, static_cast<off_t>(nWritten)) != 0 && bWritten) {
        bWritten = false;
        nErr = errno;
    }
    const bool bClosed = ::close(fd) == 0;
    if (!bWritten || !bClosed) {
        strReason = res::TXT_CLI_FILE_WRITE_ERROR + strPath +
                    "»: " + ErrnoText(!bWritten ? nErr : errno);
        return false;
    }
    return true;
}

} // namespace

bool WriteOutput(const std::string& strPath, const std::string& strBytes, std::string& strReason) {
    return WriteViews(strPath, {std::string_view(strBytes)}, strReason);
}

bool WriteOutput(const std::string& strPath, const std::vector<std::string>& aParts,
                 std::string& strReason) {
    return WriteViews(strPath, std::vector<std::string_view>(aParts.begin(), aParts.end()),
                      strReason);
}

} // namespace cli
