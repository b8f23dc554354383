// Dialog 177 "Свойства (Сумма концентраций)": the species of the weighted
// sum with their coefficients, the logarithmic scale and the legend.
#pragma once

#include "graphs/Graphics.h"

#include <QDialog>

#include <functional>
#include <vector>

class CCheckEditBox;
class CSystem;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CSumPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    /// Coefficients are edited on a working copy of graphics.m_Sum.m_aCoef,
    /// written back by OK.
    CSumPropertiesDlg(const CSystem& sys, CGraphics& graphics, const SpeciesSet& set, bool bLegend,
                      bool bLog, QWidget* pParent = nullptr);

    // What OK hands back (besides m_aCoef, written by accept).
    SpeciesSet m_set;
    bool m_bLegend;
    bool m_bLog;
    /// The coefficients being edited, one per species.
    std::vector<double> m_aCoef;

    QCheckBox* m_pLog;       // 1064
    QCheckBox* m_pLegend;    // 1019
    CCheckEditBox* m_pList;  // 1077
    QLineEdit* m_pCoef;      // 1026
    QComboBox* m_pComponent; // 1063

    void accept() override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void ShowCurrentCoef();
    /// Enter in the edit: stores a good number for the current species.
    void CommitCoef();
    void SelectWhere(const std::function<bool(int)>& fnOn);
    double M(int j, int c) const;

    const CSystem& m_sys;
    CGraphics& m_graphics;
};
