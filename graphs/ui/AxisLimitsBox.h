// The limits and tick step of one axis in the axis dialog: automatic, or
// the minimum, maximum and step the user writes (for the publication style).
#pragma once

#include "graphs/GraphStyle.h"

#include <QGroupBox>

class QCheckBox;
class QLineEdit;

class CAxisLimitsBox : public QGroupBox {
    Q_OBJECT
public:
    CAxisLimitsBox(const QString& strTitle, const GraphAxisLimits& limits,
                   QWidget* pParent = nullptr);

    /// Reads the fields back into limits. False, with the field focused and
    /// nothing changed, when a field is not a number or the ends are not
    /// minimum < maximum or the step is negative.
    bool ReadBack(GraphAxisLimits& limits);

    QCheckBox* m_pAuto;
    QLineEdit* m_pMin;
    QLineEdit* m_pMax;
    QLineEdit* m_pStep; ///< empty: the nice-number rule

private:
    void EnableFields();
};
