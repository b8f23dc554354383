/*
 * Shows the limits and tick step of one axis as text fields and turns them back into numbers. The
 * automatic check box enables or disables the fields, and it also decides how strict ReadBack is:
 * with manual limits a bad field is refused, while with automatic ones it just keeps its former
 * value. A step of zero stands for "not given" and appears as an empty field in both directions.
 */
#include "graphs/ui/AxisLimitsBox.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "model/FormatG.h"
#include "model/ParseDouble.h"
#include "resources/FixedTexts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLineEdit* MakeNumberEdit(QWidget* pParent, double v, bool bEmpty) {
    auto* pEdit = new QLineEdit(pParent);
    if (!bEmpty)
        pEdit->setText(QString::fromStdString(FormatG(v)));
    return pEdit;
}

// Text that does not parse, or parses to infinity or NaN, puts the focus on the field with its
// text selected, ready to be overwritten.
bool ReadNumber(QLineEdit* pEdit, double& v, bool bEmptyIsZero) {
    const std::string s = pEdit->text().trimmed().toStdString();
    if (s.empty() && bEmptyIsZero) {
        v = 0.0;
        return true;
    }
    if (ParseDouble(s.c_str(), v) && std::isfinite(v))
        return true;
    pEdit->setFocus();
    pEdit->selectAll();
    return false;
}

} // namespace

CAxisLimitsBox::CAxisLimitsBox(const QString& strTitle, const GraphAxisLimits& limits,
                               QWidget* pParent)
    : QGroupBox(strTitle, pParent) {
    m_pAuto = new QCheckBox(DlgText(res::TXT_GRAPH_LIMITS_AUTO), this);
    m_pAuto->setChecked(limits.m_bAuto);
    m_pMin = MakeNumberEdit(this, limits.m_dMin, false);
    m_pMax = MakeNumberEdit(this, limits.m_dMax, false);
    // A step that is not positive is shown as an empty field, which ReadNumber turns back into 0.
    m_pStep = MakeNumberEdit(this, limits.m_dStep, !(limits.m_dStep > 0.0));
    auto* pForm = new QFormLayout;
    pForm->addRow(DlgText(res::TXT_GRAPH_LIMIT_MIN), m_pMin);
    pForm->addRow(DlgText(res::TXT_GRAPH_LIMIT_MAX), m_pMax);
    pForm->addRow(DlgText(res::TXT_GRAPH_LIMIT_STEP), m_pStep);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pAuto);
    pLayout->addLayout(pForm);
    connect(m_pAuto, &QCheckBox::toggled, this, [this] { EnableFields(); });
    // toggled does not fire for the state set before the connection, so the fields are matched to
    // it here.
    EnableFields();
}

void CAxisLimitsBox::EnableFields() {
    const bool bOn = !m_pAuto->isChecked();
    for (QLineEdit* p : {m_pMin, m_pMax, m_pStep})
        p->setEnabled(bOn);
}

// Values are gathered in a local copy and assigned to limits only at the successful ends, so a
// refusal halfway leaves the caller's values whole.
bool CAxisLimitsBox::ReadBack(GraphAxisLimits& limits) {
    GraphAxisLimits l;
    l.m_bAuto = m_pAuto->isChecked();
    if (l.m_bAuto) {
        // The fields are kept as written for the next time, when they read.
        l.m_dMin = limits.m_dMin, l.m_dMax = limits.m_dMax, l.m_dStep = limits.m_dStep;
        double v = 0.0;
        // The result only decides whether the old value is replaced; an unreadable field does not
        // keep the dialog open here.
        if (ReadNumber(m_pMin, v, false))
            l.m_dMin = v;
        if (ReadNumber(m_pMax, v, false))
            l.m_dMax = v;
        if (ReadNumber(m_pStep, v, true))
            l.m_dStep = v;
        limits = l;
        return true;
    }
    if (!ReadNumber(m_pMin, l.m_dMin, false) || !ReadNumber(m_pMax, l.m_dMax, false))
        return false;
    // Equal ends are refused too, because they leave no range to draw: 5 and 5 fail, 5 and 6 pass.
    if (!(l.m_dMin < l.m_dMax)) {
        m_pMax->setFocus();
        m_pMax->selectAll();
        return false;
    }
    // ReadNumber accepts a negative number without moving the focus, so the focus is set here for
    // that case.
    if (!ReadNumber(m_pStep, l.m_dStep, true) || l.m_dStep < 0.0) {
        m_pStep->setFocus();
        m_pStep->selectAll();
        return false;
    }
    limits = l;
    return true;
}
