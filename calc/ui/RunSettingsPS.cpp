/*
 * Runs a tabbed sheet of three settings pages plus a field for the number of run workers. A page
 * is read by its OnKillActive when the user leaves it, and the page still open is read when the
 * sheet is accepted. Only then does Apply run for all the pages, inside one document change, so
 * Cancel discards what they hold. The worker count goes to the registry and the running program
 * instead of the document.
 */
#include "calc/ui/RunSettingsPS.h"

#include "calc/ui/ChargePP.h"
#include "calc/ui/DevisPP.h"
#include "calc/ui/DialogFields.h"
#include "calc/ui/RunPXSettings.h"
#include "calc/RunWorkers.h"
#include "model/Doc.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace calcui {

// Returned by reference so that the pages can share its address. The value lives as long as the
// program, and the next sheet opens from it.
int& RunSettingsLastPage() {
    static int s_nLastPage = 0;
    return s_nLastPage;
}

CRunSettingsPS::CRunSettingsPS(CDoc& doc, QWidget* pParent, platform::CRegistry registry)
    : QDialog(pParent), m_doc(doc), m_registry(std::move(registry)) {
    setWindowTitle(QString::fromStdString(res::LoadStrUtf8(res::IDS_RUN_PARAMETERS)));
    CSystem& sys = doc.m_system;
    int* pLast = &RunSettingsLastPage();
    // The pages are created without a parent; addTab below hands them to the tab widget, which
    // then owns them.
    m_pDevis = new CDevisPP(sys, 0, pLast);
    m_pCharge = new CChargePP(sys, 1, pLast);
    m_pBuffer = new CRunPXSettings(sys, 2, pLast);
    // Must keep the order of the tabs and of the indexes given to the pages, since m_nActive is
    // used for both m_aPages and m_pTabs.
    m_aPages = {m_pDevis, m_pCharge, m_pBuffer};

    m_pTabs = new QTabWidget(this);
    m_pTabs->addTab(m_pDevis, QString::fromUtf8(res::TXT_DEVIS_PAGE_CAPTION));
    m_pTabs->addTab(m_pCharge, QString::fromUtf8(res::TXT_CHARGE_PAGE_CAPTION));
    m_pTabs->addTab(m_pBuffer, QString::fromUtf8(res::TXT_PX_PAGE_CAPTION));

    m_pWorkersEdit = new QLineEdit(QString::number(ReadRunWorkersSetting(m_registry)), this);
    m_pWorkersEdit->setObjectName(QStringLiteral("RunWorkers"));
    m_pWorkersEdit->setMaximumWidth(m_pWorkersEdit->fontMetrics().horizontalAdvance(
                                        QStringLiteral("00000")) +
                                    16);
    auto* pWorkers = new QFormLayout;
    pWorkers->addRow(QString::fromUtf8(res::TXT_RUN_WORKERS_LABEL), m_pWorkersEdit);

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
    pHelp->setAutoDefault(false);
    connect(pButtons, &QDialogButtonBox::accepted, this, &CRunSettingsPS::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CRunSettingsPS::reject);
    connect(pButtons, &QDialogButtonBox::helpRequested, this, &CRunSettingsPS::OnHelp);
    auto* pF1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(pF1, &QShortcut::activated, this, &CRunSettingsPS::OnHelp);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs);
    pLayout->addLayout(pWorkers);
    pLayout->addWidget(pButtons);

    const int nStart = RunSettingsLastPage();
    // An index outside the list falls back to the first page: with three pages, 2 is kept and 3
    // becomes 0.
    m_nActive = nStart >= 0 && nStart < static_cast<int>(m_aPages.size()) ? nStart : 0;
    m_pTabs->setCurrentIndex(m_nActive);
    // Called by hand, because the signal is connected only on the next line and the first page
    // would otherwise not be activated.
    m_aPages[m_nActive]->OnSetActive();
    connect(m_pTabs, &QTabWidget::currentChanged, this, &CRunSettingsPS::OnPageChanged);
}

CSettingsPage* CRunSettingsPS::ActivePage() const {
    return m_nActive >= 0 ? m_aPages[m_nActive] : nullptr;
}

// When the signal arrives the tabs already show the new page, while m_nActive still names the one
// being left.
void CRunSettingsPS::OnPageChanged(int nIndex) {
    if (nIndex == m_nActive || nIndex < 0)
        return;
    // The page being left reads its fields first; a refused entry keeps it.
    if (m_nActive >= 0 && !m_aPages[m_nActive]->OnKillActive()) {
        // Keeps the jump back from sending currentChanged again.
        const QSignalBlocker block(m_pTabs);
        m_pTabs->setCurrentIndex(m_nActive);
        // The refused field took the focus while its page was hidden.
        if (QWidget* pField = m_aPages[m_nActive]->focusWidget())
            pField->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Moved only after the old page has accepted its fields, so m_nActive always names the page
    // that still has to be read.
    m_nActive = nIndex;
    m_aPages[nIndex]->OnSetActive();
}

void CRunSettingsPS::OnHelp() {
    if (CSettingsPage* pPage = ActivePage())
        pPage->OnHelp();
}

// Every check comes before the first write: a refused page field or worker count returns early,
// with the document unchanged and the sheet still open.
void CRunSettingsPS::accept() {
    CSettingsPage* pActive = ActivePage();
    // Only the active page is read here, as the others were read when the user left them.
    if (pActive != nullptr && !pActive->OnKillActive())
        return;
    int nWorkers = 0;
    if (!ReadWholeField(m_pWorkersEdit, nWorkers, 0, kRunWorkersMax))
        return;
    // The pages write the system in place: one step of the document for all.
    m_doc.ChangeRunSettings(res::TXT_STEP_RUN_SETTINGS, [&] {
        // Runs over all pages, visited or not; each one decides in Apply whether it has something
        // to write.
        for (CSettingsPage* pPage : m_aPages)
            pPage->Apply(m_doc);
        return true;
    });
    // The program's setting: it leaves the document as it is, and the profile
    // is written only when the count changed.
    if (nWorkers != ReadRunWorkersSetting(m_registry))
        WriteRunWorkersSetting(m_registry, nWorkers);
    // Done even when the stored count is the same, so the running program uses the number shown in
    // the field.
    SetRunWorkers(nWorkers);
    QDialog::accept();
}

} // namespace calcui
