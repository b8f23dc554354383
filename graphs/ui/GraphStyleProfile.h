// The graph style in the program's profile (section "Graph"), so that it
// holds for every document and never changes a document file.
#pragma once

#include "graphs/GraphStyle.h"

/// The stored style; entries never written give the publication style with
/// the title line in files and the pH axis.
GraphStyle LoadGraphStyle();
void SaveGraphStyle(const GraphStyle& style);
