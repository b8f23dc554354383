// Dialog 167 "Ось обсцисс (X)": the X quantity of a graph and its indices.
#pragma once

#include "graphs/GraphStyle.h"
#include "graphs/Graphics.h"

#include <QDialog>

class CAxisLimitsBox;
class CSystem;
class QCheckBox;
class QComboBox;
class QLabel;

class CAxeXDialog : public QDialog {
    Q_OBJECT
public:
    CAxeXDialog(const CSystem& sys, const GraphAxis& axis, QWidget* pParent = nullptr);

    /// The axis as the controls leave it; OK keeps it as it stands.
    GraphAxis m_axis;

    QComboBox* m_pKind; // 1057
    QComboBox* m_pI;    // 1058
    QComboBox* m_pK;    // 1059
    QLabel* m_pLabelI;  // 1061
    QLabel* m_pLabelK;  // 1060
    QCheckBox* m_pLog;  // 1062

    /// Adds the limits and tick steps of both axes (publication style);
    /// OK then reads them into m_limitsX and m_limitsY, or stays open on a
    /// field that does not read.
    void AddLimits(const GraphAxisLimits& limitsX, const GraphAxisLimits& limitsY);
    GraphAxisLimits m_limitsX, m_limitsY;
    CAxisLimitsBox* m_pLimitsX = nullptr;
    CAxisLimitsBox* m_pLimitsY = nullptr;

    void accept() override;

private:
    /// Fills and shows the index lists for m_axis.m_nXKind.
    void SetupDependent();
    void FillNames(QComboBox* pCombo, int nCount, int nSel);

    const CSystem& m_sys;
};
