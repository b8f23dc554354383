#include "views/ui/GridWidget.h"

#include "graphs/ui/FormulaViews.h"
#include "resources/FixedTexts.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

CGridTableModel::CGridTableModel(CGridModel& model, QObject* pParent)
    : QAbstractTableModel(pParent), m_model(model) {}

void CGridTableModel::Reload() {
    beginResetModel();
    m_model.Refresh();
    endResetModel();
}

void CGridTableModel::Repaint() {
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() > 0 ? columnCount() - 1 : 0);
}

int CGridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_model.GetRows() - 1, 0);
}

int CGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_model.GetCols() - 1, 0);
}

namespace {
const QColor kMarkedRowColor(255, 214, 214);
const QColor kMarkedHeaderColor(180, 0, 0);
} // namespace

QVariant CGridTableModel::data(const QModelIndex& index, int nRole) const {
    if (!index.isValid())
        return QVariant();
    if (nRole == Qt::DisplayRole)
        return QString::fromStdString(m_model.GetText(index.row() + 1, index.column() + 1));
    if (m_model.IsRowMarked(index.row() + 1)) {
        if (nRole == Qt::BackgroundRole)
            return kMarkedRowColor;
        if (nRole == Qt::ToolTipRole)
            return QString::fromUtf8(res::TXT_FAILED_POINT_TIP);
    }
    return QVariant();
}

QVariant CGridTableModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    const bool bMarked = orientation == Qt::Vertical && m_model.IsRowMarked(nSection + 1);
    if (bMarked && nRole == Qt::ForegroundRole)
        return kMarkedHeaderColor;
    if (bMarked && nRole == Qt::ToolTipRole)
        return QString::fromUtf8(res::TXT_FAILED_POINT_TIP);
    if (nRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    const std::string str = orientation == Qt::Horizontal ? m_model.GetText(0, nSection + 1)
                                                          : m_model.GetText(nSection + 1, 0);
    // The mark is the window's: copies and prints take the number alone.
    return QString::fromStdString(str) + (bMarked ? QStringLiteral(" \u2716") : QString());
}

namespace {

// Paints a cell as a spreadsheet does: the text on one line, the selection
// in the highlight colour, a frame round the current cell. The style's item
// painting costs several times as much per cell, which a screen of a large
// grid feels on every scroll.
class CCellDelegate : public QStyledItemDelegate {
public:
    explicit CCellDelegate(CGridWidget* pGrid) : QStyledItemDelegate(pGrid), m_pGrid(pGrid) {}
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool bSelected = (option.state & QStyle::State_Selected) != 0;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
        if (bSelected) {
            pPainter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else if (const QVariant background = index.data(Qt::BackgroundRole);
                   background.isValid()) {
            pPainter->fillRect(option.rect, background.value<QColor>());
        }
        pPainter->setPen(
            option.palette.color(group, bSelected ? QPalette::HighlightedText : QPalette::Text));
        // A name is shown as a formula; the edit box above the grid keeps its markup.
        const QString strText = index.data(Qt::DisplayRole).toString();
        const QRect rcText = option.rect.adjusted(3, 0, -3, 0);
        if (HasFormulaMarkup(strText))
            DrawFormulaIn(*pPainter, strText, rcText, Qt::AlignLeft, option.font);
        else
            pPainter->drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter, strText);
        if (m_pGrid->hasFocus() && index == m_pGrid->CurrentCellIndex()) {
            pPainter->setPen(option.palette.color(group, QPalette::Text));
            pPainter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

private:
    CGridWidget* m_pGrid;
};

} // namespace

CGridWidget::CGridWidget(CGridModel& model, QWidget* pParent)
    : QTableView(pParent), m_model(model), m_tableModel(model, this) {
    // Names in the headers are drawn as formulas; the cells hold them as typed.
    setHorizontalHeader(new CFormulaHeader(Qt::Horizontal, this));
    setVerticalHeader(new CFormulaHeader(Qt::Vertical, this));
    setModel(&m_tableModel);
    setItemDelegate(new CCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(false);
    // One line per cell: wrapping would lay out every painted text twice.
    setWordWrap(false);
    // Fixed sizes: measuring every row of a 10 000-point grid would format it all.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(90);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelChange(); });
}

// Qt's current index is the corner a Shift+click, a Shift+arrow or a drag
// moves; the grid's current cell is the corner the selection started from,
// so what is typed goes where the selection began, as in a spreadsheet.
CGridSel CGridWidget::GetSel() const {
    CGridSel sel;
    const QModelIndex moving = currentIndex();
    if (!moving.isValid())
        return sel;
    const QModelIndex current = CurrentCellIndex();
    sel.m_nRow = current.row() + 1;
    sel.m_nCol = current.column() + 1;
    sel.m_nRowSel = moving.row() + 1;
    sel.m_nColSel = moving.column() + 1;
    return sel;
}

QModelIndex CGridWidget::CurrentCellIndex() const {
    const QModelIndex moving = currentIndex();
    if (!moving.isValid())
        return moving;
    // The corner of the selection opposite the moving one.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.contains(moving))
            continue;
        return m_tableModel.index(range.top() == moving.row() ? range.bottom() : range.top(),
                                  range.left() == moving.column() ? range.right() : range.left());
    }
    return moving;
}

void CGridWidget::SetCurrentCell(int nRow, int nCol) {
    SetSelection(nRow, nCol, nRow, nCol);
}

void CGridWidget::SetSelection(int nRow, int nCol, int nRowSel, int nColSel) {
    const QModelIndex current = m_tableModel.index(nRow - 1, nCol - 1);
    if (!current.isValid())
        return;
    QModelIndex corner = m_tableModel.index(nRowSel - 1, nColSel - 1);
    if (!corner.isValid())
        corner = current;
    // Through the view first, so a later Shift+arrow extends from the
    // current cell; then the moving corner and the block.
    setCurrentIndex(current);
    selectionModel()->setCurrentIndex(corner, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(current, corner), QItemSelectionModel::ClearAndSelect);
}

void CGridWidget::FitColumnsToHeaders() {
    const QFontMetrics metrics(horizontalHeader()->font());
    const int nMin = horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < m_tableModel.columnCount(); ++c) {
        const QString strHeader =
            m_tableModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        setColumnWidth(c, std::max(nMin, metrics.horizontalAdvance(strHeader) + 24));
    }
}

void CGridWidget::MoveDown() {
    const QModelIndex current = CurrentCellIndex();
    if (current.isValid() && current.row() + 1 < m_tableModel.rowCount())
        SetCurrentCell(current.row() + 2, current.column() + 1);
}

std::string CGridWidget::GetCurrentText() const {
    const CGridSel sel = GetSel();
    return m_model.GetText(sel.m_nRow, sel.m_nCol);
}

QPoint CGridWidget::GetCurrentCellPos() const {
    return viewport()->mapTo(this, visualRect(CurrentCellIndex()).topLeft());
}

void CGridWidget::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->matches(QKeySequence::Copy) ||
        (pEvent->key() == Qt::Key_Insert && pEvent->modifiers() == Qt::ControlModifier)) {
        emit CopyRequested();
        return;
    }
    if (pEvent->matches(QKeySequence::Paste)) {
        emit PasteRequested();
        return;
    }
    const QString strText = pEvent->text();
    const bool bCommand = (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    if (!bCommand && !strText.isEmpty() && strText.at(0).isPrint()) {
        emit KeyPressed(strText);
        return;
    }
    if ((pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) &&
        (pEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        MoveDown();
        return;
    }
    if (pEvent->key() == Qt::Key_F2 || pEvent->key() == Qt::Key_Menu) {
        emit KeyDown(pEvent->key(), pEvent->modifiers());
        return;
    }
    QTableView::keyPressEvent(pEvent);
}

void CGridWidget::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::RightButton) {
        // The popup acts on the cell clicked: it becomes current, unless it
        // lies in the selection, which then stays for the block commands.
        const QModelIndex clicked = indexAt(pEvent->position().toPoint());
        if (clicked.isValid() && !selectionModel()->isSelected(clicked)) {
            SetCurrentCell(clicked.row() + 1, clicked.column() + 1);
            setFocus(Qt::MouseFocusReason);
        }
        emit MouseDown(pEvent->button(), mapFromGlobal(pEvent->globalPosition().toPoint()));
        return;
    }
    QTableView::mousePressEvent(pEvent);
}

// The frame of the current cell shows only while the grid has the focus, and
// the view repaints only Qt's own current index on a change of focus.
void CGridWidget::focusInEvent(QFocusEvent* pEvent) {
    QTableView::focusInEvent(pEvent);
    viewport()->update(visualRect(CurrentCellIndex()));
}

void CGridWidget::focusOutEvent(QFocusEvent* pEvent) {
    QTableView::focusOutEvent(pEvent);
    viewport()->update(visualRect(CurrentCellIndex()));
}

void CGridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    emit SelChange();
}
