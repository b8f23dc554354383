// Dialog 172 "Цвета": the 64 curve and legend colours of the graphs.
#pragma once

#include "graphs/Graphics.h"

#include <QDialog>

class CColorView;

class CChangeColorDlg : public QDialog {
    Q_OBJECT
public:
    CChangeColorDlg(CGraphics& graphics, QWidget* pParent = nullptr);

    /// The colours being edited; OK copies them into the graphics.
    COLORREF m_aColors[GRAPH_COLORS];
    CColorView* m_pView; // over static 1023

    void accept() override;

private:
    void OnDefaults();
    void OnOneForAll();

    CGraphics& m_graphics;
};
