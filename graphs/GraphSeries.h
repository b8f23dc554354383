// The series computation of CGraphics beyond RecalcY and RecalcX (which are
// declared with the class): the Y ranges and the X axis of one kind.
#pragma once

#include "graphs/Graphics.h"

class CSystem;

/// Mask bit of graph kind nKind (GK_LOG, GK_FRACTION, GK_SUM).
constexpr uint32_t GraphMask(uint32_t nKind) {
    return 1u << nKind;
}

/// For the kinds in nMask, finds the extremes of the Y values of the selected
/// species (the sum: of every point) and scales the kind's m_AxisY with
/// NiceScale. Only finite values count. A kind with no value to take (no
/// species selected) is scaled as the range 0..0, an empty frame.
/// Does nothing without valid results.
void CalcRangesY(CGraphics& graphics, uint32_t nMask);

/// Fills pBuffer[0..np-1] with the X value of every point of sys by the
/// settings of axis and scales the axis. Out-of-range indices are clamped to
/// the last component or species (and stored back). Returns false, without
/// scaling, at the first value that is not finite, for an m_nXKind the
/// program does not know (left from a damaged file) and when sys holds no
/// valid results.
bool ComputeAxisX(const CSystem& sys, double* pBuffer, GraphAxis& axis);
