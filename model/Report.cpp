#include "model/Report.h"

#include "model/FormatG.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/LargePages.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One argument of a string-table format: a text, an integer or a number.
struct FormatArg {
    FormatArg(const char* psz) : m_psz(psz) {}
    FormatArg(int n) : m_nKind(INT), m_n(n) {}
    FormatArg(double d) : m_nKind(REAL), m_d(d) {}
    enum { TEXT, INT, REAL } m_nKind = TEXT;
    const char* m_psz = "";
    int m_n = 0;
    double m_d = 0;
};

// Room for n bytes in an empty str, in large pages when it is large.
void ReserveLarge(std::string& str, size_t n) {
    str.reserve(n);
    if (str.capacity() >= platform::kLargePageBlockBytes)
        platform::AdviseLargePages(str.data(), str.capacity());
}

// A tab-number: the "%g" text followed by a TAB.
void AppendNumber(std::string& str, double d) {
    AppendGTab(str, d);
}

// Appends pszFormat with its %s, %d and %g (the only conversions the report's
// strings use) replaced by the arguments in order. Formats come from the
// string table only; every text from the document (title, names) is an
// argument, so a '%' in it is literal.
void AppendFormat(std::string& str, const char* pszFormat, std::initializer_list<FormatArg> args) {
    const FormatArg* pArg = args.begin();
    for (const char* p = pszFormat; *p != '\0'; ++p) {
        if (*p != '%' || p[1] == '\0') {
            str += *p;
            continue;
        }
        const char cConv = *++p;
        if (cConv == '%') {
            str += '%';
            continue;
        }
        if (pArg == args.end())
            continue;
        const FormatArg& arg = *pArg++;
        if (cConv == 's' && arg.m_nKind == FormatArg::TEXT) {
            str += arg.m_psz;
        } else if (cConv == 'd' && arg.m_nKind == FormatArg::INT) {
            char sz[16];
            str.append(sz, static_cast<size_t>(std::to_chars(sz, sz + sizeof sz, arg.m_n).ptr - sz));
        } else if (cConv == 'g' && arg.m_nKind == FormatArg::REAL) {
            AppendG(str, arg.m_d);
        }
    }
}

// A row of a composition matrix: lgK, the coefficients and the name.
void AppendCompositionRow(std::string& str, double dLnK, const double* pRow, int nc,
                          const char* pszName) {
    AppendNumber(str, dLnK / TAVO_LN10);
    for (int c = 0; c < nc; ++c)
        AppendNumber(str, pRow[c]);
    str += pszName;
    str += "\r\n";
}

const char* Str(unsigned nId) {
    return res::LoadStr(nId).c_str();
}

// The buffer component is not adjusted by the editing operations, so it may
// name no species at all; the report then names none.
const char* BufferName(const CSystem& sys) {
    const int b = sys.m_nBufferComponent;
    return b >= 0 && b < sys.m_nSpecies ? sys.GetName(b) : "";
}

} // namespace

namespace {

// The head's numbers a piece of a table holds: most of a millisecond of
// formatting, against some fifty microseconds of starting a thread. A table
// of some ten thousand points is one piece.
constexpr size_t kNumbersPerPiece = 65536;
constexpr unsigned kMaxHeadThreads = 8;

// The head as it is made: texts, and tables whose rows are formatted later
// in pieces, each piece a part of its own.
class CHeadParts {
public:
    using RowWriter = std::function<void(std::string&, int)>;

    /// Where the next text goes.
    std::string& Text() {
        if (m_aParts.empty() || m_bTableLast) {
            m_aParts.emplace_back();
            m_bTableLast = false;
        }
        return m_aParts.back();
    }
    /// Rows [0, nRows) of nNumbers numbers each, written by fnRow.
    void Table(int nRows, int nNumbers, RowWriter fnRow) {
        m_aWriters.push_back(std::move(fnRow));
        const size_t nPerRow = static_cast<size_t>(std::max(1, nNumbers));
        const int nRowsPerPiece = static_cast<int>(std::max<size_t>(1, kNumbersPerPiece / nPerRow));
        for (int p = 0; p < nRows; p += nRowsPerPiece) {
            const int pEnd = std::min(nRows, p + nRowsPerPiece);
            m_aPieces.push_back({m_aParts.size(), m_aWriters.size() - 1, p, pEnd,
                                 static_cast<size_t>(pEnd - p) * (nPerRow * 13 + 2)});
            m_aParts.emplace_back();
        }
        m_bTableLast = true;
    }
    /// Formats every piece, on several threads when there are many.
    std::vector<std::string> Finish() {
        const unsigned nCores = std::max(1u, std::thread::hardware_concurrency());
        const size_t nThreads = std::min<size_t>({m_aPieces.size(), nCores, kMaxHeadThreads});
        std::vector<std::thread> aThreads;
        for (size_t i = 1; i < nThreads; ++i) {
            try {
                aThreads.emplace_back([this] { TakePieces(); });
            } catch (const std::system_error&) {
                break; // fewer threads do the same pieces
            }
        }
        TakePieces();
        for (std::thread& t : aThreads)
            t.join();
        if (m_pFailure)
            std::rethrow_exception(m_pFailure);
        return std::move(m_aParts);
    }

private:
    struct SPiece {
        size_t nPart, nWriter;
        int pFirst, pEnd;
        size_t nReserve;
    };

    void TakePieces() {
        try {
            for (;;) {
                const size_t k = m_nNext.fetch_add(1, std::memory_order_relaxed);
                if (k >= m_aPieces.size() || m_bFailed.load(std::memory_order_relaxed))
                    return;
                const SPiece& piece = m_aPieces[k];
                std::string& str = m_aParts[piece.nPart];
                str.reserve(piece.nReserve);
                const RowWriter& fnRow = m_aWriters[piece.nWriter];
                for (int p = piece.pFirst; p < piece.pEnd; ++p)
                    fnRow(str, p);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(m_failureLock);
            if (!m_pFailure)
                m_pFailure = std::current_exception();
            m_bFailed.store(true);
        }
    }

    std::vector<std::string> m_aParts;
    bool m_bTableLast = false;
    std::vector<RowWriter> m_aWriters;
    std::vector<SPiece> m_aPieces;
    std::atomic<size_t> m_nNext{0};
    std::atomic<bool> m_bFailed{false};
    std::mutex m_failureLock;
    std::exception_ptr m_pFailure;
};

} // namespace

std::vector<std::string> FormatReportHeadParts(const CSystem& sys) {
    const int nc = sys.m_nComponents, ns = sys.m_nSpecies, np = sys.m_nPoints;
    const bool bTitration = (sys.m_nFlags & SF_TITRATION) != 0;
    const bool bBuffer = (sys.m_nFlags & SF_BUFFER) != 0;
    CHeadParts head;
    {
        std::string& str = head.Text();
        str.reserve(4096 + static_cast<size_t>(ns) * (NAME_LEN + 13 * (nc + 1)));
        str += "\r\n";
        AppendFormat(str, Str(res::IDS_SYSTEM_TITLE_LINE), {sys.m_szTitle});
        AppendFormat(str, Str(res::IDS_SYSTEM_COUNTS), {nc, ns, np});

        str += Str(res::IDS_REPORT_MATRIX);
        for (int j = 0; j < ns; ++j)
            AppendCompositionRow(str, sys.m_pLnK[j], sys.m_pMatrix + static_cast<size_t>(j) * nc,
                                 nc, sys.GetName(j));
        str += "\r\n";
        if (bTitration)
            str += Str(res::IDS_TITRATION_NOTE);
        if (bBuffer)
            AppendFormat(str, Str(res::IDS_BUFFER_NOTE), {BufferName(sys)});
    }

    if (bTitration) {
        std::string& str = head.Text();
        AppendFormat(str, Str(res::IDS_REPORT_TITRATION),
                     {sys.m_dInitialVolume, sys.m_dTitrantConc});
        for (int c = 0; c < nc; ++c)
            AppendFormat(str, Str(res::IDS_REPORT_TITRANT_ROW),
                         {sys.GetName(c), sys.m_pInitialConc[c], sys.m_pTitrantAmount[c]});
        str += Str(res::IDS_REPORT_VOLUMES);
        head.Table(np, 1, [&sys](std::string& s, int p) {
            AppendG(s, sys.m_pVolumes[p]);
            s += "\r\n";
        });
    }

    head.Text() += Str(res::IDS_REPORT_PLAN);
    head.Table(np, nc, [&sys, nc](std::string& s, int p) {
        AppendGTabs(s, sys.m_pPlan + static_cast<size_t>(p) * nc, static_cast<size_t>(nc));
        s += "\r\n";
    });

    if (bBuffer) {
        AppendFormat(head.Text(), Str(res::IDS_REPORT_PX), {BufferName(sys)});
        head.Table(np, 1, [&sys](std::string& s, int p) {
            AppendG(s, sys.m_pPX[p]);
            s += "\r\n";
        });
    }

    head.Text() += Str(res::IDS_REPORT_RESULTS);
    return head.Finish();
}

namespace {

size_t TotalSize(const std::vector<std::string>& aParts) {
    size_t n = 0;
    for (const std::string& str : aParts)
        n += str.size();
    return n;
}

// The parts joined, with room for nMore bytes after them.
std::string Join(std::vector<std::string>& aParts, size_t nMore = 0) {
    std::string str;
    ReserveLarge(str, TotalSize(aParts) + nMore);
    for (std::string& strPart : aParts) {
        str += strPart;
        std::string().swap(strPart); // joined: its memory goes at once
    }
    return str;
}

// Room for the rows of np points of ns numbers at a dozen bytes a number.
size_t RowsRoom(int ns, int np) {
    return static_cast<size_t>(std::max(np, 0)) * (static_cast<size_t>(std::max(ns, 0)) * 13 + 2);
}

} // namespace

std::string FormatReportHead(const CSystem& sys) {
    std::vector<std::string> aParts = FormatReportHeadParts(sys);
    return Join(aParts);
}

void AppendReportRows(std::string& str, const CSystem& sys, int ns, int pFirst, int pEnd) {
    for (int p = pFirst; p < pEnd; ++p) {
        AppendGTabs(str, sys.m_pConc + static_cast<size_t>(p) * ns, static_cast<size_t>(ns));
        str += "\r\n";
    }
}

namespace {

// Rows of a per-point result of the solids; results not (or no longer) sized
// for the system read as zeros, as dropped concentrations do.
void AppendSolidRows(std::string& str, const std::vector<double>& a, int nSolids, int np) {
    const size_t n = static_cast<size_t>(nSolids) * static_cast<size_t>(np);
    for (int p = 0; p < np; ++p) {
        for (int s = 0; s < nSolids; ++s) {
            const size_t k = static_cast<size_t>(p) * nSolids + s;
            AppendNumber(str, a.size() >= n ? a[k] : 0.0);
        }
        str += "\r\n";
    }
}

} // namespace

std::string FormatReportSolids(const CSystem& sys) {
    const CSolidPhases& solids = sys.m_Solids;
    std::string str;
    if (solids.IsEmpty())
        return str;
    const int nc = sys.m_nComponents, nSolids = solids.m_nSolids, np = sys.m_nPoints;
    str += Str(res::IDS_REPORT_SOLIDS_MATRIX);
    for (int s = 0; s < nSolids; ++s)
        AppendCompositionRow(str, solids.m_aLnK[s], solids.m_aMatrix.data() + static_cast<size_t>(s) * nc,
                             nc, solids.GetName(s));
    str += "\r\n";
    str += Str(res::IDS_REPORT_SOLIDS_AMOUNT);
    AppendSolidRows(str, solids.m_aAmount, nSolids, np);
    str += Str(res::IDS_REPORT_SOLIDS_SI);
    AppendSolidRows(str, solids.m_aSI, nSolids, np);
    return str;
}

std::string FormatReport(const CSystem& sys) {
    std::vector<std::string> aHead = FormatReportHeadParts(sys);
    std::string str = Join(aHead, RowsRoom(sys.m_nSpecies, sys.m_nPoints));
    AppendReportRows(str, sys, sys.m_nSpecies, 0, sys.m_nPoints);
    str += FormatReportSolids(sys);
    return str;
}

CReportWhileRunning::CReportWhileRunning(const CSystem& sys)
    : m_sys(sys), m_ns(sys.m_nSpecies), m_np(sys.m_nPoints) {
    // Any other run only reads what the head shows.
    if ((sys.m_nFlags & SF_BUFFER) != 0)
        WriteHead();
}

void CReportWhileRunning::WriteHead() {
    if (!m_bHead) {
        m_aHead = FormatReportHeadParts(m_sys);
        m_bHead = true;
    }
}

// The part that rows formatted here go to: the last one unless it came from
// the run as it was.
std::string& CReportWhileRunning::OpenRows() {
    if (!m_bLastOpen) {
        m_aRows.emplace_back();
        // Room for the rest of the rows at the longest a number can be
        // ("-1.23457e-308" and a TAB), so that they grow in place; what is
        // not written is never touched.
        const size_t nPerRow = static_cast<size_t>(m_ns) * 15 + 2;
        ReserveLarge(m_aRows.back(), nPerRow * static_cast<size_t>(m_np - m_nRows));
        m_bLastOpen = true;
    }
    return m_aRows.back();
}

bool CReportWhileRunning::Advance() {
    const std::lock_guard<std::mutex> lock(m_sys.m_finishedRowsLock);
    const int nDone = m_sys.m_nRunPointsDone.load(std::memory_order_acquire);
    if (nDone <= m_nRows)
        return false;
    AppendReportRows(OpenRows(), m_sys, m_ns, m_nRows, nDone);
    m_nRows = nDone;
    return true;
}

void CReportWhileRunning::AppendRows(std::string_view strRows, int nPoints) {
    if (!m_bLastOpen) {
        // Sized from the first rows, for the points still to come.
        m_aRows.emplace_back();
        if (nPoints > 0)
            ReserveLarge(m_aRows.back(), strRows.size() / static_cast<size_t>(nPoints) *
                                   static_cast<size_t>(m_np - m_nRows) * 9 / 8);
        m_bLastOpen = true;
    }
    m_aRows.back() += strRows;
    m_nRows += nPoints;
}

void CReportWhileRunning::TakeRows(std::string&& strRows, int nPoints) {
    m_aRows.push_back(std::move(strRows));
    m_bLastOpen = false;
    m_nRows += nPoints;
}

void CReportWhileRunning::Finish(std::vector<std::string>& aParts) {
    WriteHead();
    // The run has ended and was joined, so every row is final; rows not yet
    // written are formatted here.
    if (m_nRows < m_np)
        AppendReportRows(OpenRows(), m_sys, m_ns, m_nRows, m_np);
    m_nRows = m_np;
    aParts = std::move(m_aHead);
    aParts.reserve(aParts.size() + m_aRows.size() + 1);
    for (std::string& str : m_aRows)
        aParts.push_back(std::move(str));
    m_aRows.clear();
    m_bLastOpen = false;
    aParts.push_back(FormatReportSolids(m_sys));
}

std::string CReportWhileRunning::Finish() {
    std::vector<std::string> aParts;
    Finish(aParts);
    return Join(aParts);
}

bool WriteReportFile(const std::string& strPath, const CSystem& sys) {
    const std::string strReport = FormatReport(sys);
    std::FILE* pFile = std::fopen(strPath.c_str(), "wb");
    if (pFile == nullptr) {
        std::string strName;
        platform::Utf8ToCp1251(strPath, strName);
        std::string strMessage;
        AppendFormat(strMessage, Str(res::IDS_FILE_ACCESS), {strName.c_str()});
        platform::ShowMessage(strMessage, platform::MSG_ICON_STOP);
        return false;
    }
    const bool bWritten =
        std::fwrite(strReport.data(), 1, strReport.size(), pFile) == strReport.size();
    const bool bClosed = std::fclose(pFile) == 0; // a full disk may show only here
    if (!bWritten || !bClosed) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_WRITE_ERROR),
                              platform::MSG_ICON_NONE);
        return false;
    }
    return true;
}

std::string GetDefaultReportName(const std::string& strDocPath) {
    // Only a dot in the file name counts: a dot in a folder name would
    // otherwise cut the path inside that folder.
    const size_t nDot = strDocPath.rfind('.');
    const size_t nSlash = strDocPath.rfind('/');
    if (nDot == std::string::npos || (nSlash != std::string::npos && nDot < nSlash))
        return std::string();
    const std::string strStem = strDocPath.substr(0, nDot);
    return strStem.empty() ? std::string() : strStem + ".txt";
}
