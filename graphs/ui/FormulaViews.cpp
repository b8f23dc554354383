/*
 * Shows marked-up names as formulas in headers, item views and closed combo boxes. The three
 * painters work alike: HasFormulaMarkup picks the texts concerned, the style draws the element
 * without its text, and DrawFormulaIn places the formula in the text area. Texts without markup go
 * to the stock Qt painting. ShowFormulasIn equips a combo box with both parts it needs, the
 * delegate for its list and an event filter for its closed state.
 */
#include "graphs/ui/FormulaViews.h"

#include "graphs/ui/FormulaText.h"
#include "platform/CodePage.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <algorithm>

namespace {

// The script font of a widget's font, in the graphs' proportion (5/8).
QFont ScriptFont(const QFont& font) {
    // A QFont holds its size in pixels or in points, and pixelSize() is -1 for the latter, so the
    // unit in use is the one scaled. 16 pixels give 10 and 10 points give 6.25; the lower limit of
    // 1 keeps tiny fonts from reaching size 0, which Qt rejects.
    QFont f(font);
    if (font.pixelSize() > 0)
        f.setPixelSize(std::max(1, font.pixelSize() * 5 / 8));
    else
        f.setPointSizeF(std::max(1.0, font.pointSizeF() * 5 / 8));
    return f;
}

} // namespace

void DrawFormulaIn(QPainter& dc, const QString& strText, const QRect& rc, Qt::Alignment nAlign,
                   const QFont& font) {
    std::string strCp1251;
    platform::Utf8ToCp1251(strText.toStdString(), strCp1251);
    const QFont fontSmall = ScriptFont(font);
    const QSize size = MeasureFormula(dc, strCp1251, font, fontSmall);
    int x = rc.left();
    // The offset is held at zero or more, so a formula wider than rc starts at its left edge and
    // loses its end rather than its beginning. In a rectangle from 0, 100 wide, a formula of 40
    // starts at 30 when centred and at 60 when right-aligned.
    if (nAlign & Qt::AlignHCenter)
        x = rc.left() + std::max(0, (rc.width() - size.width()) / 2);
    else if (nAlign & Qt::AlignRight)
        x = std::max(rc.left(), rc.right() + 1 - size.width());
    const int y = rc.top() + (rc.height() - size.height()) / 2;
    dc.save();
    // DrawFormula draws the piece that crosses the right edge whole, so the clip is what cuts it
    // off at rc. The save and restore around it give the caller its own clip back.
    dc.setClipRect(rc);
    DrawFormula(dc, strCp1251, QRect(x, y, rc.right() + 1 - x, size.height()), font, fontSmall);
    dc.restore();
}

namespace {

// The closed combo box: its frame and arrow as usual, the shown item as a formula.
class CFormulaComboPainter : public QObject {
public:
    // The combo box is the parent as well as the target, so the filter is deleted along with it.
    explicit CFormulaComboPainter(QComboBox* pCombo) : QObject(pCombo), m_pCombo(pCombo) {}

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        // Returning false passes the event on to the combo box. Editable boxes are left out
        // because their line edit shows the raw text.
        if (pWatched != m_pCombo || pEvent->type() != QEvent::Paint || m_pCombo->isEditable() ||
            !HasFormulaMarkup(m_pCombo->currentText()))
            return false;
        QStylePainter dc(m_pCombo);
        QStyleOptionComboBox option;
        // initFrom fills just the general widget fields such as rectangle, palette and state; the
        // combo box fields have to be set by hand.
        option.initFrom(m_pCombo);
        option.editable = false;
        option.frame = true;
        option.currentText.clear();
        dc.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect rc = m_pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, m_pCombo);
        dc.setPen(m_pCombo->palette().color(
            m_pCombo->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        DrawFormulaIn(dc, m_pCombo->currentText(), rc.adjusted(2, 0, -2, 0), Qt::AlignLeft,
                      m_pCombo->font());
        // True ends the handling of the event; otherwise the combo box would paint itself again,
        // raw text included, over the formula.
        return true;
    }

private:
    QComboBox* m_pCombo;
};

} // namespace

bool HasFormulaMarkup(const QString& strText) {
    return strText.contains(QLatin1Char('^')) || strText.contains(QLatin1Char('_'));
}

CFormulaHeader::CFormulaHeader(Qt::Orientation nOrientation, QWidget* pParent)
    : QHeaderView(nOrientation, pParent) {}

void CFormulaHeader::paintSection(QPainter* pPainter, const QRect& rect, int nSection) const {
    const QString strText =
        model() != nullptr ? model()->headerData(nSection, orientation()).toString() : QString();
    if (!rect.isValid() || !HasFormulaMarkup(strText)) {
        QHeaderView::paintSection(pPainter, rect, nSection);
        return;
    }
    // The section as the style draws it, without its text; then the text.
    QStyleOptionHeader option;
    // This fills what is common to the whole header; rectangle, section number and the other
    // fields of this section are set below.
    initStyleOption(&option);
    option.rect = rect;
    option.section = nSection;
    option.text.clear();
    option.textAlignment = defaultAlignment();
    if (isEnabled())
        option.state |= QStyle::State_Enabled;
    if (window()->isActiveWindow())
        option.state |= QStyle::State_Active;
    QFont font = this->font();
    if (highlightSections() && selectionModel() != nullptr) {
        // One selected cell in the column or row is enough to highlight its section. The bold font
        // also goes into the measuring in DrawFormulaIn, so alignment allows for the wider text.
        const bool bOn = orientation() == Qt::Horizontal
                             ? selectionModel()->columnIntersectsSelection(nSection, rootIndex())
                             : selectionModel()->rowIntersectsSelection(nSection, rootIndex());
        if (bOn) {
            option.state |= QStyle::State_On;
            font.setBold(true);
        }
    }
    pPainter->save();
    style()->drawControl(QStyle::CE_Header, &option, pPainter, this);
    pPainter->setPen(palette().color(QPalette::ButtonText));
    const int nMargin = style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    DrawFormulaIn(*pPainter, strText, rect.adjusted(nMargin, 0, -nMargin, 0), defaultAlignment(),
                  font);
    pPainter->restore();
}

void CFormulaItemDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    // The option passed in does not carry the text yet; initStyleOption fetches it from the index.
    // The base class gets the untouched option because it does this step itself.
    initStyleOption(&item, index);
    if (!HasFormulaMarkup(item.text)) {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    const QString strText = item.text;
    // The text is cleared in the local copy, after strText has taken it, so the style draws
    // background, selection and icon but no raw markup.
    item.text.clear();
    const QWidget* pWidget = option.widget;
    QStyle* pStyle = pWidget != nullptr ? pWidget->style() : QApplication::style();
    pStyle->drawControl(QStyle::CE_ItemViewItem, &item, pPainter, pWidget);
    const QRect rc = pStyle->subElementRect(QStyle::SE_ItemViewItemText, &item, pWidget);
    const QPalette::ColorGroup nGroup =
        (item.state & QStyle::State_Enabled) == 0 ? QPalette::Disabled : QPalette::Normal;
    pPainter->save();
    pPainter->setPen(item.palette.color(nGroup, (item.state & QStyle::State_Selected) != 0
                                                    ? QPalette::HighlightedText
                                                    : QPalette::Text));
    // The margin the style leaves round an item's text, so that formulas and
    // plain names line up.
    const int nMargin = pStyle->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, pWidget) + 1;
    DrawFormulaIn(*pPainter, strText, rc.adjusted(nMargin, 0, -nMargin, 0), item.displayAlignment,
                  item.font);
    pPainter->restore();
}

QSize CFormulaItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // Every item as tall as one with both scripts, so that a list of uniform
    // items sized by a plain first name still fits the formulas after it.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // No painter is passed in here, so a one-pixel image serves as the device to measure on.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter dc(&probe);
    const QSize sizeFormula = MeasureFormula(dc, "Hg_2^{2+}", option.font, ScriptFont(option.font));
    // With a normal height of 16 and scripts of 10, the sample measures 16 + 2 + 2 = 20, and the
    // item becomes at least 24 high.
    size.setHeight(std::max(size.height(), sizeFormula.height() + 4));
    return size;
}

void ShowFormulasIn(QComboBox* pCombo) {
    // Both helpers are children of the combo box and go with it. A further call would add another
    // event filter, so it is meant to be called once per box; FillComponentCombo checks the
    // delegate for that reason.
    pCombo->setItemDelegate(new CFormulaItemDelegate(pCombo));
    pCombo->installEventFilter(new CFormulaComboPainter(pCombo));
}
