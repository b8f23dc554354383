/*
 * Edits the single flag SF_PX_ACTIVITY through a copy, loaded by OnInitPage, refreshed by
 * OnKillActive and written to the document by Apply.
 */
#include "calc/ui/RunPXSettings.h"

#include "model/Doc.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace calcui {

CRunPXSettings::CRunPXSettings(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent)
    : CSettingsPage(sys, nIndex, pLastPage, res::IDS_BUFFER_PAGE, pParent) {
    m_pActivityCheck = new QCheckBox(QString::fromUtf8(res::TXT_PX_PAGE_ACTIVITY), this);
    m_pActivityCheck->setObjectName(QStringLiteral("1042"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pActivityCheck);
    pLayout->addStretch(1);
}

void CRunPXSettings::OnInitPage() {
    m_bPXActivity = (m_system.m_nFlags & SF_PX_ACTIVITY) != 0;
    m_bTookPart = true;
    m_pActivityCheck->setChecked(m_bPXActivity);
}

// A check box has no invalid state, so this page never holds the user back.
bool CRunPXSettings::OnKillActive() {
    m_bPXActivity = m_pActivityCheck->isChecked();
    return true;
}

void CRunPXSettings::Apply(CDoc& doc) {
    // A page that was not initialized, or whose choice equals the document's flag, leaves the
    // document unmodified.
    if (!m_bTookPart || ((doc.m_system.m_nFlags & SF_PX_ACTIVITY) != 0) == m_bPXActivity)
        return;
    if (m_bPXActivity)
        doc.m_system.m_nFlags |= SF_PX_ACTIVITY;
    else
        doc.m_system.m_nFlags &= ~SF_PX_ACTIVITY;
    doc.SetModifiedFlag(MODIFIED_DATA);
}

} // namespace calcui
