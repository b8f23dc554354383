#include "views/ConcGridModel.h"

#include "model/Doc.h"
#include "model/RoundTrip.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"

#include <algorithm>

namespace {
constexpr unsigned IDS_VIEW_NAME = res::IDS_CONC_WINDOW;
constexpr uint32_t CONC_VIEW_MASK = 1023 | HINT_SOLIDS;
} // namespace

CConcGridModel::CConcGridModel(CDoc& doc)
    : CGridModel(doc, "CR5View", IDS_VIEW_NAME, CONC_VIEW_MASK) {}

bool CConcGridModel::IsRowMarked(int nRow) const {
    const CSystem& sys = m_doc.m_system;
    const size_t p = static_cast<size_t>(nRow - 1);
    // Only while the results are those of that run: a change of the data or
    // of the plan's length drops them.
    return nRow >= 1 && !m_doc.IsCalculating() && sys.m_bResultsValid &&
           sys.m_aRunPointFailed.size() == static_cast<size_t>(sys.m_nPoints) &&
           p < sys.m_aRunPointFailed.size() && sys.m_aRunPointFailed[p] != 0;
}

void CConcGridModel::GetShape(int& nRows, int& nCols) const {
    nRows = m_doc.m_system.m_nPoints + 1;
    nCols = m_doc.m_system.m_nSpecies + 1 + 2 * m_doc.m_system.m_Solids.m_nSolids;
}

double CConcGridModel::ResultAt(int p, int c) const {
    const CSystem& sys = m_doc.m_system;
    if (c < sys.m_nSpecies)
        return sys.m_pConc[static_cast<size_t>(p) * sys.m_nSpecies + static_cast<size_t>(c)];
    const CSolidPhases& sol = sys.m_Solids;
    const size_t nSolids = static_cast<size_t>(sol.m_nSolids);
    const size_t k = static_cast<size_t>(c - sys.m_nSpecies);
    const size_t n = static_cast<size_t>(p) * nSolids + k / 2;
    const std::vector<double>& a = k % 2 == 0 ? sol.m_aAmount : sol.m_aSI;
    // A plan lengthened or shortened since the run leaves them unsized.
    if (a.size() != static_cast<size_t>(sys.m_nPoints) * nSolids)
        return 0.0;
    return a[n];
}

std::string CConcGridModel::CellText(int nRow, int nCol) const {
    const CSystem& sys = m_doc.m_system;
    if (nRow == 0) {
        if (nCol == 0)
            return std::string();
        if (nCol <= sys.m_nSpecies)
            return platform::Cp1251ToUtf8(sys.GetName(nCol - 1));
        const int k = nCol - 1 - sys.m_nSpecies;
        return Substitute(k % 2 == 0 ? res::TXT_SOLID_AMOUNT_HEADER : res::TXT_SOLID_SI_HEADER,
                          {platform::Cp1251ToUtf8(sys.m_Solids.GetName(k / 2))});
    }
    if (nCol == 0)
        return std::to_string(nRow);
    if (m_doc.IsCalculating())
        return std::string();
    // Results that no longer belong to the data read as zeros; the values
    // stay in place for an undo that makes them valid again.
    if (!sys.m_bResultsValid)
        return Format(0.0);
    return Format(ResultAt(nRow - 1, nCol - 1));
}

std::string CConcGridModel::CopyBlockText(const CGridSel& sel) const {
    const CSystem& sys = m_doc.m_system;
    // The worker writes them meanwhile; results not valid copy as shown.
    const bool bValues = !m_doc.IsCalculating() && sys.m_bResultsValid;
    std::string str;
    auto appendRow = [&](int nRow) {
        for (int c = sel.Col1(); c <= sel.Col2(); ++c) {
            if (c > sel.Col1())
                str += '\t';
            if (nRow == 0 || c == 0 || !bValues)
                str += GetText(nRow, c);
            else if (nRow < GetRows() && c < GetCols() && nRow <= sys.m_nPoints &&
                     c <= sys.m_nSpecies + 2 * sys.m_Solids.m_nSolids)
                AppendRoundTrip(str, ResultAt(nRow - 1, c - 1));
        }
    };
    appendRow(0); // the species names, whether or not the selection holds them
    for (int r = std::max(sel.Row1(), 1); r <= sel.Row2(); ++r) {
        str += '\n';
        appendRow(r);
    }
    return str;
}
