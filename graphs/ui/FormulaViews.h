// Names shown in lists and headers as the graphs draw them: sub- and
// superscripts instead of the raw markup. What the items hold, what the
// clipboard copies and what the edit boxes show stay the raw names.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class QComboBox;

/// True when strText carries markup ('_' or '^') that a formula draws.
bool HasFormulaMarkup(const QString& strText);

/// Draws strText as a formula in rc, placed by nAlign (its horizontal part)
/// and centred vertically, in font with the graphs' script proportion; the
/// pen is the caller's.
void DrawFormulaIn(QPainter& dc, const QString& strText, const QRect& rc, Qt::Alignment nAlign,
                   const QFont& font);

/// A header whose section texts are drawn as formulas; plain texts are drawn
/// as any header draws them.
class CFormulaHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CFormulaHeader(Qt::Orientation nOrientation, QWidget* pParent = nullptr);

protected:
    void paintSection(QPainter* pPainter, const QRect& rect, int nSection) const override;
};

/// An item delegate that draws the display text of list items and cells as a
/// formula.
class CFormulaItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    /// Tall enough for the scripts of a formula.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// Draws the items of pCombo's list and its shown item as formulas.
void ShowFormulasIn(QComboBox* pCombo);
