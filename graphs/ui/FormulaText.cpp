/*
 * Measures and draws marked-up cp1251 text in two fonts. MeasureFormula and DrawFormula take the
 * same path: convert the whole string to a QString, split the original bytes with ParseFormula,
 * then cut the characters of a piece out of the converted text by its byte offset. Widths are
 * summed with the metrics of the font in which the piece is drawn, so a caller can measure first
 * and place the rectangle from the result.
 */
#include "graphs/ui/FormulaText.h"

#include "graphs/FormulaMarkup.h"
#include "platform/CodePage.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

QString QStringFromCp1251(const std::string& strText) {
    return QString::fromStdString(platform::Cp1251ToUtf8(strText));
}

namespace {

// The piece's characters in the converted text: cp1251 has one character
// per byte, so byte offsets are character offsets.
QString PieceText(const QString& qText, const std::string& strText, const FormulaPiece& piece) {
    // The offset is a pointer difference, so the piece must view the bytes of this very strText; a
    // piece parsed from a copy of the string would give a meaningless position.
    return qText.mid(static_cast<qsizetype>(piece.m_strText.data() - strText.data()),
                     static_cast<qsizetype>(piece.m_strText.size()));
}

} // namespace

QSize MeasureFormula(QPainter& dc, const std::string& strText, const QFont& fontNormal,
                     const QFont& fontSmall) {
    if (strText.empty())
        return QSize(0, 0);
    const QString qText = QStringFromCp1251(strText);
    const QFontMetrics fmNormal(fontNormal, dc.device());
    const QFontMetrics fmSmall(fontSmall, dc.device());
    int W = 0, H = 0, hSup = 0, hSub = 0;
    bool bSup = false, bSub = false;
    for (const FormulaPiece& piece : ParseFormula(strText)) {
        const QString s = PieceText(qText, strText, piece);
        if (piece.m_nKind == FPK_NORMAL) {
            W += fmNormal.horizontalAdvance(s);
            H = std::max(H, fmNormal.height());
        } else {
            W += fmSmall.horizontalAdvance(s);
            if (piece.m_nKind == FPK_SUPER) {
                hSup = std::max(hSup, fmSmall.height());
                bSup = true;
            } else {
                hSub = std::max(hSub, fmSmall.height());
                bSub = true;
            }
        }
    }
    int cy = H;
    // Scripts meet at the middle of the normal line, so a script adds just the part that exceeds
    // half of H. With H 16 and both scripts 10 high, each adds 10 - 8 = 2 and cy becomes 20.
    if (bSup)
        cy += std::max(0, hSup - H / 2);
    if (bSub)
        cy += std::max(0, hSub - H / 2);
    return QSize(W, cy);
}

int DrawFormula(QPainter& dc, const std::string& strText, const QRect& rc, const QFont& fontNormal,
                const QFont& fontSmall) {
    if (strText.empty())
        return rc.left();
    const QFont fontOld = dc.font();
    const QString qText = QStringFromCp1251(strText);
    const QFontMetrics fmNormal(fontNormal, dc.device());
    const QFontMetrics fmSmall(fontSmall, dc.device());
    const int base = rc.top() + fmNormal.height() / 2;
    const int right0 = rc.left() + rc.width(); // exclusive right edge
    int x = rc.left();
    for (const FormulaPiece& piece : ParseFormula(strText)) {
        const QString s = PieceText(qText, strText, piece);
        if (piece.m_nKind != FPK_SUPER) {
            // Normal text hangs from the top, a subscript from the middle line.
            const bool bNormal = piece.m_nKind == FPK_NORMAL;
            const QFontMetrics& fm = bNormal ? fmNormal : fmSmall;
            dc.setFont(bNormal ? fontNormal : fontSmall);
            dc.drawText(QPoint(x, (bNormal ? rc.top() : base) + fm.ascent()), s);
            x += fm.horizontalAdvance(s);
            // The piece is already drawn whole here, so the returned x may lie beyond right0.
            if (x >= right0)
                break;
        } else {
            dc.setFont(fontSmall);
            const int ws = fmSmall.horizontalAdvance(s);
            const int hs = fmSmall.height();
            // Unlike the other pieces, a superscript has its end capped at the last pixel inside
            // rc. With rc from 0, 100 wide, x 95 and ws 10, the end is 99 and drawing stops;
            // normal text of that width would return 105.
            const int end = std::min(x + ws, right0 - 1);
            dc.drawText(QPoint(x, base - hs + fmSmall.ascent()), s);
            x = end;
            if (end == right0 - 1)
                break;
        }
    }
    dc.setFont(fontOld);
    return x;
}
