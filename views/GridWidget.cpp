/*
 * Puts a CGridModel on screen as a Qt table. CGridTableModel offers the model's data cells to Qt
 * and its row 0 and column 0 as headers, a delegate paints the cells, and CGridWidget turns
 * selection changes, right clicks and certain keys into signals for its owner. Grid positions of
 * data start at 1 and Qt indexes at 0, so every crossing between them shifts by one. Reload must
 * follow a change of shape, because the row and column counts come from the last Refresh; Repaint
 * is enough when only texts changed.
 */
#include "views/GridWidget.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

CGridTableModel::CGridTableModel(CGridModel& model, QObject* pParent)
    : QAbstractTableModel(pParent), m_model(model) {}

// Refresh changes the counts Qt reads, so it has to run between the two reset calls. A reset also
// clears the view's current cell and selection; a caller who wants to keep them reads GetSel
// before and calls SetSelection after.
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

// A valid parent has no children, since this is a table and not a tree. The header row is taken
// off, and the lower bound keeps the count at 0 before the first Refresh, when GetRows is still 0.
int CGridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_model.GetRows() - 1, 0);
}

int CGridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : std::max(m_model.GetCols() - 1, 0);
}

QVariant CGridTableModel::data(const QModelIndex& index, int nRole) const {
    if (nRole != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return QString::fromStdString(m_model.GetText(index.row() + 1, index.column() + 1));
}

// Section numbers leave out the header, so vertical section 4 shows GetText(5, 0). Roles other
// than the text, such as alignment and font, keep Qt's defaults.
QVariant CGridTableModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const {
    if (nRole != Qt::DisplayRole)
        return QAbstractTableModel::headerData(nSection, orientation, nRole);
    const std::string str = orientation == Qt::Horizontal ? m_model.GetText(0, nSection + 1)
                                                          : m_model.GetText(nSection + 1, 0);
    return QString::fromStdString(str);
}

namespace {

// Paints a cell as a spreadsheet does: the text on one line, the selection
// in the highlight colour. The style's item painting costs several times
// as much per cell, which a screen of a large grid feels on every scroll.
class CCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool bSelected = (option.state & QStyle::State_Selected) != 0;
        const QPalette::ColorGroup group =
            (option.state & QStyle::State_Active) != 0 ? QPalette::Active : QPalette::Inactive;
        // An unselected cell is not filled, so the view's own background shows through.
        if (bSelected)
            pPainter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        pPainter->setPen(
            option.palette.color(group, bSelected ? QPalette::HighlightedText : QPalette::Text));
        pPainter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                           index.data(Qt::DisplayRole).toString());
        if ((option.state & QStyle::State_HasFocus) != 0) { // the current cell
            pPainter->setPen(option.palette.color(group, QPalette::Text));
            // An outline drawn with a pen reaches one pixel past the rectangle's right and bottom
            // edges; the smaller rectangle keeps it inside the cell, so neighbours need no
            // repainting.
            pPainter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }
};

} // namespace

CGridWidget::CGridWidget(CGridModel& model, QWidget* pParent)
    : QTableView(pParent), m_model(model), m_tableModel(model, this) {
    setModel(&m_tableModel);
    // The view does not take ownership of a delegate; the parent passed here is what deletes it.
    setItemDelegate(new CCellDelegate(this));
    // Qt never opens an editor of its own; editing starts from the KeyPressed and KeyDown signals.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Tab moves the focus out of the grid instead of to the next cell.
    setTabKeyNavigation(false);
    // One line per cell: wrapping would lay out every painted text twice.
    setWordWrap(false);
    // Fixed sizes: measuring every row of a 10 000-point grid would format it all.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(90);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The selection model exists only since setModel above, and another setModel would replace it
    // and leave this connection behind.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { emit SelChange(); });
}

// Without a current cell the default selection is returned, cell (1, 1), even when the grid is
// empty.
CGridSel CGridWidget::GetSel() const {
    CGridSel sel;
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return sel;
    sel.m_nRow = sel.m_nRowSel = current.row() + 1;
    sel.m_nCol = sel.m_nColSel = current.column() + 1;
    // The corner of the selection opposite the current cell.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (!range.contains(current))
            continue;
        // If the current cell is on the top edge the opposite corner is at the bottom, otherwise
        // at the top. With Qt rows 2 to 5 selected and row 5 current, m_nRow is 6 and m_nRowSel is
        // 3. Columns work the same way.
        sel.m_nRowSel = (range.top() == current.row() ? range.bottom() : range.top()) + 1;
        sel.m_nColSel = (range.left() == current.column() ? range.right() : range.left()) + 1;
        break;
    }
    return sel;
}

void CGridWidget::SetCurrentCell(int nRow, int nCol) {
    SetSelection(nRow, nCol, nRow, nCol);
}

void CGridWidget::SetSelection(int nRow, int nCol, int nRowSel, int nColSel) {
    const QModelIndex current = m_tableModel.index(nRow - 1, nCol - 1);
    if (!current.isValid())
        return;
    // The current cell moves first without touching the selection, which is then replaced as a
    // whole. SelChange can therefore come twice, the first time with the old selection still in
    // place.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QModelIndex corner = m_tableModel.index(nRowSel - 1, nColSel - 1);
    selectionModel()->select(QItemSelection(current, corner.isValid() ? corner : current),
                             QItemSelectionModel::ClearAndSelect);
}

void CGridWidget::FitColumnsToHeaders() {
    const QFontMetrics metrics(horizontalHeader()->font());
    const int nMin = horizontalHeader()->defaultSectionSize();
    for (int c = 0; c < m_tableModel.columnCount(); ++c) {
        const QString strHeader =
            m_tableModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Only header texts are measured, so the cost does not grow with the rows. With the
        // default of 90, a header 100 pixels wide gets 124 and one of 50 stays at 90.
        setColumnWidth(c, std::max(nMin, metrics.horizontalAdvance(strHeader) + 24));
    }
}

std::string CGridWidget::GetCurrentText() const {
    const CGridSel sel = GetSel();
    return m_model.GetText(sel.m_nRow, sel.m_nCol);
}

QPoint CGridWidget::GetCurrentCellPos() const {
    // visualRect counts from the viewport, which lies beside and below the headers, so the point
    // is mapped to the widget's own coordinates.
    return viewport()->mapTo(this, visualRect(currentIndex()).topLeft());
}

void CGridWidget::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->matches(QKeySequence::Copy) ||
        (pEvent->key() == Qt::Key_Insert && pEvent->modifiers() == Qt::ControlModifier)) {
        emit CopyRequested();
        return;
    }
    if (pEvent->matches(QKeySequence::Paste))
        return; // nothing is ever pasted into the grid itself
    const QString strText = pEvent->text();
    const bool bCommand = (pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
    // Printable keys go out as text before the base class sees them, which would otherwise use
    // them to search for a matching cell. Ctrl and Alt combinations are left to the later
    // branches.
    if (!bCommand && !strText.isEmpty() && strText.at(0).isPrint()) {
        emit KeyPressed(strText);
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
        // The press is not passed on, so a right click leaves the current cell and selection as
        // they are. The event's own position is relative to the viewport; going through the global
        // one gives widget coordinates.
        emit MouseDown(pEvent->button(), mapFromGlobal(pEvent->globalPosition().toPoint()));
        return;
    }
    QTableView::mousePressEvent(pEvent);
}

// The current cell can move without any change of selection, as in SetSelection, so this signal is
// needed besides the one connected in the constructor.
void CGridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    emit SelChange();
}
