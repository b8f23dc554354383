/*
 * Activating a page records its index through a pointer shared with the caller, then runs the
 * derived class's setup once.
 */
#include "calc/ui/SettingsPage.h"

#include "calc/ui/CalcHelp.h"

namespace calcui {

CSettingsPage::CSettingsPage(CSystem& sys, int nIndex, int* pLastPage, unsigned nHelpId,
                             QWidget* pParent)
    : QWidget(pParent), m_system(sys), m_nIndex(nIndex), m_pLastPage(pLastPage),
      m_nHelpId(nHelpId) {}

void CSettingsPage::OnSetActive() {
    if (m_pLastPage != nullptr)
        *m_pLastPage = m_nIndex;
    if (!m_bInitialised) {
        // Set before the call, so activation re-entered from OnInitPage does not initialise twice.
        m_bInitialised = true;
        OnInitPage();
    }
}

void CSettingsPage::OnHelp() const {
    InvokeHelp(m_nHelpId);
}

} // namespace calcui
