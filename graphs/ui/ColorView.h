// CColorView: the palette of graph colours, a grid of cells of which one is
// selected; the arrows move the selection (wrapping at the ends), Space or a
// double click edit the selected colour.
#pragma once

#include "graphs/Graphics.h"

#include <QWidget>

class CColorView : public QWidget {
    Q_OBJECT
public:
    explicit CColorView(QWidget* pParent = nullptr);

    /// Shows and edits pColors[0..n-1] (not owned).
    void SetColors(COLORREF* pColors, int n);
    int GetSelected() const { return m_nSelected; }
    void SetSelected(int nIndex);
    int Columns() const { return m_nColumns; }
    int Rows() const { return m_nRows; }
    /// Opens the standard colour dialog on the selected colour; OK replaces it.
    void EditSelectedColor();

    /// Rectangle of cell nIndex as painted (right and bottom exclusive).
    QRect CellRect(int nIndex) const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    int CellWidth() const;
    int CellHeight() const;

    int m_nSelected = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nColors = 0;
    COLORREF* m_pColors = nullptr;
};

/// The standard colour dialog (every colour allowed) started on clr; true and
/// the chosen colour in clr on OK.
bool ChooseGraphColor(COLORREF& clr, QWidget* pParent);

QColor ColorFromRef(COLORREF clr);
COLORREF RefFromColor(const QColor& clr);
