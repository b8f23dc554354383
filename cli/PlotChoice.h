// What `tavo-cli plot` is told to draw beside the document's own choice: the
// solid phases of a graph and the component of the fraction graph, named on
// the command line as the user sees them.
#pragma once

#include <string>
#include <vector>

class CGraphics;
class CSystem;

namespace cli {

/// The solid phases of sys named by strList (UTF-8): "all", "none", or a
/// comma-separated list of names, as written ("Cu(OH)_2(s)") or without the
/// markup ("Cu(OH)2(s)"), and numbers from 1. aOn gets a flag per solid.
/// False with strBad the first item that names no solid.
bool ParseSolidList(const CSystem& sys, const std::string& strList, std::vector<bool>& aOn,
                    std::string& strBad);

/// The component of sys named by strArg (UTF-8): its name, as written or
/// without the markup, or its number from 1; -1 when it names none.
int FindComponentArg(const CSystem& sys, const std::string& strArg);

/// Makes the fraction graph of graphics show component c: every species and
/// solid phase that holds it, weighted by its coefficient, so that the shares
/// add up to 1. The axes and the kind stay as they are.
void ChooseComponentFractions(CGraphics& graphics, int c);

} // namespace cli
