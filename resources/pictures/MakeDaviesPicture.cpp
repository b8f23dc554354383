// Draws picture 159, the Davies equation
//   lg γ = −0,505·(√I / (1 + √I) − 0,2·I),
// at 1× and 2× into davies-formula.png and davies-formula@2x.png of the
// folder given on the command line. `cmake --build build --target
// davies_picture` rewrites the committed files.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Logical units: one em is the font size; the picture is laid out once and
// drawn at any scale.
constexpr double EM = 20.0;
constexpr double MARGIN = 6.0;

class CFormulaPainter {
public:
    explicit CFormulaPainter(QPainter* pPainter) : m_p(pPainter) {
        m_font = QFont(QStringLiteral("Liberation Serif"));
        m_font.setPixelSize(static_cast<int>(EM));
        m_font.setHintingPreference(QFont::PreferNoHinting);
        m_italic = m_font;
        m_italic.setItalic(true);
    }

    /// Width of the whole formula; draws it when a painter is set.
    double Layout(double x0, double yBaseline) {
        m_dBaseline = yBaseline;
        m_dAxis = yBaseline - 0.27 * EM; // the height of the minus and the fraction bar
        double x = x0;
        x = Text(x, yBaseline, QStringLiteral("lg "), m_font);
        x = Text(x, yBaseline, QStringLiteral("\u03B3"), m_italic);
        x = Text(x, yBaseline, QStringLiteral(" = \u22120,505"), m_font);
        x += 0.1 * EM;
        x = Paren(x, true);
        x = Fraction(x);
        x = Text(x, yBaseline, QStringLiteral(" \u2212 0,2"), m_font);
        x = Text(x, yBaseline, QStringLiteral("I"), m_italic);
        x += 0.08 * EM;
        x = Paren(x, false);
        return x - x0;
    }

    /// Half the height of the parentheses around the axis.
    static double HalfHeight() { return 1.2 * EM; }
    double Axis() const { return m_dAxis; }

private:
    double Text(double x, double y, const QString& str, const QFont& font) {
        if (m_p != nullptr) {
            m_p->setFont(font);
            m_p->drawText(QPointF(x, y), str);
        }
        return x + QFontMetricsF(font).horizontalAdvance(str);
    }

    // √I with its bar; returns the end.
    double Root(double x, double y) {
        const double dTick = 0.55 * EM;
        const double dWidth = QFontMetricsF(m_italic).horizontalAdvance(QStringLiteral("I"));
        const double dTop = y - 0.84 * EM;
        const double dEnd = x + dTick + dWidth + 0.12 * EM;
        if (m_p != nullptr) {
            QPainterPath path;
            path.moveTo(x, y - 0.38 * EM);
            path.lineTo(x + 0.12 * EM, y - 0.44 * EM);
            path.lineTo(x + 0.3 * EM, y + 0.06 * EM);
            path.lineTo(x + dTick - 0.04 * EM, dTop);
            path.lineTo(dEnd, dTop);
            m_p->setPen(QPen(Qt::black, 0.055 * EM, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            m_p->setBrush(Qt::NoBrush);
            m_p->drawPath(path);
        }
        Text(x + dTick + 0.04 * EM, y, QStringLiteral("I"), m_italic);
        return dEnd;
    }

    // √I over 1 + √I.
    double Fraction(double x) {
        const double yNum = m_dAxis - 0.24 * EM;
        const double yDen = m_dAxis + 1.02 * EM;
        const double dPad = 0.12 * EM;
        const double wNum = CFormulaPainter(nullptr).RootWidth();
        const double wOne = QFontMetricsF(m_font).horizontalAdvance(QStringLiteral("1 + "));
        const double wDen = wOne + wNum;
        const double w = std::max(wNum, wDen) + 2 * dPad;
        Root(x + (w - wNum) / 2, yNum);
        const double xDen = x + (w - wDen) / 2;
        Root(Text(xDen, yDen, QStringLiteral("1 + "), m_font), yDen);
        if (m_p != nullptr) {
            m_p->setPen(QPen(Qt::black, 0.055 * EM, Qt::SolidLine, Qt::FlatCap));
            m_p->drawLine(QPointF(x + 0.04 * EM, m_dAxis), QPointF(x + w - 0.04 * EM, m_dAxis));
        }
        return x + w;
    }

    double RootWidth() { return Root(0, 0); }

    // A tall parenthesis drawn as a crescent, thick in the middle.
    double Paren(double x, bool bOpen) {
        const double h = HalfHeight(), dWidth = 0.42 * EM;
        if (m_p != nullptr) {
            const double top = m_dAxis - h, bottom = m_dAxis + h;
            const double xTip = bOpen ? x + dWidth - 0.04 * EM : x + 0.04 * EM;
            const double dir = bOpen ? -1.0 : 1.0; // towards the bulge
            const double xOuter = xTip + dir * 0.5 * EM, xInner = xTip + dir * 0.38 * EM;
            QPainterPath path;
            path.moveTo(xTip, top);
            path.cubicTo(xOuter, top + 0.35 * h, xOuter, bottom - 0.35 * h, xTip, bottom);
            path.cubicTo(xInner, bottom - 0.38 * h, xInner, top + 0.38 * h, xTip, top);
            m_p->setPen(Qt::NoPen);
            m_p->setBrush(Qt::black);
            m_p->drawPath(path);
        }
        return x + dWidth;
    }

    QPainter* m_p;
    QFont m_font, m_italic;
    double m_dBaseline = 0, m_dAxis = 0;
};

bool Render(double dScale, const QString& strPath) {
    const double dWidth = CFormulaPainter(nullptr).Layout(0, 0) + 2 * MARGIN;
    const double dHeight = 2 * CFormulaPainter::HalfHeight() + 2 * MARGIN;
    QImage image(static_cast<int>(std::ceil(dWidth)) * static_cast<int>(dScale),
                 static_cast<int>(std::ceil(dHeight)) * static_cast<int>(dScale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(dScale, dScale);
    painter.setPen(Qt::black);
    // The axis sits in the middle: the baseline is 0.27 em below it.
    const double yBaseline = MARGIN + CFormulaPainter::HalfHeight() + 0.27 * EM;
    CFormulaPainter(&painter).Layout(MARGIN, yBaseline);
    painter.end();
    return image.save(strPath, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QString strFolder = QString::fromLocal8Bit(argv[1]);
    if (!Render(1, strFolder + QStringLiteral("/davies-formula.png")) ||
        !Render(2, strFolder + QStringLiteral("/davies-formula@2x.png"))) {
        std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
