// Multiplying the plan's total concentrations by a factor, on the record tavo
// hands a plug-in. No Qt, so that it is tested without a display.
#pragma once

#include "tavo/plugin.h"

#include <string_view>

constexpr int SCALE_ALL_COMPONENTS = -1;

/// Multiplies the totals of component nComponent (0-based), or of every
/// component with SCALE_ALL_COMPONENTS, at every point by dFactor. In
/// titration mode the initial concentrations and the titrant amounts of those
/// components are multiplied instead and the plan recomputed from them, so
/// that the next recomputation keeps the change. False, and nothing changed,
/// for a component out of range.
bool ScalePlan(PluginSystemRecord& record, int nComponent, double dFactor);

/// The factor as typed: a number with a full stop, finite and above zero (a
/// negative factor would make negative totals).
bool ParseFactor(std::string_view strText, double& dFactor);
