// Texts of a graph that do not depend on drawing: axis titles, number
// labels and the tab-separated text of the series. All texts are code page
// 1251, like the names they are built from.
#pragma once

#include "graphs/Graphics.h"
#include "model/FormatG.h"

#include <string>

class CSystem;

/// The middle dot of code page 1251: the multiplication sign of titles and sums.
constexpr char GRAPH_MIDDLE_DOT = '\xB7';

/// An axis label: v in "%.<nDecimals>f" followed by a blank, as the axes
/// show it. A value that rounds to zero is written without a minus sign, so
/// that a tick reached by adding steps reads "0.0 " and not "-0.0 ".
std::string FormatAxisLabel(double v, int nDecimals);

/// " ·10^{n}" without its leading blank: the suffix of a title whose labels
/// are scaled by 10^-nExp; n = -nExp.
std::string DecadeSuffix(int32_t nExp);

/// Name record of species j, or "" when j is not a species of sys.
std::string SpeciesName(const CSystem& sys, int j);

/// The X quantity of axisX without its logarithm: "C(%s)", "[%s]",
/// "C(%s)/C(%s)", "Номер точки", "Объем титранта"; "" for an unknown kind.
std::string AxisQuantityText(const CSystem& sys, const GraphAxis& axisX);

/// The series of graph kind nKind as tab-separated text: a header line and
/// one line per plan point, every cell followed by a tab, lines ending in
/// a line feed, values in "%g". The chosen solid phases follow the species
/// ("lg(n(%s))", "n(%s)/C(%s)"), an empty cell where a solid is absent.
/// Empty for a kind above GK_SUM.
std::string GraphSeriesText(const CGraphics& graphics, uint32_t nKind);
