// The picture size of a graph saved as PNG, in pixels.
#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

class CGraphSizeDlg : public QDialog {
    Q_OBJECT
public:
    /// Opens on sizeStart (the window's size).
    explicit CGraphSizeDlg(const QSize& sizeStart, QWidget* pParent = nullptr);
    QSize GetSize() const;

    QSpinBox* m_pWidth;
    QSpinBox* m_pHeight;
};
