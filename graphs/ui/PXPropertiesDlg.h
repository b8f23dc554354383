// Dialog 143 "Свойства (pX)": the species, the negative logarithm and the
// legends of the logarithmic graph.
#pragma once

#include "graphs/Graphics.h"

#include <QDialog>

class CSpeciesCheckList;
class CSystem;
class QCheckBox;

class CPXPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CPXPropertiesDlg(const CSystem& sys, const SpeciesSet& set, bool bNegativeLog, bool bLegend,
                     QWidget* pParent = nullptr);

    // What OK hands back (read from the controls by accept).
    SpeciesSet m_set;
    bool m_bNegativeLog;
    bool m_bLegend;

    QCheckBox* m_pNegativeLog;  // 1038
    QCheckBox* m_pLegend;       // 1019
    CSpeciesCheckList* m_pList; // 1050

    void accept() override;
};
