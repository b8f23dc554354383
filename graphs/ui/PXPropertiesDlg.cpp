#include "graphs/ui/PXPropertiesDlg.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/ui/SpeciesCheckList.h"
#include "resources/FixedTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPXPropertiesDlg::CPXPropertiesDlg(const CSystem& sys, const SpeciesSet& set, bool bNegativeLog,
                                   bool bLegend, QWidget* pParent)
    : QDialog(pParent), m_set(set), m_bNegativeLog(bNegativeLog), m_bLegend(bLegend) {
    setWindowTitle(DlgText(res::TXT_PX_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_LOG_GRAPH);
    m_pNegativeLog = MakeCheckBox(this, res::TXT_PX_DLG_NEGATIVE_LOG, 1038, bNegativeLog);
    m_pLegend = MakeCheckBox(this, res::TXT_GRAPH_DLG_SHOW_LEGENDS, 1019, bLegend);

    auto* pGroup = new QGroupBox(DlgText(res::TXT_GRAPH_DLG_SPECIES), this);
    m_pList = new CSpeciesCheckList(pGroup);
    m_pList->setObjectName(QStringLiteral("1050"));
    m_pList->Fill(sys, set);
    QHBoxLayout* pButtons = MakeSelectionButtons(
        pGroup, [this] { m_pList->CheckAll(true); }, [this] { m_pList->CheckAll(false); },
        [this] { m_pList->Invert(); });
    pButtons->addStretch();
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(new QLabel(DlgText(res::TXT_PX_DLG_NOTE), pGroup));
    pGroupLayout->addWidget(m_pList);
    pGroupLayout->addLayout(pButtons);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pNegativeLog);
    pLayout->addWidget(m_pLegend);
    pLayout->addWidget(pGroup, 1);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));
    resize(440, 420);
}

void CPXPropertiesDlg::accept() {
    m_bNegativeLog = m_pNegativeLog->isChecked();
    m_bLegend = m_pLegend->isChecked();
    m_pList->ReadBack(m_set);
    QDialog::accept();
}
