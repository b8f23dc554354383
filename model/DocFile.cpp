#include "model/DocFile.h"

#include "graphs/Graphics.h"
#include "model/Archive.h"
#include "model/System.h"
#include "platform/AtomicWrite.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>
#include <utility>

namespace {

constexpr size_t kHeaderSize = 240;     // system block up to the matrix
constexpr size_t kGraphFixedSize = 722; // graph block up to the coefficients
constexpr size_t kAxisSize = 13;
constexpr size_t kEarlierAxisSize = 16;
constexpr size_t kSelectionWords = 30;
constexpr size_t kCountsOffset = 208;

// ---- Axis records and selection sets ----

void WriteAxis(CArchiveWriter& ar, const GraphAxis& axis) {
    ar.WriteBool8(axis.m_bLog);
    ar.WriteU32(axis.m_nXKind);
    ar.WriteI32(axis.m_nI);
    ar.WriteI32(axis.m_nK);
}

void ReadAxis(CArchiveReader& ar, GraphAxis& axis, EDocLayout nLayout) {
    if (nLayout == DOC_LAYOUT_EARLIER) {
        axis.m_nXKind = ar.ReadU32();
        axis.m_nI = ar.ReadI32();
        axis.m_nK = ar.ReadI32();
        axis.m_bLog = ar.ReadU32() != 0;
        return;
    }
    axis.m_bLog = ar.ReadBool8();
    axis.m_nXKind = ar.ReadU32();
    axis.m_nI = ar.ReadI32();
    axis.m_nK = ar.ReadI32();
}

void WriteSelection(CArchiveWriter& ar, const SpeciesSet& set) {
    for (size_t i = 0; i < kSelectionWords; ++i)
        ar.WriteU32(set.m_aWords[i]);
}

void ReadSelection(CArchiveReader& ar, SpeciesSet& set) {
    for (size_t i = 0; i < kSelectionWords; ++i)
        set.m_aWords[i] = ar.ReadU32();
}

// A text record from a file may lack its NUL; the last byte then becomes one,
// so every reader of the record stays inside it. A record that has a NUL is
// kept byte for byte, the bytes after the NUL included.
void TerminateRecord(char* p, size_t nLen) {
    if (std::memchr(p, '\0', nLen - 1) == nullptr)
        p[nLen - 1] = '\0';
}

bool CountsInRange(int nc, int ns, int np) {
    return nc >= 1 && nc <= ns && ns <= MAX_SPECIES && np >= 1;
}

EDocError CheckCounts(int nc, int ns, int np) {
    if (!CountsInRange(nc, ns, np))
        return DOC_ERR_COUNTS;
    if (static_cast<uint64_t>(np) * static_cast<uint64_t>(ns) > DOC_MAX_TABLE_CELLS)
        return DOC_ERR_TOO_LARGE;
    return DOC_OK;
}

std::string Cp1251(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

} // namespace

uint64_t GetSystemBlockSize(int nc, int ns, int np, EDocLayout nLayout) {
    const uint64_t c = static_cast<uint64_t>(nc), s = static_cast<uint64_t>(ns),
                   p = static_cast<uint64_t>(np);
    const uint64_t nPlanColumns = nLayout == DOC_LAYOUT_EARLIER ? s : c;
    return 260 + 8 * s * c + 116 * s + 8 * p * nPlanColumns + 16 * p + 16 * c;
}

uint64_t GetGraphicsBlockSize(int ns, EDocLayout nLayout) {
    const uint64_t nAxes = 6 * (nLayout == DOC_LAYOUT_EARLIER ? kEarlierAxisSize : kAxisSize);
    return kGraphFixedSize - 6 * kAxisSize + nAxes + 8 * static_cast<uint64_t>(ns);
}

uint64_t GetSolidsBlockSize(int nc, int nSolids) {
    if (nSolids <= 0)
        return 0;
    const uint64_t c = static_cast<uint64_t>(nc), n = static_cast<uint64_t>(nSolids);
    return 8 + n * (NAME_LEN + 8 * c + 8);
}

// ---- Solids block ----

void WriteSolidsBlock(CArchiveWriter& ar, const CSystem& sys) {
    const CSolidPhases& sol = sys.m_Solids;
    if (sol.IsEmpty())
        return;
    const size_t n = static_cast<size_t>(sol.m_nSolids);
    ar.WriteU32(DOC_SOLIDS_MAGIC);
    ar.WriteI32(sol.m_nSolids);
    ar.WriteBytes(sol.m_aNames.data(), n * NAME_LEN);
    ar.WriteF64Array(sol.m_aMatrix.data(), n * static_cast<size_t>(sys.m_nComponents));
    ar.WriteF64Array(sol.m_aLnK.data(), n);
}

EDocError ReadSolidsBlock(CArchiveReader& ar, CSystem& sys) {
    if (ar.Remaining() < 8)
        return DOC_ERR_SOLIDS;
    if (ar.ReadU32() != DOC_SOLIDS_MAGIC)
        return DOC_ERR_SOLIDS;
    const int n = ar.ReadI32();
    const int nc = sys.m_nComponents;
    if (n < 1 || n > DOC_MAX_SOLIDS || ar.Remaining() < GetSolidsBlockSize(nc, n) - 8)
        return DOC_ERR_SOLIDS;
    CSolidPhases sol;
    sol.m_nSolids = n;
    sol.m_aNames.resize(static_cast<size_t>(n) * NAME_LEN);
    sol.m_aMatrix.resize(static_cast<size_t>(n) * static_cast<size_t>(nc));
    sol.m_aLnK.resize(static_cast<size_t>(n));
    ar.ReadBytes(sol.m_aNames.data(), sol.m_aNames.size());
    ar.ReadF64Array(sol.m_aMatrix.data(), sol.m_aMatrix.size());
    ar.ReadF64Array(sol.m_aLnK.data(), sol.m_aLnK.size());
    for (int s = 0; s < n; ++s)
        sol.m_aNames[static_cast<size_t>(s + 1) * NAME_LEN - 1] = 0; // every name ends
    sys.m_Solids = std::move(sol);
    return DOC_OK;
}

// ---- Solids the graphs draw ----

void WriteSolidGraphsBlock(CArchiveWriter& ar, const CSystem& sys, const CGraphics& g) {
    const int n = sys.m_Solids.m_nSolids;
    if (n <= 0 || (!g.m_Log.m_SelectedSolids.AnyOf(n) && !g.m_Frac.m_SelectedSolids.AnyOf(n)))
        return;
    ar.WriteU32(DOC_SOLID_GRAPHS_MAGIC);
    for (const SolidSet* pSet : {&g.m_Log.m_SelectedSolids, &g.m_Frac.m_SelectedSolids})
        for (int s = 0; s < n; ++s)
            ar.WriteBool8(pSet->Has(s));
}

EDocError ReadSolidGraphsBlock(CArchiveReader& ar, CGraphics& g, int nSolids) {
    g.m_Log.m_SelectedSolids.Clear();
    g.m_Frac.m_SelectedSolids.Clear();
    uint32_t nWord = 0;
    if (nSolids <= 0 || !ar.PeekU32At(ar.Position(), nWord) || nWord != DOC_SOLID_GRAPHS_MAGIC)
        return DOC_OK;
    const size_t n = static_cast<size_t>(nSolids);
    if (ar.Remaining() < 4 + 2 * n)
        return DOC_ERR_SOLIDS;
    ar.ReadU32();
    for (SolidSet* pSet : {&g.m_Log.m_SelectedSolids, &g.m_Frac.m_SelectedSolids})
        for (size_t s = 0; s < n; ++s) {
            uint8_t b = 0;
            ar.ReadBytes(&b, 1);
            if (b > 1)
                return DOC_ERR_SOLIDS;
            pSet->Set(static_cast<int>(s), b != 0);
        }
    return DOC_OK;
}

// ---- System block ----

void WriteSystemBlock(CArchiveWriter& ar, const CSystem& sys) {
    const size_t nc = static_cast<size_t>(sys.m_nComponents);
    const size_t ns = static_cast<size_t>(sys.m_nSpecies);
    const size_t np = static_cast<size_t>(sys.m_nPoints);
    ar.WriteU32(DOC_MAGIC);
    ar.WriteU32(sys.m_nFlags);
    ar.WriteBytes(sys.m_szTitle, TITLE_LEN);
    ar.WriteI32(sys.m_nComponents);
    ar.WriteI32(sys.m_nSpecies);
    ar.WriteI32(sys.m_nPoints);
    ar.WriteI32(sys.m_nBufferComponent);
    ar.WriteF64(sys.m_dInitialVolume);
    ar.WriteF64(sys.m_dTitrantConc);
    ar.WriteF64Array(sys.m_pMatrix, ns * nc);
    ar.WriteF64Array(sys.m_pLnK, ns);
    ar.WriteF64Array(sys.m_pCharges, ns);
    ar.WriteBytes(sys.m_pNames, ns * NAME_LEN);
    ar.WriteF64Array(sys.m_pPlan, np * nc);
    ar.WriteF64Array(sys.m_pVolumes, np);
    ar.WriteF64Array(sys.m_pTitrantAmount, nc);
    ar.WriteF64Array(sys.m_pInitialConc, nc);
    ar.WriteF64Array(sys.m_pPX, np);
    ar.WriteF64(sys.m_dExtraIonicStrength);
    ar.WriteF64(sys.m_dIonicStrengthEps);
    ar.WriteI32(sys.m_nMaxIonicCycles);
}

EDocError ReadSystemBlock(CArchiveReader& ar, CSystem& sys, EDocLayout nLayout, bool bAsStored) {
    const uint32_t nMagic = ar.ReadU32();
    if (ar.Failed())
        return DOC_ERR_TRUNCATED;
    if (nMagic != DOC_MAGIC)
        return DOC_ERR_MAGIC;
    sys.m_nFlags = ar.ReadU32();
    ar.ReadBytes(sys.m_szTitle, TITLE_LEN);
    TerminateRecord(sys.m_szTitle, TITLE_LEN);
    const int nc = ar.ReadI32();
    const int ns = ar.ReadI32();
    const int np = ar.ReadI32();
    sys.m_nBufferComponent = ar.ReadI32();
    sys.m_dInitialVolume = ar.ReadF64();
    sys.m_dTitrantConc = ar.ReadF64();
    if (ar.Failed())
        return DOC_ERR_TRUNCATED;

    // Nothing is allocated before the counts are known to be sane and the
    // input to hold every array they announce.
    if (EDocError nError = CheckCounts(nc, ns, np); nError != DOC_OK)
        return nError;
    if (ar.Remaining() < GetSystemBlockSize(nc, ns, np, nLayout) - kHeaderSize)
        return DOC_ERR_TRUNCATED;

    sys.ResizeClearingResults(nc, ns, np);
    const size_t c = static_cast<size_t>(nc), s = static_cast<size_t>(ns),
                 p = static_cast<size_t>(np);
    ar.ReadF64Array(sys.m_pMatrix, s * c);
    ar.ReadF64Array(sys.m_pLnK, s);
    ar.ReadF64Array(sys.m_pCharges, s);
    ar.ReadBytes(sys.m_pNames, s * NAME_LEN);
    for (size_t j = 0; j < s; ++j)
        TerminateRecord(sys.m_pNames + j * NAME_LEN, NAME_LEN);
    // A titration's stored plan is replaced by the one its volumes give, so
    // it is passed over rather than read only to be overwritten.
    const bool bPlanFromVolumes = (sys.m_nFlags & SF_TITRATION) && !bAsStored;
    if (bPlanFromVolumes)
        ar.Skip(8 * p * c);
    else
        ar.ReadF64Array(sys.m_pPlan, p * c);
    if (nLayout == DOC_LAYOUT_EARLIER)
        ar.Skip(8 * p * (s - c));
    ar.ReadF64Array(sys.m_pVolumes, p);
    ar.ReadF64Array(sys.m_pTitrantAmount, c);
    ar.ReadF64Array(sys.m_pInitialConc, c);
    ar.ReadF64Array(sys.m_pPX, p);
    sys.m_dExtraIonicStrength = ar.ReadF64();
    sys.m_dIonicStrengthEps = ar.ReadF64();
    sys.m_nMaxIonicCycles = ar.ReadI32();
    if (ar.Failed())
        return DOC_ERR_TRUNCATED;

    sys.m_bResultsValid = false;
    if (bPlanFromVolumes)
        sys.RecalcTitrationTotals(); // the stored plan yields to the volumes
    return DOC_OK;
}

// ---- Graph-settings block ----

void WriteGraphicsBlock(CArchiveWriter& ar, const CGraphics& g, int ns) {
    ar.WriteU32(DOC_MAGIC);
    ar.WriteU32(g.m_nKind);
    for (COLORREF n : g.m_aColors)
        ar.WriteU32(n);

    ar.WriteU32(g.m_Log.m_nGraphFlags);
    WriteSelection(ar, g.m_Log.m_Selected);
    WriteAxis(ar, g.m_Log.m_AxisX);
    WriteAxis(ar, g.m_Log.m_AxisY);

    ar.WriteU32(g.m_Frac.m_nGraphFlags);
    ar.WriteI32(g.m_Frac.m_nTotalComponent);
    ar.WriteI32(g.m_Frac.m_nCoefComponent);
    WriteSelection(ar, g.m_Frac.m_Selected);
    WriteAxis(ar, g.m_Frac.m_AxisX);
    WriteAxis(ar, g.m_Frac.m_AxisY);

    ar.WriteU32(g.m_Sum.m_nGraphFlags);
    WriteSelection(ar, g.m_Sum.m_Selected);
    WriteAxis(ar, g.m_Sum.m_AxisX);
    WriteAxis(ar, g.m_Sum.m_AxisY);
    for (int j = 0; j < ns; ++j)
        ar.WriteF64(j < GRAPH_SPECIES ? g.m_Sum.m_aCoef[j] : 0.0);
}

EDocError ReadGraphicsBlock(CArchiveReader& ar, CGraphics& g, int ns, EDocLayout nLayout) {
    const uint32_t nMagic = ar.ReadU32();
    if (ar.Failed())
        return DOC_ERR_TRUNCATED;
    if (nMagic != DOC_MAGIC)
        return DOC_ERR_GRAPH_PLACE;
    g.m_nKind = ar.ReadU32();
    for (COLORREF& n : g.m_aColors)
        n = ar.ReadU32();

    g.m_Log.m_nGraphFlags = ar.ReadU32();
    ReadSelection(ar, g.m_Log.m_Selected);
    ReadAxis(ar, g.m_Log.m_AxisX, nLayout);
    ReadAxis(ar, g.m_Log.m_AxisY, nLayout);

    g.m_Frac.m_nGraphFlags = ar.ReadU32();
    g.m_Frac.m_nTotalComponent = ar.ReadI32();
    g.m_Frac.m_nCoefComponent = ar.ReadI32();
    ReadSelection(ar, g.m_Frac.m_Selected);
    ReadAxis(ar, g.m_Frac.m_AxisX, nLayout);
    ReadAxis(ar, g.m_Frac.m_AxisY, nLayout);

    g.m_Sum.m_nGraphFlags = ar.ReadU32();
    ReadSelection(ar, g.m_Sum.m_Selected);
    ReadAxis(ar, g.m_Sum.m_AxisX, nLayout);
    ReadAxis(ar, g.m_Sum.m_AxisY, nLayout);
    if (ar.Failed())
        return DOC_ERR_TRUNCATED;

    // The coefficient array is the one field a file may end inside: the
    // coefficients present are taken whole, the others keep their values.
    const size_t nPresent = std::min(static_cast<size_t>(ns < 0 ? 0 : ns), ar.Remaining() / 8);
    for (size_t j = 0; j < nPresent; ++j) {
        const double d = ar.ReadF64();
        if (j < static_cast<size_t>(GRAPH_SPECIES))
            g.m_Sum.m_aCoef[j] = d;
    }
    if (nPresent < static_cast<size_t>(ns))
        ar.Skip(ar.Remaining()); // the piece of a coefficient the file ends in
    return ar.Failed() ? DOC_ERR_TRUNCATED : DOC_OK;
}

// ---- Whole documents ----

void StoreDocument(const CSystem& sys, const CGraphics& graphics, std::vector<uint8_t>& buffer) {
    buffer.clear();
    buffer.reserve(GetSystemBlockSize(sys.m_nComponents, sys.m_nSpecies, sys.m_nPoints) +
                   GetGraphicsBlockSize(sys.m_nSpecies));
    CArchiveWriter ar(buffer);
    WriteSystemBlock(ar, sys);
    WriteGraphicsBlock(ar, graphics, sys.m_nSpecies);
    WriteSolidsBlock(ar, sys);
    WriteSolidGraphsBlock(ar, sys, graphics);
}

namespace {

// Reads a whole document of n bytes from ar, at its start; see LoadDocument.
EDocError LoadFromReader(CArchiveReader& ar, size_t n, CSystem& sys, CGraphics& graphics,
                         bool bAsStored) {
    // Find the layout from the counts and the length before reading anything.
    uint32_t nWord = 0;
    if (!ar.PeekU32At(0, nWord))
        return DOC_ERR_TRUNCATED;
    if (nWord != DOC_MAGIC)
        return DOC_ERR_MAGIC;
    if (n < kHeaderSize)
        return DOC_ERR_TRUNCATED;
    uint32_t anCounts[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!ar.PeekU32At(kCountsOffset + 4 * i, anCounts[i]))
            return DOC_ERR_TRUNCATED; // only a file that failed gets here
    const int nc = static_cast<int32_t>(anCounts[0]);
    const int ns = static_cast<int32_t>(anCounts[1]);
    const int np = static_cast<int32_t>(anCounts[2]);
    if (EDocError nError = CheckCounts(nc, ns, np); nError != DOC_OK)
        return nError;

    // An earlier-layout file is taken only when its length is exactly that
    // layout's and the graph block's magic sits where that layout puts it. A
    // current-layout file is never that long (its plan and its axis records
    // are shorter), so it is never taken for an earlier one.
    // A current file with solids has the solids magic where its graph block
    // ends; that is looked at first, so that it is never taken for an earlier
    // file of the same length.
    EDocLayout nLayout = DOC_LAYOUT_CURRENT;
    const uint64_t nCurrentEnd = GetSystemBlockSize(nc, ns, np) + GetGraphicsBlockSize(ns);
    const bool bSolids =
        n > nCurrentEnd && ar.PeekU32At(nCurrentEnd, nWord) && nWord == DOC_SOLIDS_MAGIC;
    const uint64_t nEarlierSystem = GetSystemBlockSize(nc, ns, np, DOC_LAYOUT_EARLIER);
    if (!bSolids && n == nEarlierSystem + GetGraphicsBlockSize(ns, DOC_LAYOUT_EARLIER) &&
        ar.PeekU32At(nEarlierSystem, nWord) && nWord == DOC_MAGIC)
        nLayout = DOC_LAYOUT_EARLIER;

    // A system of the largest size takes hundreds of megabytes: running out of
    // memory is an answer here, never a crash, and leaves the targets as they were.
    try {
        CSystem loaded;
        CGraphics settings;
        settings.CopySettings(graphics); // coefficients a short file lacks keep their values
        if (EDocError nError = ReadSystemBlock(ar, loaded, nLayout, bAsStored); nError != DOC_OK)
            return nError;
        if (EDocError nError = ReadGraphicsBlock(ar, settings, ns, nLayout); nError != DOC_OK)
            return nError;
        if (bSolids)
            if (EDocError nError = ReadSolidsBlock(ar, loaded); nError != DOC_OK)
                return nError;
        // The solids a graph draws are the file's alone, none when it names none.
        if (EDocError nError = ReadSolidGraphsBlock(ar, settings, loaded.m_Solids.m_nSolids);
            nError != DOC_OK)
            return nError;
        // A file that failed part of the way fails the whole document, even
        // in a field whose length was known to be there.
        if (ar.Failed())
            return DOC_ERR_TRUNCATED;
        // Nothing may follow: an earlier-layout file cut short could otherwise
        // pass for a current one with something appended.
        if (ar.Remaining() != 0)
            return DOC_ERR_TRAILING;

        // Grow the series buffers for the loaded counts before the swap, so
        // that the last step below cannot fail.
        CSystem* pSystem = graphics.m_pSystem;
        graphics.m_pSystem = &loaded;
        try {
            graphics.AllocSeries();
        } catch (...) {
            graphics.m_pSystem = pSystem;
            throw;
        }
        graphics.m_pSystem = pSystem;
        SwapSystemData(sys, loaded);
        sys.m_bResultsValid = false;
        graphics.CopySettings(settings);
        graphics.m_pSystem = &sys;
        graphics.AllocSeries(); // the buffers already fit: allocates nothing
    } catch (const std::bad_alloc&) {
        return DOC_ERR_NO_MEMORY;
    }
    return DOC_OK;
}

// Opens strPath for reading and gives its length: DOC_ERR_READ with *pErrno
// set, DOC_ERR_TRUNCATED for a device or a pipe, or DOC_ERR_TOO_LARGE, and
// then no descriptor is left open.
EDocError OpenDocumentFile(const std::string& strPath, int& fd, size_t& nSize, int* pErrno) {
    int nErrno = 0;
    // Non-blocking, so that a pipe given as a document cannot hang the open.
    fd = ::open(strPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        nErrno = errno;
    } else {
        struct stat st;
        EDocError nError = DOC_OK;
        if (::fstat(fd, &st) != 0)
            nErrno = errno;
        else if (S_ISDIR(st.st_mode))
            nErrno = EISDIR;
        else if (!S_ISREG(st.st_mode))
            nError = DOC_ERR_TRUNCATED; // a device or a pipe holds no document
        else if (static_cast<uint64_t>(st.st_size) > DOC_MAX_FILE_BYTES)
            nError = DOC_ERR_TOO_LARGE;
        else
            nSize = static_cast<size_t>(st.st_size);
        if (nErrno != 0 || nError != DOC_OK) {
            ::close(fd);
            fd = -1;
        }
        if (nError != DOC_OK)
            return nError;
    }
    if (nErrno != 0) {
        if (pErrno != nullptr)
            *pErrno = nErrno;
        return DOC_ERR_READ;
    }
    return DOC_OK;
}

} // namespace

EDocError LoadDocument(const uint8_t* p, size_t n, CSystem& sys, CGraphics& graphics,
                       bool bAsStored) {
    CArchiveReader ar(p, n);
    return LoadFromReader(ar, n, sys, graphics, bAsStored);
}

EDocError LoadDocumentFile(const std::string& strPath, CSystem& sys, CGraphics& graphics,
                           int* pErrno, bool bAsStored) {
    int fd = -1;
    size_t nSize = 0;
    if (EDocError nError = OpenDocumentFile(strPath, fd, nSize, pErrno); nError != DOC_OK)
        return nError;
    // Read in place rather than into a copy of the file: the arrays, most of
    // a large document, go from the file straight into the system.
    CArchiveReader ar(fd, nSize);
    EDocError nError = LoadFromReader(ar, nSize, sys, graphics, bAsStored);
    ::close(fd);
    if (nError != DOC_OK && ar.GetIoError() != 0) {
        if (pErrno != nullptr)
            *pErrno = ar.GetIoError();
        nError = DOC_ERR_READ;
    }
    return nError;
}

EDocError ReadDocumentBytes(const std::string& strPath, std::vector<uint8_t>& buffer,
                            int* pErrno) {
    buffer.clear();
    int fd = -1;
    size_t nSize = 0;
    if (EDocError nError = OpenDocumentFile(strPath, fd, nSize, pErrno); nError != DOC_OK)
        return nError;
    int nErrno = 0;
    buffer.resize(nSize);
    size_t nDone = 0;
    while (nDone < buffer.size()) {
        const ssize_t nRead = ::read(fd, buffer.data() + nDone, buffer.size() - nDone);
        if (nRead < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (nRead < 0) {
            nErrno = errno;
            break;
        }
        if (nRead == 0)
            break; // shrank while being read: take what is there
        nDone += static_cast<size_t>(nRead);
    }
    buffer.resize(nDone);
    ::close(fd);
    if (nErrno != 0) {
        if (pErrno != nullptr)
            *pErrno = nErrno;
        return DOC_ERR_READ;
    }
    return DOC_OK;
}

bool SaveDocumentFile(const std::string& strPath, const CSystem& sys, const CGraphics& graphics,
                      int* pErrno) {
    std::vector<uint8_t> buffer;
    StoreDocument(sys, graphics, buffer);
    return SaveFileBytes(strPath, buffer.data(), buffer.size(), pErrno);
}

bool SaveFileBytes(const std::string& strPath, const uint8_t* p, size_t n, int* pErrno) {
    // Saving through a link replaces the file it points to, not the link.
    std::string strTarget = strPath;
    if (char* pszReal = ::realpath(strPath.c_str(), nullptr)) {
        strTarget = pszReal;
        std::free(pszReal);
    }
    int nErrno = 0;
    const bool bSaved = platform::WriteFileAtomically(
        strTarget, std::string_view(reinterpret_cast<const char*>(p), n), 0666, true, nErrno);
    if (!bSaved && pErrno != nullptr)
        *pErrno = nErrno;
    return bSaved;
}

// ---- Messages ----

std::string GetDocFormatMessage() {
    return Cp1251(res::TXT_UNSUPPORTED_FORMAT);
}

std::string GetDocErrorDetail(EDocError nError) {
    switch (nError) {
    case DOC_OK:
        return std::string();
    case DOC_ERR_READ:
        return Cp1251(res::TXT_DOC_ERR_READ);
    case DOC_ERR_MAGIC:
        return Cp1251(res::TXT_DOC_ERR_MAGIC);
    case DOC_ERR_TRUNCATED:
        return Cp1251(res::TXT_DOC_ERR_TRUNCATED);
    case DOC_ERR_COUNTS:
        return Cp1251(res::TXT_DOC_ERR_COUNTS);
    case DOC_ERR_TOO_LARGE:
        return Cp1251(res::TXT_DOC_ERR_TOO_LARGE);
    case DOC_ERR_GRAPH_PLACE:
        return Cp1251(res::TXT_DOC_ERR_GRAPH_PLACE);
    case DOC_ERR_TRAILING:
        return Cp1251(res::TXT_DOC_ERR_TRAILING);
    case DOC_ERR_NO_MEMORY:
        return Cp1251(res::TXT_DOC_ERR_NO_MEMORY);
    case DOC_ERR_TEXT:
        return Cp1251(res::TXT_DOC_ERR_TEXT);
    case DOC_ERR_SOLIDS:
        return Cp1251(res::TXT_DOC_ERR_SOLIDS);
    }
    return std::string();
}

std::string GetFileErrorText(int nErrno) {
    switch (nErrno) {
    case EACCES:
    case EPERM:
        return Cp1251(res::TXT_FILE_ERR_ACCESS);
    case ENOENT:
    case ENOTDIR:
        return Cp1251(res::TXT_FILE_ERR_NOT_FOUND);
    case ENOSPC:
    case EDQUOT:
        return Cp1251(res::TXT_FILE_ERR_NO_SPACE);
    case EROFS:
        return Cp1251(res::TXT_FILE_ERR_READ_ONLY);
    case EISDIR:
        return Cp1251(res::TXT_FILE_ERR_IS_FOLDER);
    case ENAMETOOLONG:
        return Cp1251(res::TXT_FILE_ERR_NAME_TOO_LONG);
    case EIO:
        return Cp1251(res::TXT_FILE_ERR_IO);
    default: {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%d", nErrno);
        return Cp1251(res::TXT_FILE_ERR_SYSTEM) + sz + ".";
    }
    }
}
