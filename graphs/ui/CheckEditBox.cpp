/*
 * Lists species with a check square, a name and a coefficient, all drawn by a delegate rather than
 * stored as item text. An item holds just its species index; the delegate looks up the rest
 * through the pointers given to Attach, so a change in the dialog's data shows after a repaint.
 * Mouse clicks change the set through ToggleSpecies. Drawing and hit testing both take the
 * square's size from ItemHeight, so they have to be changed together.
 */
#include "graphs/ui/CheckEditBox.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/GraphText.h"
#include "graphs/Graphics.h"
#include "model/System.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

class CCheckEditDelegate : public QStyledItemDelegate {
public:
    explicit CCheckEditDelegate(CCheckEditBox* pBox) : QStyledItemDelegate(pBox), m_pBox(pBox) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // The height comes from the same function that mousePressEvent uses to find the square.
        return QSize(m_pBox->viewport()->width(), m_pBox->ItemHeight());
    }

    void paint(QPainter* dc, const QStyleOptionViewItem& opt,
               const QModelIndex& index) const override {
        // The species index comes from the item's data, where Attach put it.
        const int j = index.data(Qt::UserRole).toInt();
        const QPalette& pal = opt.palette;
        const bool bSelected = opt.state & QStyle::State_Selected;
        const QColor clrBack = pal.color(bSelected ? QPalette::Highlight : QPalette::Base);
        const QColor clrText = pal.color(bSelected ? QPalette::HighlightedText : QPalette::Text);
        // Edges as the item rectangle gives them: right and bottom exclusive.
        const int l = opt.rect.x(), t = opt.rect.y();
        const int r = l + opt.rect.width(), b = t + opt.rect.height();
        const int w = r - l, h = b - t;
        dc->save();
        dc->fillRect(opt.rect, clrBack);

        // Check square, side h - 4.
        const int sl = l + 2, st = t + 2, sr = sl + (h - 4), sb = b - 2;
        dc->setPen(QPen(Qt::black, 1));
        dc->setBrush(Qt::white);
        // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
        // hence the - 1. With a row height of 18 the square is 14 pixels wide, from x = 2 to 15.
        dc->drawRect(sl, st, sr - sl - 1, sb - st - 1);
        if (m_pBox->m_pSet != nullptr && m_pBox->m_pSet->Has(j)) {
            const QPoint aTick[] = {{sl + 4, st + 4}, {(sl + sr) / 2, sb - 4}, {sr - 4, st + 3}};
            dc->drawPolyline(aTick, 3);
        }

        dc->setPen(QPen(clrText, 1));
        dc->setFont(opt.font);
        // The coefficient takes the right third of the row: in a row 300 wide it starts 100 from
        // the right edge, and the name is confined to the space before it.
        const int nCoefLeft = r - w / 3;
        // The pointers are null until Attach is called, so each part is drawn only if its source
        // is there.
        if (m_pBox->m_pSys != nullptr && j < m_pBox->m_pSys->m_nSpecies) {
            const QRect rcName(l + h + 1, t + 1, nCoefLeft - 1 - (l + h + 1), h - 2);
            dc->drawText(rcName, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         DlgName(*m_pBox->m_pSys, j));
        }
        if (m_pBox->m_pCoef != nullptr) {
            const QRect rcCoef(nCoefLeft + 2, t, r - (nCoefLeft + 2), h);
            dc->drawText(rcCoef, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(FormatG(m_pBox->m_pCoef[j])));
        }
        if (opt.state & QStyle::State_HasFocus) {
            dc->setPen(QPen(clrText, 1, Qt::DotLine));
            dc->setBrush(Qt::NoBrush);
            dc->drawRect(l, t, w - 2, h - 2);
        }
        dc->restore();
    }

private:
    CCheckEditBox* m_pBox;
};

} // namespace

CCheckEditBox::CCheckEditBox(QWidget* pParent) : QListWidget(pParent) {
    // The view does not take ownership of a delegate; the box frees this one because it is also
    // its parent object.
    setItemDelegate(new CCheckEditDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setSortingEnabled(false);
}

// Keeps the pointers without copying, so the system, the coefficients and the set must outlive the
// list or be replaced by another call. A null system gives an empty list. When the coefficients
// change, the list has to be repainted by the caller.
void CCheckEditBox::Attach(const CSystem* pSys, const double* pCoef, SpeciesSet* pSet) {
    m_pSys = pSys;
    m_pCoef = pCoef;
    m_pSet = pSet;
    clear();
    const int ns = pSys != nullptr ? pSys->m_nSpecies : 0;
    for (int j = 0; j < ns; ++j) {
        auto* pItem = new QListWidgetItem(this);
        pItem->setData(Qt::UserRole, j);
        // Species past the 120 the graph settings cover cannot enter the sum.
        if (j >= GRAPH_SPECIES)
            pItem->setFlags(Qt::ItemIsSelectable);
    }
}

int CCheckEditBox::CurrentSpecies() const {
    const QListWidgetItem* pItem = currentItem();
    return pItem != nullptr ? pItem->data(Qt::UserRole).toInt() : -1;
}

// The range test matters for clicks as well, since itemAt also finds the disabled rows past
// GRAPH_SPECIES. The whole viewport is repainted, so no item has to be looked up.
void CCheckEditBox::ToggleSpecies(int j) {
    if (m_pSet == nullptr || j < 0 || j >= GRAPH_SPECIES)
        return;
    m_pSet->Set(j, !m_pSet->Has(j));
    viewport()->update();
}

int CCheckEditBox::ItemHeight() const {
    return fontMetrics().height() + 2; // the height of "XXX"
}

// The base class goes first, so the clicked row is already current when the square is toggled.
// Only x is compared, because itemAt has settled the row: with a height of 18, clicks from 4 to 14
// toggle, a little inside the drawn square.
void CCheckEditBox::mousePressEvent(QMouseEvent* pEvent) {
    QListWidget::mousePressEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QPoint pt = pEvent->position().toPoint();
    const QListWidgetItem* pItem = itemAt(pt);
    if (pItem != nullptr && pt.x() >= 4 && pt.x() <= ItemHeight() - 4)
        ToggleSpecies(pItem->data(Qt::UserRole).toInt());
}
