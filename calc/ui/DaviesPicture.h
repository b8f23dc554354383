// Picture 159: the Davies equation shown on the activity-coefficients page.
#pragma once

#include <QPixmap>

namespace calcui {

/// The picture for a screen of device pixel ratio dDpr: the 2× drawing from
/// a ratio above 1, else the 1× one; the same logical size either way.
QPixmap DaviesPicture(qreal dDpr);

} // namespace calcui
