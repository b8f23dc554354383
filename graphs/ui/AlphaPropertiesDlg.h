// Dialog 168 "Свойства (Распределение частиц)": the species, the total
// component Bj, the logarithmic scale, the stoichiometric weights and the
// legends of the fraction distributions.
#pragma once

#include "graphs/Graphics.h"

#include <QDialog>

#include <functional>

class CSpeciesCheckList;
class CSystem;
class QCheckBox;
class QComboBox;
class QLabel;

class CAlphaPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    CAlphaPropertiesDlg(const CSystem& sys, const SpeciesSet& set, int nTotalComponent,
                        int nCoefComponent, bool bLegend, bool bLog, bool bStoich,
                        const SolidSet& solids = SolidSet(), QWidget* pParent = nullptr);

    // What OK hands back.
    SpeciesSet m_set;
    SolidSet m_solids;
    int m_nTotalComponent;
    int m_nCoefComponent;
    bool m_bLegend;
    bool m_bLog;
    bool m_bStoich;

    QCheckBox* m_pLog;            // 1064
    QCheckBox* m_pStoich;         // 1066
    QLabel* m_pCoefLabel;         // 1020, shown while 1066 is checked
    QComboBox* m_pCoefComponent;  // 1067, shown while 1066 is checked
    QCheckBox* m_pLegend;         // 1019
    CSpeciesCheckList* m_pList;   // 1065
    QComboBox* m_pTotalComponent; // 1063
    CSpeciesCheckList* m_pSolidList = nullptr; // 33251, only with solid phases

    void accept() override;

private:
    /// "!": exactly the species that contain the component chosen in 1063.
    void OnComponentSpecies();
    void ShowCoefControls();
    /// fn on the species list and, when there is one, the solids list.
    void ForEachList(const std::function<void(CSpeciesCheckList*)>& fn);
    /// Whether the stoichiometric weights, taken from a component other than
    /// Bj, give a weight of 0 to a checked species of Bj.
    bool WeightsDropSpeciesOfBj() const;

    const CSystem& m_sys;
};
