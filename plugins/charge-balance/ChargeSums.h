// The charge balance of the results: Σ zⱼ·[Xⱼ] over all species at each point.
#pragma once

#include "tavo/plugin.h"

#include <vector>

/// One sum per plan point, mol/l; empty when the record holds no valid results.
std::vector<double> ComputeChargeBalance(const PluginSystemRecord& record);
