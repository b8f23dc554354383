// Drawing of marked-up texts ("H^+", "SO_4^{2-}") with sub- and superscripts
// in a smaller font. Texts are code page 1251, like the names they show.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>

class QPainter;

/// cp1251 bytes to a QString; one character per byte.
QString QStringFromCp1251(const std::string& strText);

/// Width and height of strText as DrawFormula draws it with the same fonts,
/// measured on the painter's device. The painter's font is not changed.
QSize MeasureFormula(QPainter& dc, const std::string& strText, const QFont& fontNormal,
                     const QFont& fontSmall);

/// Draws strText from the top-left corner of rc: normal runs on the line,
/// scripts in fontSmall around the middle of the line. A piece that reaches
/// rc.right() + 1 is drawn whole and ends the drawing. Returns the x where
/// the drawing ended (rc.left() for an empty text). Text colour and
/// background are the caller's; the painter's font is put back.
int DrawFormula(QPainter& dc, const std::string& strText, const QRect& rc, const QFont& fontNormal,
                const QFont& fontSmall);
