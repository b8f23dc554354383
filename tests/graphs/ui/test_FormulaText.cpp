/*
 * Measures and draws formula text with ^ and _ marks and checks sizes, end positions and pixels.
 * The fixture paints into an image in memory, and the expected widths come from the metrics of the
 * same two fonts on the same image, so the tests don't depend on exact glyph sizes. Reading pixels
 * means ending the painter first and starting it again afterwards, which InkRows and the placement
 * test both do. One test also covers the conversion of code page text.
 */
#include "graphs/ui/FormulaText.h"
#include "graphs/ui/GraphFont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

class FormulaText : public testing::Test {
protected:
    // The script font is derived from the normal one, so m_fontNormal has to stay declared before
    // m_fontSmall.
    FormulaText()
        : m_image(400, 100, QImage::Format_RGB32), m_fontNormal(DefaultGraphFont()),
          m_fontSmall(ScriptGraphFont(m_fontNormal)) {
        m_image.fill(Qt::white);
        m_dc.begin(&m_image);
        m_dc.setPen(Qt::black);
    }
    ~FormulaText() override { m_dc.end(); }

    // The metrics are taken for the image as the paint device, so they match what the painter on
    // it uses.
    int W(const char* psz) {
        return QFontMetrics(m_fontNormal, &m_image).horizontalAdvance(QString::fromUtf8(psz));
    }
    int Ws(const char* psz) {
        return QFontMetrics(m_fontSmall, &m_image).horizontalAdvance(QString::fromUtf8(psz));
    }
    int H() { return QFontMetrics(m_fontNormal, &m_image).height(); }
    int Hs() { return QFontMetrics(m_fontSmall, &m_image).height(); }
    QSize Measure(const std::string& s) {
        return MeasureFormula(m_dc, s, m_fontNormal, m_fontSmall);
    }
    // The default rectangle starts at x = 10 and y = 20, the offsets the tests add to their
    // expected positions, and is wide enough for each formula used with it.
    int Draw(const std::string& s, QRect rc = QRect(10, 20, 380, 60)) {
        return DrawFormula(m_dc, s, rc, m_fontNormal, m_fontSmall);
    }
    // Top and bottom rows of ink between columns x0 and x1 (exclusive).
    std::pair<int, int> InkRows(int x0, int x1) {
        // The painter is closed so that the pixels are complete; begin() below resets it to a
        // black pen and the default font, so a font set by a test does not outlive this call.
        m_dc.end();
        // Both stay -1 when the columns hold no ink, which callers use to test for an empty area.
        int top = -1, bottom = -1;
        for (int y = 0; y < m_image.height(); ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(m_image.pixel(x, y)) < 128) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        m_dc.begin(&m_image);
        return {top, bottom};
    }

    QImage m_image;
    QPainter m_dc;
    QFont m_fontNormal, m_fontSmall;
};

TEST_F(FormulaText, GraphFontIsTheSerifOfSixteenPixelsWithItsScriptFont) {
    EXPECT_EQ(m_fontNormal.pixelSize(), 16);
    EXPECT_EQ(m_fontSmall.pixelSize(), 10);
    QFont f20 = m_fontNormal;
    f20.setPixelSize(20);
    // 16 and 20 pixels both give a script of 10, so the script size is not a fixed share of the
    // normal one.
    EXPECT_EQ(ScriptGraphFont(f20).pixelSize(), 10);
    // fontconfig stands Liberation Serif in for Times New Roman.
    EXPECT_EQ(QFontInfo(m_fontNormal).family(), QStringLiteral("Liberation Serif"));
}

TEST_F(FormulaText, MeasuresEachPieceInItsFont) {
    const int h = H(), hs = Hs();
    // A script cell begins or ends at half the normal height, and what is longer than that half
    // sticks out. With h = 18 and hs = 12, up is 12 - 9 = 3 rows.
    const int up = std::max(0, hs - h / 2); // what a script adds above or below
    // The odd inputs fix the rules: an unclosed brace is itself the raised character and the rest
    // is normal text, empty braces and a trailing ^ add nothing, and a script alone has just its
    // own height.
    struct {
        const char* pszText;
        int cx;
        int cy;
    } cases[] = {
        {"H^+", W("H") + Ws("+"), h + up},
        {"SO_4^{2-}", W("SO") + Ws("4") + Ws("2-"), h + 2 * up},
        {"[A_i]/C(Cu^{2+})", W("[A") + Ws("i") + W("]/C(Cu") + Ws("2+") + W(")"), h + 2 * up},
        {"10^{3}", W("10") + Ws("3"), h + up},
        {"a^{bc", W("a") + Ws("{") + W("bc"), h + up},
        {"a^{}b", W("a") + W("b"), h},
        {"x^", W("x"), h},
        {"plain", W("plain"), h},
        {"^2", Ws("2"), hs},
    };
    for (const auto& c : cases) {
        QSize s = Measure(c.pszText);
        EXPECT_EQ(s.width(), c.cx) << c.pszText;
        EXPECT_EQ(s.height(), c.cy) << c.pszText;
    }
    EXPECT_EQ(Measure(""), QSize(0, 0));
}

TEST_F(FormulaText, DrawsUpToTheMeasuredWidthAndKeepsTheFont) {
    // A font unlike both graph fonts, so a painter left with either of them would be noticed.
    QFont fontOther("DejaVu Sans");
    m_dc.setFont(fontOther);
    const QFont fontBefore = m_dc.font();
    for (const char* psz :
         {"H^+", "SO_4^{2-}", "[A_i]/C(Cu^{2+})", "a^{bc", "a^{}b", "x^", "plain"}) {
        // DrawFormula returns the x where the text ends, so it must equal the left edge plus the
        // measured width.
        EXPECT_EQ(Draw(psz), 10 + Measure(psz).width()) << psz;
        EXPECT_EQ(m_dc.font(), fontBefore) << psz;
    }
    EXPECT_EQ(Draw(""), 10);
}

TEST_F(FormulaText, StopsAfterThePieceThatReachesTheRightLimit) {
    // A rectangle narrower than the first run: the run is drawn whole, the
    // rest is left out.
    const int wSO = W("SO");
    EXPECT_EQ(Draw("SO_4^{2-}", QRect(10, 20, wSO - 3, 40)), 10 + wSO);
    auto [top, bottom] = InkRows(10 + wSO, 10 + wSO + 40);
    EXPECT_EQ(top, -1) << "nothing drawn after the first run";
    (void)bottom;
    // A superscript that would pass the limit ends one pixel before it.
    const int wH = W("H");
    // right() of a QRect is left + width - 1, here 10 + wH + 2 - 1 = 10 + wH + 1, and the cut
    // superscript ends there.
    EXPECT_EQ(Draw("H^{+++}", QRect(10, 20, wH + 2, 40)), 10 + wH + 1);
}

TEST_F(FormulaText, RaisesSuperscriptsAndLowersSubscripts) {
    const int wX = W("X");
    Draw("X^2");
    auto sup = InkRows(10 + wX, 10 + wX + Ws("2"));
    auto base = InkRows(10, 10 + wX);
    // The ink of X^2 has been read by now; without wiping it, the subscript's columns would still
    // hold the raised 2.
    m_image.fill(Qt::white);
    Draw("X_2");
    auto sub = InkRows(10 + wX, 10 + wX + Ws("2"));
    // No ink would give -1, which is less than any row and would let the comparison for the
    // superscript pass.
    ASSERT_GE(sup.first, 0);
    ASSERT_GE(sub.first, 0);
    EXPECT_LT(sup.first, base.first) << "a superscript rises above the capitals";
    EXPECT_GT(sub.second, base.second) << "a subscript hangs below the base line";
    EXPECT_LT(sup.second, sub.first);
}

// Each piece is a text whose cell has its top-left corner at: a normal run
// (x, top), a subscript (x, top + hX/2), a superscript (x, top + hX/2 - hs).
TEST_F(FormulaText, PlacesEveryPieceWhereItsCellBegins) {
    const int top = 20, base = top + H() / 2;
    // Paints one piece independently of DrawFormula. drawText places the base line, so the ascent
    // is added to turn the top of the cell into it.
    auto cell = [&](QImage& image, const QFont& font, int x, int y, const char* psz) {
        QPainter dc(&image);
        dc.setPen(Qt::black);
        dc.setFont(font);
        dc.drawText(QPoint(x, y + QFontMetrics(font, &image).ascent()), QString::fromUtf8(psz));
    };
    struct {
        const char* pszText;
        std::vector<std::pair<const char*, int>> pieces; // text, 0 normal, 1 sub, 2 super
    } cases[] = {
        {"plain", {{"plain", 0}}},
        {"H^+", {{"H", 0}, {"+", 2}}},
        {"SO_4^{2-}", {{"SO", 0}, {"4", 1}, {"2-", 2}}},
    };
    for (const auto& c : cases) {
        m_image.fill(Qt::white);
        Draw(c.pszText);
        // Ended before the images are compared and begun again at the end of the loop, as the next
        // case draws with it.
        m_dc.end();
        // Same size and format as the drawn image, since the comparison covers the whole picture.
        QImage expected(m_image.size(), m_image.format());
        expected.fill(Qt::white);
        int x = 10;
        for (const auto& [psz, nKind] : c.pieces) {
            if (nKind == 0) {
                cell(expected, m_fontNormal, x, top, psz);
                x += W(psz);
            } else {
                // The subscript's top and the superscript's bottom both lie on the middle of the
                // normal cell, hence base and base - Hs().
                cell(expected, m_fontSmall, x, nKind == 1 ? base : base - Hs(), psz);
                x += Ws(psz);
            }
        }
        EXPECT_EQ(m_image, expected) << c.pszText;
        m_dc.begin(&m_image);
    }
}

TEST_F(FormulaText, ConvertsCodePage1251) {
    // The expected text is typed directly, so the source must be kept and compiled as UTF-8.
    EXPECT_EQ(QStringFromCp1251("\xCD\xEE\xEC\xE5\xF0 \xB7"), QString::fromUtf8("Номер ·"));
}

} // namespace
