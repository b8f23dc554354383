// Graph settings that show a sample's chemistry, so that a sample opens with
// its graphs ready to draw.
#pragma once

class CGraphics;
class CSystem;

/// Fills the selections, axes and sum of graphics for sys:
/// - X: the titrant volume in titration mode, otherwise lg [species 0]
///   (lg [H^+] for the samples, whose first component is the proton);
/// - logarithmic graph: every species and every solid phase;
/// - fractions of component 1 (of 0 in a one-component system), weighted by
///   its coefficients, over the species and solid phases that contain it;
/// - sum: the species weighted by their coefficient of component 0, the
///   mass balance of the proton.
void SetSampleGraphs(const CSystem& sys, CGraphics& graphics);
