// Text sizes of a graph measured on a painter's device with the graph fonts.
#pragma once

#include "graphs/GraphLayout.h"

#include <QFont>
#include <QFontMetrics>

class QPainter;

class CPainterMeasure : public IGraphMeasure {
public:
    CPainterMeasure(QPainter& dc, const QFont& fontNormal, const QFont& fontSmall);
    GraphSize MeasureText(const std::string& strText) const override;
    GraphSize MeasureFormula(const std::string& strText) const override;

private:
    QPainter& m_dc;
    const QFont& m_fontNormal;
    const QFont& m_fontSmall;
    QFontMetrics m_fm;
};
