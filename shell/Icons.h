// The program's own pictures: toolbar buttons, tree nodes, status panes and
// the program icon. Each is drawn from a vector resource at 1x and 2x, so it
// stays sharp on any screen.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace shell {

/// Icon of toolbar command nId (res::ID_...); a null icon for a command
/// without a picture.
QIcon CommandIcon(unsigned nId);

/// Tree node k (0 root .. 5 graphs); bSelected adds the dark frame of the
/// selected variant.
QIcon NodeIcon(int k, bool bSelected);

/// Status icons by their resource ids: IDI_RESULTS_VALID (table),
/// IDI_RESULTS_INVALID (table crossed out), IDI_SAVED (floppy disk) and
/// IDI_MODIFIED (floppy disk crossed out); 16 x 16 at
/// nDevicePixelRatio. A null pixmap for any other id.
QPixmap StatusIcon(unsigned nIconId, int nDevicePixelRatio = 1);

/// The program's icon (window, desktop entry, document type).
QIcon ProgramIcon();

/// The SVG text of the program icon, for the desktop's icon folders.
QByteArray ProgramIconSvg();

} // namespace shell
