/*
 * Shows the choices for a logarithmic graph and hands them back through public members. The
 * constructor copies the caller's sets and flags into those members and fills the controls from
 * them; accept reads the controls back, so a cancelled dialog leaves the members as they were
 * passed in. The selection buttons act on the species list and the solids list together.
 */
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
                                   bool bLegend, const SolidSet& solids, QWidget* pParent)
    : QDialog(pParent), m_set(set), m_solids(solids), m_bNegativeLog(bNegativeLog),
      m_bLegend(bLegend) {
    setWindowTitle(DlgText(res::TXT_PX_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_LOG_GRAPH);
    m_pNegativeLog = MakeCheckBox(this, res::TXT_PX_DLG_NEGATIVE_LOG, 1038, bNegativeLog);
    m_pLegend = MakeCheckBox(this, res::TXT_GRAPH_DLG_SHOW_LEGENDS, 1019, bLegend);

    auto* pGroup = new QGroupBox(DlgText(res::TXT_GRAPH_DLG_SPECIES), this);
    m_pList = new CSpeciesCheckList(pGroup);
    m_pList->setObjectName(QStringLiteral("1050"));
    m_pList->Fill(sys, set);
    // "+", "—" and "*" take the solid phases with the species.
    QHBoxLayout* pButtons = MakeSelectionButtons(
        pGroup, [this] { ForEachList([](CSpeciesCheckList* p) { p->CheckAll(true); }); },
        [this] { ForEachList([](CSpeciesCheckList* p) { p->CheckAll(false); }); },
        [this] { ForEachList([](CSpeciesCheckList* p) { p->Invert(); }); });
    pButtons->addStretch();
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(new QLabel(DlgText(res::TXT_PX_DLG_NOTE), pGroup));
    pGroupLayout->addWidget(m_pList);
    pGroupLayout->addLayout(pButtons);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pNegativeLog);
    pLayout->addWidget(m_pLegend);
    pLayout->addWidget(pGroup, 1);
    // Null when sys has no solid phases, so later uses test it. The button lambdas above capture
    // this rather than the list, and so see the pointer although it is assigned after them.
    m_pSolidList =
        AddSolidCheckList(this, pLayout, sys, solids, 33250, res::TXT_PX_DLG_SOLIDS_NOTE);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));
    resize(440, m_pSolidList != nullptr ? 540 : 420);
}

void CPXPropertiesDlg::ForEachList(const std::function<void(CSpeciesCheckList*)>& fn) {
    fn(m_pList);
    if (m_pSolidList != nullptr)
        fn(m_pSolidList);
}

void CPXPropertiesDlg::accept() {
    m_bNegativeLog = m_pNegativeLog->isChecked();
    m_bLegend = m_pLegend->isChecked();
    // Only the bits of listed species change; the others keep the values the caller passed in.
    m_pList->ReadBack(m_set);
    if (m_pSolidList != nullptr)
        m_pSolidList->ReadBack(m_solids);
    // Comes last: it closes the dialog, and the caller may read the members from then on.
    QDialog::accept();
}
