/*
 * Shows an array of colours as a grid of cells and lets the user select and change one by mouse or
 * keyboard. The array belongs to the caller and is edited in place, so it must stay alive while
 * the view uses it. SetColors derives the grid from the number of colours, and painting and hit
 * testing both compute the cell size from the current widget size. Selection changes go through
 * SetSelected, which refuses indices outside the array, and colour changes go through
 * EditSelectedColor.
 */
#include "graphs/ui/ColorView.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

// A COLORREF keeps red in the lowest byte and blue in the third: 0x00FF8000 is red 0, green 128,
// blue 255.
QColor ColorFromRef(COLORREF clr) {
    return QColor(clr & 0xFF, (clr >> 8) & 0xFF, (clr >> 16) & 0xFF);
}

// The inverse of ColorFromRef; alpha has no place in the value and is dropped.
COLORREF RefFromColor(const QColor& clr) {
    return static_cast<COLORREF>(clr.red()) | (static_cast<COLORREF>(clr.green()) << 8) |
           (static_cast<COLORREF>(clr.blue()) << 16);
}

bool ChooseGraphColor(COLORREF& clr, QWidget* pParent) {
    const QColor chosen =
        QColorDialog::getColor(ColorFromRef(clr), pParent, DlgText(res::TXT_COLOR_DLG_CAPTION),
                               QColorDialog::DontUseNativeDialog);
    // An invalid colour means the dialog was cancelled; clr then keeps its value.
    if (!chosen.isValid())
        return false;
    clr = RefFromColor(chosen);
    return true;
}

CColorView::CColorView(QWidget* pParent) : QWidget(pParent) {
    // Focus by Tab only: a click on an unfocused palette takes the focus itself
    // and selects nothing.
    setFocusPolicy(Qt::TabFocus);
    // Qt does not erase the background with this attribute, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CColorView::SetColors(COLORREF* pColors, int n) {
    m_pColors = pColors;
    m_nColors = pColors != nullptr ? n : 0;
    // The grid is as near to square as whole columns allow, with the rows rounded up: 64 colours
    // give 8 by 8, and 10 give 3 columns and 4 rows.
    m_nColumns = m_nColors > 0 ? static_cast<int>(std::sqrt(static_cast<double>(m_nColors))) : 0;
    m_nRows = m_nColumns > 0 ? (m_nColors + m_nColumns - 1) / m_nColumns : 0;
    // A shorter array could leave the selection past its end, so it returns to the first cell.
    if (m_nSelected >= m_nColors)
        m_nSelected = 0;
    update();
}

void CColorView::SetSelected(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nColors || nIndex == m_nSelected)
        return;
    // The old cell is marked for repainting before the index changes; otherwise its frame would
    // stay on screen.
    update(CellRect(m_nSelected));
    m_nSelected = nIndex;
    update(CellRect(m_nSelected));
}

int CColorView::CellWidth() const {
    return m_nColumns > 0 ? width() / m_nColumns : 0;
}

int CColorView::CellHeight() const {
    return m_nRows > 0 ? height() / m_nRows : 0;
}

QRect CColorView::CellRect(int nIndex) const {
    if (m_nColumns <= 0)
        return {};
    const int cw = CellWidth(), ch = CellHeight();
    const int c = nIndex % m_nColumns, r = nIndex / m_nColumns;
    // Both corners are inclusive and leave a one-pixel gap between cells: with a width of 28, cell
    // 0 covers x = 1 to 27 and cell 1 covers 29 to 55.
    return QRect(QPoint(1 + c * cw, r * ch + 1), QPoint(c * cw + cw - 1, (r + 1) * ch - 1));
}

void CColorView::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    const QColor clrFace = palette().color(QPalette::Button);
    dc.fillRect(rect(), hasFocus() ? QColor(Qt::white) : clrFace);
    // With no colours there is neither a cell to fill nor a selection to frame, and m_pColors may
    // be null.
    if (m_nColumns <= 0)
        return;
    const int cw = CellWidth(), ch = CellHeight();
    dc.fillRect(QRect(QPoint(1, 1), QPoint(m_nColumns * cw, m_nRows * ch)), clrFace);
    for (int i = 0; i < m_nColors; ++i)
        dc.fillRect(CellRect(i), ColorFromRef(m_pColors[i]));

    // The selected cell: a raised frame and a focus rectangle inside it.
    const QRect rc = CellRect(m_nSelected);
    const int l = rc.left(), t = rc.top(), r = l + cw - 2, b = t + ch - 2;
    dc.setPen(palette().color(QPalette::Light));
    dc.drawLine(l, t, r, t);
    dc.drawLine(l, t, l, b);
    dc.setPen(palette().color(QPalette::Dark));
    dc.drawLine(r, t, r, b);
    dc.drawLine(l, b, r, b);
    dc.setPen(QPen(Qt::black, 1, Qt::DotLine));
    dc.drawRect(QRect(QPoint(l + 1, t + 1), QPoint(l + cw - 3, t + ch - 3)));
}

void CColorView::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() != Qt::LeftButton)
        return;
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    const int cw = CellWidth(), ch = CellHeight();
    if (cw <= 0 || ch <= 0)
        return;
    const QPoint pt = pEvent->position().toPoint();
    const int c = pt.x() / cw, r = pt.y() / ch;
    // The column test is needed because the widget can be wider than its cells: at 226 pixels, x =
    // 225 gives column 8 of 0 to 7, which would otherwise select the first cell of the next row.
    if (c < m_nColumns && r * m_nColumns + c < m_nColors)
        SetSelected(r * m_nColumns + c);
}

// Edits the selected cell without looking up the one under the pointer; if the view already had
// the focus, the first press of the double click has selected it.
void CColorView::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && hasFocus())
        EditSelectedColor();
}

// Moves past an end wrap to the last or first cell, not within the row or column. In a grid of 64
// with 8 columns, Up from 10 goes to 2, Up from 3 goes to 63, and Down from 60 goes to 0.
void CColorView::keyPressEvent(QKeyEvent* pEvent) {
    if (m_nColors <= 0)
        return QWidget::keyPressEvent(pEvent);
    const int n = m_nColors;
    switch (pEvent->key()) {
    case Qt::Key_Space:
        EditSelectedColor();
        break;
    case Qt::Key_Left:
        SetSelected(m_nSelected > 0 ? m_nSelected - 1 : n - 1);
        break;
    case Qt::Key_Up:
        SetSelected(m_nSelected - m_nColumns >= 0 ? m_nSelected - m_nColumns : n - 1);
        break;
    case Qt::Key_Right:
        SetSelected(m_nSelected + 1 < n ? m_nSelected + 1 : 0);
        break;
    case Qt::Key_Down:
        SetSelected(m_nSelected + m_nColumns < n ? m_nSelected + m_nColumns : 0);
        break;
    default:
        // The base class ignores the key, which lets it travel on to the dialog, for instance
        // Escape.
        QWidget::keyPressEvent(pEvent);
    }
}

void CColorView::EditSelectedColor() {
    if (m_nColors <= 0)
        return;
    // The choice is made on a copy, so the array changes only after the user confirms.
    COLORREF clr = m_pColors[m_nSelected];
    if (ChooseGraphColor(clr, this)) {
        m_pColors[m_nSelected] = clr;
        update(CellRect(m_nSelected));
    }
}

// The background colour depends on the focus, so the whole view is repainted, here and when the
// focus is lost.
void CColorView::focusInEvent(QFocusEvent*) {
    update();
}

void CColorView::focusOutEvent(QFocusEvent*) {
    update();
}
