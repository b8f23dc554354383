// Dialog 143 "Свойства (pX)": the species, the negative logarithm and the
// legends of the logarithmic graph.
#pragma once

#include "graphs/Graphics.h"

#include <QDialog>

#include <functional>

class CSpeciesCheckList;
class CSystem;
class QCheckBox;

class CPXPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    /// solids: the solid phases drawn, listed when sys has some.
    CPXPropertiesDlg(const CSystem& sys, const SpeciesSet& set, bool bNegativeLog, bool bLegend,
                     const SolidSet& solids = SolidSet(), QWidget* pParent = nullptr);

    // What OK hands back (read from the controls by accept).
    SpeciesSet m_set;
    SolidSet m_solids;
    bool m_bNegativeLog;
    bool m_bLegend;

    QCheckBox* m_pNegativeLog;  // 1038
    QCheckBox* m_pLegend;       // 1019
    CSpeciesCheckList* m_pList; // 1050
    CSpeciesCheckList* m_pSolidList = nullptr; // 33250, only with solid phases

    void accept() override;

private:
    /// fn on the species list and, when there is one, the solids list.
    void ForEachList(const std::function<void(CSpeciesCheckList*)>& fn);
};
