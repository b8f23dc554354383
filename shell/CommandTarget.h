// Commands of the main window that the visible view handles first: Copy,
// Paste, Print. A view widget that implements these interfaces gets them;
// otherwise the frame's own handling applies.
#pragma once

#include "calc/CalcCommands.h"

class QPainter;
class QPrinter;
class QRect;
class QWidget;

namespace shell {

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    /// Carries out command nId; false when the view does not handle it.
    virtual bool OnFrameCommand(unsigned nId) = 0;
    /// The state of command nId; false when the view does not handle it.
    virtual bool OnUpdateFrameCommand(unsigned nId, CCommandState& state) = 0;
};

class IPrintableView {
public:
    virtual ~IPrintableView() = default;
    /// Draws the view's printout into rcPage of dc (a printer or a preview).
    virtual void Print(QPainter& dc, const QRect& rcPage) = 0;
};

/// Prints pView on printer: a grid view prints every row and column of its
/// grid as a paginated table (its tree node's name from the property
/// "nodeName"); an IPrintableView draws its own printout into the page; any
/// other view is drawn as the screen shows it, scaled to fit.
void RenderPrintout(QPrinter& printer, QWidget* pView);

} // namespace shell
