// The number formats of the grid views: the seven formats a user can choose
// (model/FormatG.h writes them) and the example the format dialog shows.
#pragma once

#include "model/FormatG.h"

#include <string>

/// The example of the format dialog: the three sample numbers in format
/// nFormat, joined by "; ".
std::string FormatExample(int nFormat);
