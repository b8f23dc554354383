/*
 * Picks one of two embedded drawings by the screen's pixel ratio and tags it with the matching
 * scale.
 */
#include "calc/ui/DaviesPicture.h"

namespace calcui {

QPixmap DaviesPicture(qreal dDpr) {
    const bool bDouble = dDpr > 1.0;
    QPixmap pixmap(bDouble ? QStringLiteral(":/pictures/davies-formula@2x.png")
                           : QStringLiteral(":/pictures/davies-formula.png"));
    pixmap.setDevicePixelRatio(bDouble ? 2.0 : 1.0);
    return pixmap;
}

} // namespace calcui
