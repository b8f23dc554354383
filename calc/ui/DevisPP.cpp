/*
 * Lets the user edit the activity switch and three numbers of the system through copies held in
 * the page. OnInitPage fills the copies and the widgets from the system, OnKillActive reads the
 * widgets back into the copies, and Apply carries the copies into the document. The system
 * therefore stays as it is until Apply runs, however often the fields are read before that.
 */
#include "calc/ui/DevisPP.h"

#include "calc/ui/DaviesPicture.h"
#include "calc/ui/DialogFields.h"
#include "model/Doc.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <climits>

namespace calcui {

namespace {

// Both bounds of the additional ionic strength and of its criterion.
constexpr double MAX_IONIC_SETTING = 10;

} // namespace

CDevisPP::CDevisPP(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent)
    : CSettingsPage(sys, nIndex, pLastPage, res::IDS_ACTIVITY_PAGE, pParent) {
    m_pUseCheck = new QCheckBox(QString::fromUtf8(res::TXT_DEVIS_PAGE_USE), this);
    m_pUseCheck->setObjectName(QStringLiteral("1047"));

    auto* pEquation = new QGroupBox(QString::fromUtf8(res::TXT_DEVIS_PAGE_EQUATION), this);
    m_pPicture = new QLabel(pEquation);
    m_pPicture->setObjectName(QStringLiteral("159"));
    m_pPicture->setAlignment(Qt::AlignCenter);
    auto* pEquationLayout = new QVBoxLayout(pEquation);
    pEquationLayout->addWidget(m_pPicture);

    m_pExtraEdit = new QLineEdit(this);
    m_pExtraEdit->setObjectName(QStringLiteral("1018"));
    m_pEpsEdit = new QLineEdit(this);
    m_pEpsEdit->setObjectName(QStringLiteral("1019"));
    m_pCyclesEdit = new QLineEdit(this);
    m_pCyclesEdit->setObjectName(QStringLiteral("1020"));
    auto* pFields = new QFormLayout;
    pFields->addRow(QString::fromUtf8(res::TXT_DEVIS_PAGE_EXTRA_I), m_pExtraEdit);
    pFields->addRow(QString::fromUtf8(res::TXT_DEVIS_PAGE_EPS), m_pEpsEdit);
    pFields->addRow(QString::fromUtf8(res::TXT_DEVIS_PAGE_MAX_CYCLES), m_pCyclesEdit);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pUseCheck);
    pLayout->addWidget(pEquation);
    pLayout->addLayout(pFields);
    pLayout->addStretch(1);
}

void CDevisPP::showEvent(QShowEvent* pEvent) {
    // The pixel ratio is read at each show rather than once in the constructor, so a page shown
    // again on another screen gets the drawing that fits it.
    m_pPicture->setPixmap(DaviesPicture(devicePixelRatioF()));
    CSettingsPage::showEvent(pEvent);
}

void CDevisPP::OnInitPage() {
    m_dExtraIonicStrength = m_system.m_dExtraIonicStrength;
    m_dIonicStrengthEps = m_system.m_dIonicStrengthEps;
    m_nMaxIonicCycles = m_system.m_nMaxIonicCycles;
    m_bUseActivity = (m_system.m_nFlags & SF_ACTIVITY) != 0;
    // Until this is set the copies still hold their zero defaults, which Apply must not write.
    m_bTookPart = true;

    m_pUseCheck->setChecked(m_bUseActivity);
    SetRealField(m_pExtraEdit, m_dExtraIonicStrength);
    SetRealField(m_pEpsEdit, m_dIonicStrengthEps);
    m_pCyclesEdit->setText(QString::number(m_nMaxIonicCycles));
}

// The three numbers go into locals first, so a refused entry leaves every copy as it was. The ||
// chain stops at the first refusal, so one message is shown: with 0.5 and 11 in the first two
// fields the second is refused, the third is not read and 0.5 is not kept.
bool CDevisPP::OnKillActive() {
    double dExtra = 0, dEps = 0;
    int nCycles = 0;
    if (!ReadRealField(m_pExtraEdit, dExtra, true, 0, MAX_IONIC_SETTING) ||
        !ReadRealField(m_pEpsEdit, dEps, true, 0, MAX_IONIC_SETTING) ||
        !ReadWholeField(m_pCyclesEdit, nCycles, 1, INT_MAX))
        return false;
    m_bUseActivity = m_pUseCheck->isChecked();
    m_dExtraIonicStrength = dExtra;
    m_dIonicStrengthEps = dEps;
    m_nMaxIonicCycles = nCycles;
    return true;
}

void CDevisPP::Apply(CDoc& doc) {
    if (!m_bTookPart)
        return;
    CSystem& sys = doc.m_system;
    // The switch is compared as a bool, because the other bits of m_nFlags say nothing about this
    // page.
    if (sys.m_dExtraIonicStrength == m_dExtraIonicStrength &&
        sys.m_dIonicStrengthEps == m_dIonicStrengthEps &&
        sys.m_nMaxIonicCycles == m_nMaxIonicCycles &&
        ((sys.m_nFlags & SF_ACTIVITY) != 0) == m_bUseActivity)
        return; // an unchanged page keeps the results
    sys.m_dExtraIonicStrength = m_dExtraIonicStrength;
    sys.m_dIonicStrengthEps = m_dIonicStrengthEps;
    sys.m_nMaxIonicCycles = m_nMaxIonicCycles;
    // Changes the one bit only: m_nFlags also carries settings of other pages, such as
    // SF_PX_ACTIVITY.
    if (m_bUseActivity)
        sys.m_nFlags |= SF_ACTIVITY;
    else
        sys.m_nFlags &= ~SF_ACTIVITY;
    doc.SetModifiedFlag(MODIFIED_DATA);
}

} // namespace calcui
