/*
 * Renders the program's pictures from SVG resources into pixmaps, choosing the resource by
 * command, node or status id. Render does the drawing for all the icons; MakeIcon calls it at two
 * pixel ratios and collects the results in one QIcon. Variants such as the selected node or the
 * crossed-out status are not separate resources but small drawing functions passed to Render,
 * which runs them over the finished picture. Ids without a picture give a null icon or pixmap,
 * which callers can test for.
 */
#include "shell/Icons.h"

#include "resources/CommandIds.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace shell {

namespace {

constexpr int kIconSize = 16;

// A decoration drawn over a picture in its 16 x 16 coordinates.
using PFN_DECORATE = void (*)(QPainter& dc);

QPixmap Render(const QString& strName, int nSize, qreal dRatio,
               PFN_DECORATE pfnDecorate = nullptr) {
    QSvgRenderer renderer(QStringLiteral(":/icons/icons/%1.svg").arg(strName));
    // nSize is in logical pixels: 16 at ratio 2.0 gives a 32 x 32 pixmap.
    const int nPixels = qRound(nSize * dRatio);
    QPixmap pixmap(nPixels, nPixels);
    pixmap.fill(Qt::transparent);
    if (!renderer.isValid())
        return QPixmap();
    QPainter dc(&pixmap);
    dc.setRenderHint(QPainter::Antialiasing);
    renderer.render(&dc, QRectF(0, 0, nPixels, nPixels));
    if (pfnDecorate != nullptr) {
        // Lets decorations keep their 16 x 16 coordinates at any size; for 32 pixels the scale is
        // 2.
        dc.scale(nPixels / qreal(kIconSize), nPixels / qreal(kIconSize));
        pfnDecorate(dc);
    }
    dc.end();
    // Set only after painting: a painter opened on a pixmap with a ratio scales by itself, and the
    // drawing above already works in real pixels.
    pixmap.setDevicePixelRatio(dRatio);
    return pixmap;
}

QIcon MakeIcon(const QString& strName, PFN_DECORATE pfnDecorate = nullptr) {
    QIcon icon;
    for (qreal dRatio : {1.0, 2.0}) {
        const QPixmap pixmap = Render(strName, kIconSize, dRatio, pfnDecorate);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

// The pen is 1 wide and centred on 0.5 and 15.5, so the frame fills the outermost unit on each
// side without being cut off.
void DrawSelectedFrame(QPainter& dc) {
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setPen(QPen(QColor(0x20, 0x20, 0x40), 1.0));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(QRectF(0.5, 0.5, 15, 15));
}

void DrawCross(QPainter& dc, const QColor& clrOuter, const QColor& clrInner) {
    dc.setRenderHint(QPainter::Antialiasing);
    // The wide stroke goes first and the narrow one over it, leaving a rim of (3.2 - 1.4) / 2 =
    // 0.9 on each side of the core. An invalid colour skips its stroke, which is how a cross gets
    // no core.
    for (const auto& [clr, dWidth] : {std::pair{clrOuter, 3.2}, std::pair{clrInner, 1.4}}) {
        if (!clr.isValid())
            continue;
        dc.setPen(QPen(clr, dWidth, Qt::SolidLine, Qt::RoundCap));
        dc.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        dc.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
}

// Results not valid: a dark red cross over the table.
void DrawDarkRedCross(QPainter& dc) {
    DrawCross(dc, QColor(0x8b, 0x00, 0x00), QColor());
}
// Unsaved changes: a red cross with a yellow core over the floppy disk.
void DrawRedYellowCross(QPainter& dc) {
    DrawCross(dc, QColor(0xd0, 0x10, 0x10), QColor(0xff, 0xe0, 0x30));
}

// Returns the file name without path or extension, as Render expects it; null means the command
// has no picture.
const char* CommandIconName(unsigned nId) {
    switch (nId) {
    case res::ID_FILE_NEW:
        return "new";
    case res::ID_FILE_OPEN:
        return "open";
    case res::ID_FILE_SAVE:
        return "save";
    case res::ID_EDIT_UNDO:
        return "undo";
    case res::ID_EDIT_REDO:
        return "redo";
    case res::ID_EDIT_COPY:
        return "copy";
    case res::ID_EDIT_PASTE:
        return "paste";
    case res::ID_FILE_PRINT:
        return "print";
    case res::ID_VIEW_LOG:
        return "log";
    case res::ID_CALC_START:
        return "start";
    case res::ID_CALC_STOP:
        return "stop";
    case res::ID_CALC_PARAMETERS:
        return "parameters";
    default:
        return nullptr;
    }
}

} // namespace

QIcon CommandIcon(unsigned nId) {
    const char* pszName = CommandIconName(nId);
    return pszName == nullptr ? QIcon() : MakeIcon(QString::fromLatin1(pszName));
}

QIcon NodeIcon(int k, bool bSelected) {
    // Indexed by node number, so the order must follow the node constants.
    static const char* const kNames[] = {"node-info",    "node-components", "node-plan",
                                         "node-volumes", "node-conc",       "node-graphs",
                                         "node-solids"};
    if (k < 0 || k >= static_cast<int>(std::size(kNames)))
        return QIcon();
    return MakeIcon(QString::fromLatin1(kNames[k]), bSelected ? DrawSelectedFrame : nullptr);
}

QPixmap StatusIcon(unsigned nIconId, int nDevicePixelRatio) {
    switch (nIconId) {
    case res::IDI_RESULTS_VALID:
        return Render("status-table", kIconSize, nDevicePixelRatio);
    case res::IDI_RESULTS_INVALID:
        return Render("status-table", kIconSize, nDevicePixelRatio, DrawDarkRedCross);
    case res::IDI_SAVED:
        return Render("status-floppy", kIconSize, nDevicePixelRatio);
    case res::IDI_MODIFIED:
        return Render("status-floppy", kIconSize, nDevicePixelRatio, DrawRedYellowCross);
    default:
        return QPixmap();
    }
}

QIcon ProgramIcon() {
    QIcon icon;
    // Each size is rendered from the vector itself rather than scaled from another pixmap.
    for (int nSize : {16, 32, 48, 64, 128})
        icon.addPixmap(Render("tavo", nSize, 1.0));
    return icon;
}

// An empty array means the resource could not be opened.
QByteArray ProgramIconSvg() {
    QFile file(QStringLiteral(":/icons/icons/tavo.svg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace shell
