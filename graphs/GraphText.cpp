/*
 * Turns axis settings and computed series into text: tick labels, axis quantities and a
 * tab-separated table of one graph kind. GraphSeriesText reaches the kind's data through
 * GetKindView and writes a header line, then one line per plan point. Both passes walk the same
 * species selection and the same list of solids in the same order, which is what keeps values
 * under their headings. No series is computed here; the buffers are read as they stand, so the
 * recalculation has to come first.
 */
#include "graphs/GraphText.h"

#include "graphs/GraphRows.h"
#include "model/System.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

void AppendCell(std::string& out, const std::string& cell) {
    out += cell;
    out += '\t';
}

} // namespace

std::string FormatAxisLabel(double v, int nDecimals) {
    if (nDecimals < 0)
        nDecimals = 0;
    if (nDecimals > 30)
        nDecimals = 30;
    // Room for the longest fixed output: a double near 1e308 has 309 digits, and sign, point and
    // 30 decimals bring that to 341 characters.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, nDecimals);
    std::string s = r.ec == std::errc() ? std::string(buf, r.ptr) : FormatG(v);
    // With one decimal, -0.04 prints as "-0.0" and loses its sign; "-0.1" keeps it because of the
    // 1, and "-inf" because of its letters.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos)
        s.erase(0, 1);
    s += ' ';
    return s;
}

std::string DecadeSuffix(int32_t nExp) {
    std::string s;
    s += GRAPH_MIDDLE_DOT;
    s += "10^{";
    // Widened before the negation, since the lowest int32_t has no positive counterpart. An nExp
    // of -3 gives 10^{3}.
    s += std::to_string(-static_cast<int64_t>(nExp));
    s += '}';
    return s;
}

std::string SpeciesName(const CSystem& sys, int j) {
    if (j < 0 || j >= sys.m_nSpecies || sys.m_pNames == nullptr)
        return std::string();
    return std::string(sys.GetName(j));
}

std::string AxisQuantityText(const CSystem& sys, const GraphAxis& axisX) {
    switch (axisX.m_nXKind) {
    case XK_TOTAL:
        return "C(" + SpeciesName(sys, axisX.m_nI) + ")";
    case XK_CONC:
        return "[" + SpeciesName(sys, axisX.m_nI) + "]";
    case XK_RATIO:
        return "C(" + SpeciesName(sys, axisX.m_nI) + ")/C(" + SpeciesName(sys, axisX.m_nK) + ")";
    case XK_POINT:
        return res::LoadStr(res::IDS_POINT_NUMBER);
    case XK_VOLUME:
        return res::LoadStr(res::IDS_TITRANT_VOLUME);
    default:
        return std::string();
    }
}

std::string GraphSeriesText(const CGraphics& g, uint32_t nKind) {
    if (nKind > GK_SUM || g.m_pSystem == nullptr)
        return std::string();
    const CSystem& sys = *g.m_pSystem;
    const int ns = sys.m_nSpecies, np = sys.m_nPoints;
    // The selection and the weights end at GRAPH_SPECIES, so this bound also keeps the m_aCoef[j]
    // read below inside its array.
    const int nSel = ns < GRAPH_SPECIES ? ns : GRAPH_SPECIES;

    const GraphKindView v = GetKindView(g, nKind);
    const GraphAxis& axisX = *v.pAxisX;
    const double* pX = v.pX;
    const double* pY = v.pY;
    const SpeciesSet& sel = *v.pSelected;

    // The solids' columns follow the species'; an absent solid's cell is empty.
    std::vector<GraphRow> aSolids = SelectedRows(g, nKind);
    // Species columns are written from sel, so only the solids are kept from the rows; otherwise
    // species would appear twice.
    aSolids.erase(std::remove_if(aSolids.begin(), aSolids.end(),
                                 [](const GraphRow& r) { return !r.m_bSolid; }),
                  aSolids.end());

    std::string out;
    std::string x = AxisQuantityText(sys, axisX);
    AppendCell(out, axisX.m_bLog ? "lg(" + x + ")" : x);

    if (nKind == GK_LOG) {
        for (int j = 0; j < nSel; ++j)
            if (sel.Has(j))
                AppendCell(out, g.m_Log.m_AxisY.m_bLog ? "p" + SpeciesName(sys, j)
                                                       : "lg(" + SpeciesName(sys, j) + ")");
        for (const GraphRow& r : aSolids)
            AppendCell(out, std::string(g.m_Log.m_AxisY.m_bLog ? "-" : "") + "lg(n(" + r.m_pszName +
                                "))");
    } else if (nKind == GK_FRACTION) {
        std::string total = SpeciesName(sys, g.m_Frac.m_nTotalComponent);
        for (int j = 0; j < nSel; ++j) {
            if (!sel.Has(j))
                continue;
            std::string cell = "[" + SpeciesName(sys, j) + "]/C(" + total + ")";
            AppendCell(out, g.m_Frac.m_AxisY.m_bLog ? "lg(" + cell + ")" : cell);
        }
        for (const GraphRow& r : aSolids) {
            std::string cell = "n(" + std::string(r.m_pszName) + ")/C(" + total + ")";
            AppendCell(out, g.m_Frac.m_AxisY.m_bLog ? "lg(" + cell + ")" : cell);
        }
    } else {
        // A positive weight after the first carries its sign, so that the
        // cell reads as the formula it is.
        std::string cell = "SUM=";
        // Weights 2, -1 and 3 give "SUM=2[A]-1[B]+3[C]": a negative number brings its own sign,
        // and the first weight gets no plus.
        bool bFirst = true;
        for (int j = 0; j < nSel; ++j) {
            if (!sel.Has(j))
                continue;
            const double c = g.m_Sum.m_aCoef[j];
            cell += (!bFirst && c > 0 ? "+" : "") + FormatG(c) + "[" + SpeciesName(sys, j) + "]";
            bFirst = false;
        }
        AppendCell(out, g.m_Sum.m_AxisY.m_bLog ? "lg(" + cell + ")" : cell);
    }
    out += '\n';

    // Before the series buffers are allocated there is nothing to read, and the text ends after
    // the header.
    if (pX == nullptr || pY == nullptr)
        return out;
    for (int p = 0; p < np; ++p) {
        AppendCell(out, FormatG(pX[p]));
        if (nKind == GK_SUM) {
            AppendCell(out, FormatG(pY[p]));
        } else {
            for (int j = 0; j < nSel; ++j)
                if (sel.Has(j))
                    AppendCell(out, FormatG(pY[static_cast<size_t>(j) * np + p]));
            for (const GraphRow& r : aSolids) {
                const double y = pY[static_cast<size_t>(r.m_nRow) * np + p];
                // The tab is written even for an empty cell, so the columns after an absent solid
                // do not shift.
                AppendCell(out, std::isfinite(y) ? FormatG(y) : std::string());
            }
        }
        out += '\n';
    }
    return out;
}
