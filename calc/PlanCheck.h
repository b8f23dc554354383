// Plan values that no solution can have. Every species concentration is
// positive, so the total of a component is negative only through a species
// that carries it with a negative coefficient (OH^- as H_{-1}); without one, a
// negative total can only end in a failed point. They are named before a run
// so that the user mends them at once instead of reading failures in the log.
#pragma once

#include "model/System.h"

#include <vector>

struct CPlanProblem {
    int m_nPoint;     ///< plan point, from 0
    int m_nComponent; ///< component, from 0
    double m_dTotal;  ///< its total at that point, mol/l
};

/// The negative totals of components that no species carries negatively, by
/// point then component. In buffer mode the buffer component's total is not
/// used (its concentration comes from pX) and is not looked at.
std::vector<CPlanProblem> FindUnsolvableTotals(const CSystem& sys);
