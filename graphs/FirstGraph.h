// The first graph of a document: when nothing has been chosen for the graph
// shown, a graph that shows something, so that a first run never ends in
// empty axes.
#pragma once

#include "graphs/Graphics.h"

/// True when the graph of the current kind has nothing to draw because
/// nothing was chosen for it (no species and no solid phase selected).
bool IsGraphUnchosen(const CGraphics& graphics);

/// When IsGraphUnchosen and graphics' system holds species, chooses the
/// fractions of every species and solid phase of the first component (the first that is
/// neither a proton nor the buffer component, when there is one), weighted
/// by its stoichiometry, against the first sensible X: the titrant volume in
/// a titration, lg of the fixed species in a buffer, else the first total
/// that varies over the plan. Returns whether it chose; the series are not
/// computed here.
bool ChooseFirstGraph(CGraphics& graphics);
