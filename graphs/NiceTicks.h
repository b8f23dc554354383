// Tick marks of the publication style: a nice-number rule (steps of 1, 2,
// 2.5 or 5 times a power of ten) that never crowds an axis, with minor
// ticks between the labelled ones.
#pragma once

#include <vector>

/// Most labelled ticks an axis carries.
constexpr int NICE_MAX_LABELS = 10;

struct NiceTicks {
    double m_dLow = 0.0; ///< axis ends: multiples of the step around the data
    double m_dHigh = 1.0;
    double m_dStep = 0.2;         ///< between labelled ticks
    int m_nMinor = 4;             ///< minor ticks between two labelled ones
    int m_nDecimals = 1;          ///< decimals a label needs to show the step exactly
    std::vector<double> m_aMajor; ///< labelled values, m_dLow..m_dHigh
    std::vector<double> m_aMinor; ///< unlabelled values between them
};

/// Ticks for data from dMin to dMax with at most nMaxLabels labels
/// (at least 2). With bIntegers the step is a whole number (axes of
/// logarithms). Non-finite or equal ends are widened to a usable range.
/// With bFixedEnds the ends stay dMin and dMax (the user's limits) and the
/// ticks are the multiples of the step between them.
NiceTicks MakeNiceTicks(double dMin, double dMax, int nMaxLabels = NICE_MAX_LABELS,
                        bool bIntegers = false, bool bFixedEnds = false);

/// The same with a step given by the user (dStep > 0); the step is widened
/// by whole multiples when it would give more than a few hundred ticks.
NiceTicks MakeTicksWithStep(double dMin, double dMax, double dStep, bool bFixedEnds);
