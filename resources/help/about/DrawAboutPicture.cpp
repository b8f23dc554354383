// Draws the About picture (JPEG resource 161): the program's name over the
// species distribution of phosphoric acid, computed here from its three
// stepwise constants. Usage: tavo_draw_about OUTPUT.jpg
#include "resources/FixedTexts.h"

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 480;
constexpr double kLn10 = 2.302585092994;

// Fractions of H3PO4, H2PO4-, HPO4 2-, PO4 3- at a pH (pKa 2.15, 7.20, 12.35).
std::array<double, 4> PhosphateFractions(double dPH) {
    // 10^-pH, written as an exponential of the natural logarithm; the constants below are formed
    // the same way.
    const double dH = std::exp(-kLn10 * dPH);
    const double k1 = std::exp(-kLn10 * 2.15), k2 = std::exp(-kLn10 * 7.20),
                 k3 = std::exp(-kLn10 * 12.35);
    // Each term is one species' concentration relative to the others, over a common denominator,
    // from the fully protonated form to the bare ion. At pH 7.20 dH equals k2, so the middle two
    // terms are equal and their curves cross there.
    const std::array<double, 4> terms{dH * dH * dH, dH * dH * k1, dH * k1 * k2, k1 * k2 * k3};
    const double dSum = terms[0] + terms[1] + terms[2] + terms[3];
    // Dividing by the sum makes the four fractions add up to 1.
    return {terms[0] / dSum, terms[1] / dSum, terms[2] / dSum, terms[3] / dSum};
}

QString Text(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

// Maps pH 0 to 14 onto the width of rc and fractions 0 to 1 onto its height. Tick labels and the
// axis name fall outside rc, so the caller must leave room below it and to its right.
void DrawPlot(QPainter& painter, const QRectF& rc) {
    painter.setPen(QPen(QColor(90, 100, 120), 1.2));
    painter.drawLine(rc.bottomLeft(), rc.bottomRight());
    painter.drawLine(rc.bottomLeft(), rc.topLeft());
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (int nPH = 0; nPH <= 14; nPH += 2) {
        // With rc 280 wide from x = 40, pH 2 lands at 40 + 280 * 2 / 14 = 80.
        const double x = rc.left() + rc.width() * nPH / 14.0;
        painter.drawLine(QPointF(x, rc.bottom()), QPointF(x, rc.bottom() + 4));
        painter.drawText(QRectF(x - 12, rc.bottom() + 5, 24, 14), Qt::AlignCenter,
                         QString::number(nPH));
    }
    painter.drawText(QRectF(rc.right() + 4, rc.bottom() - 7, 30, 14), Qt::AlignLeft,
                     Text(res::TXT_ABOUT_PICTURE_AXIS));

    // Colours go by index k, in the order in which PhosphateFractions returns the species.
    const std::array<QColor, 4> colors{QColor(0, 0, 255), QColor(0, 160, 0), QColor(200, 0, 0),
                                       QColor(160, 0, 160)};
    for (size_t k = 0; k < colors.size(); ++k) {
        QPainterPath path;
        // 281 points in steps of 0.05 pH, which is one point per pixel at the plot's width of 280.
        for (int i = 0; i <= 280; ++i) {
            const double dPH = 14.0 * i / 280;
            // Painter y grows downwards, so the fraction is subtracted from the bottom edge: 0
            // lies on the axis, 1 at the top of rc.
            const QPointF pt(rc.left() + rc.width() * dPH / 14.0,
                             rc.bottom() - rc.height() * PhosphateFractions(dPH)[k]);
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        painter.setPen(QPen(colors[k], 2.2));
        painter.drawPath(path);
    }
}

// ptTop is the middle of the flask's mouth; the body reaches 102 units below it and about 42 to
// each side.
void DrawFlask(QPainter& painter, const QPointF& ptTop) {
    const double x = ptTop.x(), y = ptTop.y();
    QPainterPath flask;
    // The outline runs from the left rim round to the right rim and is left open, so no line
    // crosses the mouth.
    flask.moveTo(x - 9, y);
    flask.lineTo(x - 9, y + 34);
    flask.lineTo(x - 42, y + 96);
    flask.quadTo(x - 44, y + 102, x - 36, y + 102);
    flask.lineTo(x + 36, y + 102);
    flask.quadTo(x + 44, y + 102, x + 42, y + 96);
    flask.lineTo(x + 9, y + 34);
    flask.lineTo(x + 9, y);
    QPainterPath liquid;
    // The surface meets the sloping wall: at 72 below the mouth the wall is 9 + 33 * 38 / 62,
    // about 29, from the middle. Below that the path follows the flask's own corners.
    liquid.moveTo(x - 29, y + 72);
    liquid.lineTo(x + 29, y + 72);
    liquid.lineTo(x + 42, y + 96);
    liquid.quadTo(x + 44, y + 102, x + 36, y + 102);
    liquid.lineTo(x - 36, y + 102);
    liquid.quadTo(x - 44, y + 102, x - 42, y + 96);
    liquid.closeSubpath();
    // The liquid goes first and without a pen, so that the outline drawn afterwards lies over its
    // edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 120, 200, 150));
    painter.drawPath(liquid);
    // Without this the open outline would be filled too, since drawPath closes a path implicitly
    // for filling.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 80, 130), 2));
    painter.drawPath(flask);
    // A drop of titrant falling into the flask.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 90, 200));
    painter.drawEllipse(QPointF(x, y + 50), 3, 4);
    painter.setBrush(Qt::NoBrush);
}

QImage DrawPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(214, 230, 248));
    sky.setColorAt(0.62, QColor(250, 252, 255));
    sky.setColorAt(1.0, QColor(236, 242, 250));
    // A new QImage holds undefined pixels; this fill covers all of them, so it has to come before
    // any other drawing.
    painter.fillRect(image.rect(), sky);

    QFont title(QStringLiteral("Liberation Serif"));
    title.setPixelSize(64);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    painter.setFont(title);
    painter.setPen(QColor(20, 40, 110));
    painter.drawText(QRect(0, 18, kWidth, 76), Qt::AlignCenter, Text(res::TXT_ABOUT_PICTURE_NAME));

    QFont line(QStringLiteral("Liberation Serif"));
    line.setPixelSize(19);
    painter.setFont(line);
    painter.setPen(QColor(30, 30, 60));
    painter.drawText(QRect(0, 96, kWidth, 24), Qt::AlignCenter, Text(res::TXT_ABOUT_PICTURE_LINE1));
    // The painter keeps its own copy of the font, so these changes show only after the next
    // setFont.
    line.setPixelSize(15);
    line.setItalic(true);
    painter.setFont(line);
    painter.drawText(QRect(0, 120, kWidth, 20), Qt::AlignCenter,
                     Text(res::TXT_ABOUT_PICTURE_LINE2));

    // The plot ends at y = 280 and its tick labels at 299, which keeps them clear of the rule at
    // 312.
    DrawPlot(painter, QRectF(40, 160, kWidth - 80, 120));

    // A thin rule above the address, which the box draws at two thirds, and
    // a titration flask below it.
    painter.setPen(QPen(QColor(150, 165, 190), 1));
    painter.drawLine(QPointF(40, 2 * kHeight / 3 - 8), QPointF(kWidth - 40, 2 * kHeight / 3 - 8));
    // The mouth is at y = 356 and the bottom at 458, inside the 480 pixel height.
    DrawFlask(painter, QPointF(kWidth / 2.0, 2 * kHeight / 3.0 + 36));
    // DrawFlask leaves the painter without a pen, so the border needs its own.
    painter.setPen(QPen(QColor(60, 80, 130), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
    painter.end();
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and text drawing need the application object. It also removes the options Qt
    // recognises from argc, which is why the arguments are counted after it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavo_draw_about OUTPUT.jpg\n");
        return 2;
    }
    // The format is named, so the file's extension does not decide it. Exit codes: 2 for wrong
    // usage, 1 when saving fails.
    if (!DrawPicture().save(QString::fromLocal8Bit(argv[1]), "JPG", 92)) {
        std::fprintf(stderr, "tavo_draw_about: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
