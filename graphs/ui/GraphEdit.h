// Editing the settings of the current graph kind through its dialogs.
#pragma once

class CGraphics;
struct GraphAxisLimits;
class QWidget;

/// Opens the properties dialog of the current kind on copies of its
/// settings; OK writes them back and recomputes that kind's Y series.
/// True on OK; false on Cancel, without a system, or for a kind above GK_SUM
/// (no dialog then).
bool EditProperties(CGraphics& graphics, QWidget* pParent);

/// Opens the X-axis dialog on a copy of the current kind's X axis; OK copies
/// it back and recomputes that kind's X series. False on Cancel, without a
/// system, or for a kind above GK_SUM (no dialog then).
bool EditAxisX(CGraphics& graphics, QWidget* pParent);
/// The same with the limits and tick steps of the kind's X and Y axes in
/// the dialog, written back through pLimitsX and pLimitsY on OK.
bool EditAxisX(CGraphics& graphics, QWidget* pParent, GraphAxisLimits* pLimitsX,
               GraphAxisLimits* pLimitsY);
