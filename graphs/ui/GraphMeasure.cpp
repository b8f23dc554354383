/*
 * Answers the layout code's size questions with the font metrics of the painter's device: plain
 * text is measured in the normal font alone, formulas through the painter with both fonts.
 */
#include "graphs/ui/GraphMeasure.h"

#include "graphs/ui/FormulaText.h"

#include <QPainter>

CPainterMeasure::CPainterMeasure(QPainter& dc, const QFont& fontNormal, const QFont& fontSmall)
    : m_dc(dc), m_fontNormal(fontNormal), m_fontSmall(fontSmall), m_fm(fontNormal, dc.device()) {}

GraphSize CPainterMeasure::MeasureText(const std::string& strText) const {
    return {m_fm.horizontalAdvance(QStringFromCp1251(strText)), m_fm.height()};
}

GraphSize CPainterMeasure::MeasureFormula(const std::string& strText) const {
    const QSize s = ::MeasureFormula(m_dc, strText, m_fontNormal, m_fontSmall);
    return {s.width(), s.height()};
}
