// The Y values of a graph kind with a gap (NaN) at every value that cannot
// be shown, for the publication style: a zero under a logarithm leaves a
// gap in its curve instead of failing the whole graph.
#pragma once

#include "graphs/Graphics.h"

#include <vector>

/// Fills aY like the kind's series buffer (species j at point p at j*np+p,
/// the solids after them; the sum: index p) for the selected species and
/// solids from graphics' results; a
/// value that is not finite becomes NaN. Returns whether any selected value
/// is finite; false without valid results or for a kind above GK_SUM.
bool ComputeSeriesWithGaps(const CGraphics& graphics, uint32_t nKind, std::vector<double>& aY);
