/*
 * Builds the tabbed run settings dialog and carries its pages' entries into the document on OK. A
 * page is entered through OnSetActive and left through OnKillActive, which can refuse and so hold
 * the user there. m_nActive is the page last entered; while a switch is being decided it differs
 * from the tab widget's current index.
 */
#include "calc/RunSettingsPS.h"

#include "calc/ChargePP.h"
#include "calc/DevisPP.h"
#include "calc/RunPXSettings.h"
#include "model/Doc.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace calcui {

// Lives as long as the process, so a later dialog can open on the page stored here; the
// constructor gives its address to each page.
int& RunSettingsLastPage() {
    static int s_nLastPage = 0;
    return s_nLastPage;
}

CRunSettingsPS::CRunSettingsPS(CDoc& doc, QWidget* pParent) : QDialog(pParent), m_doc(doc) {
    setWindowTitle(QString::fromStdString(res::LoadStrUtf8(182)));
    CSystem& sys = doc.m_system;
    int* pLast = &RunSettingsLastPage();
    m_pDevis = new CDevisPP(sys, 0, pLast);
    m_pCharge = new CChargePP(sys, 1, pLast);
    m_pBuffer = new CRunPXSettings(sys, 2, pLast);
    // Must keep the order of the addTab calls below: a tab index is used directly as an index
    // here.
    m_aPages = {m_pDevis, m_pCharge, m_pBuffer};

    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(m_pDevis, QString::fromUtf8(res::TXT_DEVIS_PAGE_CAPTION));
    m_pTabs->addTab(m_pCharge, QString::fromUtf8(res::TXT_CHARGE_PAGE_CAPTION));
    m_pTabs->addTab(m_pBuffer, QString::fromUtf8(res::TXT_PX_PAGE_CAPTION));

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pOk =
        pButtons->addButton(QString::fromUtf8(res::TXT_BTN_OK), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    pButtons->addButton(QString::fromUtf8(res::TXT_BTN_CANCEL), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("2"));
    QPushButton* pHelp =
        pButtons->addButton(QString::fromUtf8(res::TXT_BTN_HELP), QDialogButtonBox::HelpRole);
    pHelp->setObjectName(QStringLiteral("9"));
    // Push buttons in a dialog are auto-default, so a focused Help would otherwise take Enter from
    // OK.
    pHelp->setAutoDefault(false);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CRunSettingsPS::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CRunSettingsPS::reject);
    connect(pButtons, &QDialogButtonBox::helpRequested, this, &CRunSettingsPS::OnHelp);
    auto* pF1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(pF1, &QShortcut::activated, this, &CRunSettingsPS::OnHelp);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addWidget(pButtons);

    const int nStart = RunSettingsLastPage();
    // With three pages, a stored 2 is kept, while 3 or -1 falls back to 0.
    m_nActive = nStart >= 0 && nStart < static_cast<int>(m_aPages.size()) ? nStart : 0;
    m_pTabs->setCurrentIndex(m_nActive);
    m_aPages[m_nActive]->OnSetActive();
    // Connected last, since addTab and setCurrentIndex emit currentChanged too.
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CRunSettingsPS::OnPageChanged);
}

CSettingsPage* CRunSettingsPS::ActivePage() const {
    return m_nActive >= 0 ? m_aPages[m_nActive] : nullptr;
}

void CRunSettingsPS::OnPageChanged(int nIndex) {
    if (nIndex == m_nActive || nIndex < 0)
        return;
    // The page being left reads its fields first; a refused entry keeps it.
    if (m_nActive >= 0 && !m_aPages[m_nActive]->OnKillActive()) {
        // The widget has already switched by now; going from 0 to 2, a refusal puts 0 back without
        // signalling another change.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nActive);
        // The refused field took the focus while its page was hidden.
        if (QWidget* pField = m_aPages[m_nActive]->focusWidget())
            pField->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_nActive = nIndex;
    m_aPages[nIndex]->OnSetActive();
}

void CRunSettingsPS::OnHelp() {
    if (CSettingsPage* pPage = ActivePage())
        pPage->OnHelp();
}

void CRunSettingsPS::accept() {
    CSettingsPage* pActive = ActivePage();
    // Only the active page is asked: the others agreed when left or were never entered.
    if (pActive != nullptr && !pActive->OnKillActive())
        return;
    for (CSettingsPage* pPage : m_aPages)
        pPage->Apply(m_doc);
    QDialog::accept();
}

} // namespace calcui
