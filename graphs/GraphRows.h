// The curves of the logarithmic and fraction kinds as rows of their Y
// buffers: the selected species in species order, then the selected solid
// phases, which the buffers hold after the species.
#pragma once

#include "graphs/Graphics.h"

#include <vector>

class CSystem;

struct GraphRow {
    int m_nRow = 0;             ///< row of the Y buffer: species j, or ns + solid s
    bool m_bSolid = false;      ///< a solid's curve: absent points are gaps
    const char* m_pszName = ""; ///< the name record (cp1251, markup included)
};

/// The rows drawn by kind nKind (GK_LOG or GK_FRACTION; the sum has none).
std::vector<GraphRow> SelectedRows(const CGraphics& graphics, uint32_t nKind);

/// Whether the solid results of sys are there for its points: a run that
/// knows nothing of solids leaves them unsized.
bool HasSolidResults(const CSystem& sys);

/// Fills the solid rows (ns + s) of the log kind's Y buffer: s * lg n_s where
/// the solid is present with an amount above zero (s = -1 with the pX
/// option), NaN elsewhere; every row NaN without solid results.
void FillSolidLogRows(const CSystem& sys, const LogGraph& graph, double* pY);

/// Fills the solid rows of the fraction kind's Y buffer: w * n_s / C(Bj), w
/// the solid's coefficient of the weighting component when the graph weighs
/// by stoichiometry and 1 otherwise, 0 where the solid is absent; its decimal
/// logarithm with the logarithmic scale. A value that cannot be shown is NaN.
/// A component index out of range counts as 0.
void FillSolidFractionRows(const CSystem& sys, const FractionGraph& graph, double* pY);
