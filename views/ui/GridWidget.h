// CGridWidget: the grid of the data views, a QTableView over a CGridModel.
// Row 0 and column 0 of the model are the fixed header row and column; the
// current cell and the selection are given as Row, Col, RowSel, ColSel in the
// same numbering. Cells are formatted only when painted. Typed characters,
// F2, the Menu key and the right button are reported as the grid's four
// events instead of editing in place: values are typed in the view's edit box.
#pragma once

#include "views/GridModel.h"

#include <QAbstractTableModel>
#include <QTableView>

class CGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CGridTableModel(CGridModel& model, QObject* pParent = nullptr);
    /// Takes the model's shape anew and repaints everything shown.
    void Reload();
    /// Repaints the shown cells without a change of shape.
    void Repaint();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

private:
    CGridModel& m_model;
};

class CGridWidget : public QTableView {
    Q_OBJECT
public:
    explicit CGridWidget(CGridModel& model, QWidget* pParent = nullptr);

    CGridTableModel& GetTableModel() { return m_tableModel; }
    /// Current cell and selection corner, header row and column counted: the
    /// current cell is where the selection started, the corner is the end a
    /// Shift+click, a Shift+arrow or a drag moves.
    CGridSel GetSel() const;
    /// The current cell (the selection's fixed corner) as a model index.
    QModelIndex CurrentCellIndex() const;
    /// Makes (nRow, nCol) current, selecting it alone.
    void SetCurrentCell(int nRow, int nCol);
    /// Makes (nRow, nCol) current and selects from it to (nRowSel, nColSel).
    void SetSelection(int nRow, int nCol, int nRowSel, int nColSel);
    /// Text of the current cell (UTF-8).
    std::string GetCurrentText() const;
    /// Widens each column to show its header text; the cells are not measured,
    /// which would format them all.
    void FitColumnsToHeaders();
    /// Makes the cell below the current one current; nothing on the last row.
    void MoveDown();
    /// Top-left of the current cell in this widget's coordinates.
    QPoint GetCurrentCellPos() const;

signals:
    void SelChange();
    void KeyPressed(const QString& strText);
    void KeyDown(int nKey, Qt::KeyboardModifiers modifiers);
    void MouseDown(Qt::MouseButton button, const QPoint& pos);
    /// Ctrl+C or Ctrl+Insert in the grid: the view copies the block.
    void CopyRequested();
    /// Ctrl+V or Shift+Insert in the grid: the view pastes a block, if it takes one.
    void PasteRequested();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    CGridModel& m_model;
    CGridTableModel m_tableModel;
};
