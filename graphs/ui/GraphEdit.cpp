/*
 * Runs the modal dialogs that change the settings of the current graph kind. EditProperties and
 * EditAxisX follow one order: find the settings by GetKind(), open the dialog on them, return
 * false unless it was accepted, copy the dialog's members back, and have CGraphics recompute that
 * kind. A true result therefore tells the caller that settings were written and a recalculation
 * was run.
 */
#include "graphs/ui/GraphEdit.h"

#include "graphs/ui/AlphaPropertiesDlg.h"
#include "graphs/ui/AxeXDialog.h"
#include "graphs/GraphStyle.h"
#include "graphs/Graphics.h"
#include "graphs/ui/PXPropertiesDlg.h"
#include "graphs/ui/SumPropertiesDlg.h"

namespace {

// Changes nBit alone and keeps the other flags: clearing bit 4 in 5 leaves 1, setting it in 1
// gives 5.
void SetFlag(uint32_t& nFlags, uint32_t nBit, bool bOn) {
    nFlags = bOn ? (nFlags | nBit) : (nFlags & ~nBit);
}

// The pointer leads into g itself, so assigning through it changes the graph; null marks a kind
// that has no X axis here.
GraphAxis* AxisXOf(CGraphics& g, uint32_t nKind) {
    switch (nKind) {
    case GK_LOG:
        return &g.m_Log.m_AxisX;
    case GK_FRACTION:
        return &g.m_Frac.m_AxisX;
    case GK_SUM:
        return &g.m_Sum.m_AxisX;
    default:
        return nullptr;
    }
}

} // namespace

bool EditProperties(CGraphics& g, QWidget* pParent) {
    if (g.m_pSystem == nullptr)
        return false;
    const CSystem& sys = *g.m_pSystem;
    const uint32_t nKind = g.GetKind();
    switch (nKind) {
    case GK_LOG: {
        CPXPropertiesDlg dlg(sys, g.m_Log.m_Selected, g.m_Log.m_AxisY.m_bLog,
                             (g.m_Log.m_nGraphFlags & GF_LEGEND) != 0, g.m_Log.m_SelectedSolids,
                             pParent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        g.m_Log.m_Selected = dlg.m_set;
        g.m_Log.m_SelectedSolids = dlg.m_solids;
        g.m_Log.m_AxisY.m_bLog = dlg.m_bNegativeLog;
        SetFlag(g.m_Log.m_nGraphFlags, GF_LEGEND, dlg.m_bLegend);
        break;
    }
    case GK_FRACTION: {
        // A reference, not a copy: the assignments after OK go straight into g.
        FractionGraph& f = g.m_Frac;
        CAlphaPropertiesDlg dlg(sys, f.m_Selected, f.m_nTotalComponent, f.m_nCoefComponent,
                                (f.m_nGraphFlags & GF_LEGEND) != 0, f.m_AxisY.m_bLog,
                                (f.m_nGraphFlags & GF_STOICH) != 0, f.m_SelectedSolids, pParent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        f.m_Selected = dlg.m_set;
        f.m_SelectedSolids = dlg.m_solids;
        f.m_AxisY.m_bLog = dlg.m_bLog;
        f.m_nTotalComponent = dlg.m_nTotalComponent;
        f.m_nCoefComponent = dlg.m_nCoefComponent;
        SetFlag(f.m_nGraphFlags, GF_LEGEND, dlg.m_bLegend);
        SetFlag(f.m_nGraphFlags, GF_STOICH, dlg.m_bStoich);
        break;
    }
    case GK_SUM: {
        SumGraph& s = g.m_Sum;
        CSumPropertiesDlg dlg(sys, g, s.m_Selected, (s.m_nGraphFlags & GF_LEGEND) != 0,
                              s.m_AxisY.m_bLog, pParent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        s.m_Selected = dlg.m_set;
        s.m_AxisY.m_bLog = dlg.m_bLog;
        SetFlag(s.m_nGraphFlags, GF_LEGEND, dlg.m_bLegend);
        break;
    }
    default:
        return false;
    }
    // The argument is a mask with one bit per kind, so a kind numbered 2 gives 4. It comes after
    // the write-back so that the series are computed from the new settings.
    g.RecalcY(1u << nKind);
    return true;
}

bool EditAxisX(CGraphics& g, QWidget* pParent) {
    // Null limits leave the dialog without its limits part.
    return EditAxisX(g, pParent, nullptr, nullptr);
}

bool EditAxisX(CGraphics& g, QWidget* pParent, GraphAxisLimits* pLimitsX,
               GraphAxisLimits* pLimitsY) {
    const uint32_t nKind = g.GetKind();
    GraphAxis* pAxis = AxisXOf(g, nKind);
    if (pAxis == nullptr || g.m_pSystem == nullptr)
        return false;
    CAxeXDialog dlg(*g.m_pSystem, *pAxis, pParent);
    // The limits count only as a pair; a single pointer is ignored. The same test guards the
    // write-back below, so the dialog's limits are read just when they were put in.
    if (pLimitsX != nullptr && pLimitsY != nullptr)
        dlg.AddLimits(*pLimitsX, *pLimitsY);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *pAxis = dlg.m_axis;
    if (pLimitsX != nullptr && pLimitsY != nullptr)
        *pLimitsX = dlg.m_limitsX, *pLimitsY = dlg.m_limitsY;
    g.RecalcX(1u << nKind);
    return true;
}
