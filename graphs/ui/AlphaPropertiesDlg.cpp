/*
 * Lets the user choose which species and solid phases a fraction graph draws, the component the
 * fractions refer to, and the scale, weights and legend. The constructor copies the caller's
 * settings into public members and builds the controls from them. The controls then hold the edits
 * until accept() writes them back to those members, so the caller should read the members only
 * after OK. The solids list may be missing, and code that touches it tests for null first.
 */
#include "graphs/ui/AlphaPropertiesDlg.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "graphs/ui/SpeciesCheckList.h"
#include "model/System.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The system is kept by reference and read again by the button handlers and accept(), so it must
// outlive the dialog. Both component indices pass through ClampComponent before they are stored.
CAlphaPropertiesDlg::CAlphaPropertiesDlg(const CSystem& sys, const SpeciesSet& set,
                                         int nTotalComponent, int nCoefComponent, bool bLegend,
                                         bool bLog, bool bStoich, const SolidSet& solids,
                                         QWidget* pParent)
    : QDialog(pParent), m_set(set), m_solids(solids),
      m_nTotalComponent(ClampComponent(sys, nTotalComponent)),
      m_nCoefComponent(ClampComponent(sys, nCoefComponent)), m_bLegend(bLegend), m_bLog(bLog),
      m_bStoich(bStoich), m_sys(sys) {
    setWindowTitle(DlgText(res::TXT_ALPHA_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_FRACTIONS);
    m_pLog = MakeCheckBox(this, res::TXT_GRAPH_DLG_LOG_SCALE, 1064, bLog);
    m_pStoich = MakeCheckBox(this, res::TXT_ALPHA_DLG_USE_STOICH, 1066, bStoich);
    m_pCoefLabel = new QLabel(DlgText(res::TXT_ALPHA_DLG_COEF_COMPONENT), this);
    m_pCoefLabel->setObjectName(QStringLiteral("1020"));
    m_pCoefComponent = new QComboBox(this);
    m_pCoefComponent->setObjectName(QStringLiteral("1067"));
    // The combo gets the clamped member, not the raw argument, so that the list and the stored
    // index agree from the start.
    FillComponentCombo(m_pCoefComponent, sys, m_nCoefComponent);
    m_pLegend = MakeCheckBox(this, res::TXT_GRAPH_DLG_SHOW_LEGENDS, 1019, bLegend);

    auto* pGroup = new QGroupBox(DlgText(res::TXT_GRAPH_DLG_SPECIES), this);
    m_pList = new CSpeciesCheckList(pGroup);
    m_pList->setObjectName(QStringLiteral("1065"));
    m_pList->Fill(sys, set);
    m_pTotalComponent = new QComboBox(pGroup);
    m_pTotalComponent->setObjectName(QStringLiteral("1063"));
    FillComponentCombo(m_pTotalComponent, sys, m_nTotalComponent);
    // "+", "—", "*" and "!" take the solid phases with the species.
    QHBoxLayout* pButtons = MakeSelectionButtons(
        pGroup, [this] { ForEachList([](CSpeciesCheckList* p) { p->CheckAll(true); }); },
        [this] { ForEachList([](CSpeciesCheckList* p) { p->CheckAll(false); }); },
        [this] { ForEachList([](CSpeciesCheckList* p) { p->Invert(); }); });
    pButtons->addWidget(MakeToolButton(pGroup, res::TXT_GRAPH_DLG_COMPONENT_SPECIES,
                                       res::TXT_GRAPH_DLG_COMPONENT_SPECIES_HINT, 1057,
                                       [this] { OnComponentSpecies(); }));
    pButtons->addStretch();
    auto* pComponentRow = new QHBoxLayout;
    pComponentRow->addWidget(new QLabel(DlgText(res::TXT_ALPHA_DLG_TOTAL_COMPONENT), pGroup));
    pComponentRow->addWidget(m_pTotalComponent, 1);
    auto* pGroupLayout = new QVBoxLayout(pGroup);
    pGroupLayout->addWidget(new QLabel(DlgText(res::TXT_ALPHA_DLG_NOTE), pGroup));
    pGroupLayout->addWidget(m_pList);
    pGroupLayout->addLayout(pButtons);
    pGroupLayout->addLayout(pComponentRow);

    auto* pStoichRow = new QHBoxLayout;
    pStoichRow->addWidget(m_pStoich);
    pStoichRow->addWidget(m_pCoefLabel);
    pStoichRow->addWidget(m_pCoefComponent, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pLog);
    pLayout->addLayout(pStoichRow);
    pLayout->addWidget(m_pLegend);
    pLayout->addWidget(pGroup, 1);
    // The result is null when there is no list to show; the window height below and the later
    // handlers depend on that.
    m_pSolidList =
        AddSolidCheckList(this, pLayout, sys, solids, 33251, res::TXT_ALPHA_DLG_SOLIDS_NOTE);
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));
    connect(m_pStoich, &QCheckBox::toggled, this, [this] { ShowCoefControls(); });
    // The check box got its state before the signal was connected, so the first show or hide has
    // to be done by hand.
    ShowCoefControls();
    resize(520, m_pSolidList != nullptr ? 580 : 460);
}

// Keeps the null test for the solids list in one place for the selection buttons.
void CAlphaPropertiesDlg::ForEachList(const std::function<void(CSpeciesCheckList*)>& fn) {
    fn(m_pList);
    if (m_pSolidList != nullptr)
        fn(m_pSolidList);
}

void CAlphaPropertiesDlg::ShowCoefControls() {
    const bool bShow = m_pStoich->isChecked();
    m_pCoefLabel->setVisible(bShow);
    m_pCoefComponent->setVisible(bShow);
}

// Both matrices are stored row by row with one column per component: with 3 components, the
// coefficient of component 1 in species 4 is at 4 * 3 + 1 = 13. Any non-zero coefficient counts,
// negative ones included.
void CAlphaPropertiesDlg::OnComponentSpecies() {
    const int c = m_pTotalComponent->currentIndex();
    const int nc = m_sys.m_nComponents;
    // currentIndex() is -1 when nothing is chosen, which would index before the row.
    if (c < 0 || c >= nc)
        return;
    m_pList->CheckWhere(
        [&](int j) { return m_sys.m_pMatrix[static_cast<size_t>(j) * nc + c] != 0; });
    if (m_pSolidList != nullptr)
        m_pSolidList->CheckWhere(
            [&](int s) { return m_sys.m_Solids.m_aMatrix[static_cast<size_t>(s) * nc + c] != 0; });
}

// Looks at the controls, not at the members, because accept() asks this before it stores anything.
// If both components are the same, a species that contains Bj cannot have a zero weight, so the
// answer is false at once.
bool CAlphaPropertiesDlg::WeightsDropSpeciesOfBj() const {
    const int nc = m_sys.m_nComponents;
    const int nTotal = m_pTotalComponent->currentIndex(), nCoef = m_pCoefComponent->currentIndex();
    if (!m_pStoich->isChecked() || nTotal == nCoef || nTotal < 0 || nCoef < 0 || nTotal >= nc ||
        nCoef >= nc)
        return false;
    // The check marks are read into a copy, so m_set stays as it was if the user decides to go
    // back to the dialog.
    SpeciesSet set = m_set;
    m_pList->ReadBack(set);
    // Bounded by both counts: the system may hold more species than the graph settings cover, or
    // fewer.
    for (int j = 0; j < m_sys.m_nSpecies && j < GRAPH_SPECIES; ++j) {
        const double* pRow = m_sys.m_pMatrix + static_cast<size_t>(j) * nc;
        // A species with coefficient 1 for Bj and 0 for the weights' component is such a case; one
        // is enough to ask.
        if (set.Has(j) && pRow[nTotal] != 0 && pRow[nCoef] == 0)
            return true;
    }
    return false;
}

// Nothing is stored until the question has been answered with Yes. Any other answer returns early,
// leaving the dialog open, the members unchanged and the controls as the user set them.
void CAlphaPropertiesDlg::accept() {
    // A species of Bj that the weights' component lacks is drawn as 0: say
    // so before the graph shows a flat line without a word.
    if (WeightsDropSpeciesOfBj() &&
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_GRAPH_FRACTION_MISMATCH),
                              platform::MSG_ICON_QUESTION,
                              platform::MSG_YESNO_DEFNO) != platform::MSG_IDYES)
        return;
    m_bLog = m_pLog->isChecked();
    m_bStoich = m_pStoich->isChecked();
    m_bLegend = m_pLegend->isChecked();
    m_pList->ReadBack(m_set);
    if (m_pSolidList != nullptr)
        m_pSolidList->ReadBack(m_solids);
    // An empty combo reports -1; 0 is stored instead, so that callers do not receive a negative
    // index.
    m_nTotalComponent = std::max(0, m_pTotalComponent->currentIndex());
    m_nCoefComponent = std::max(0, m_pCoefComponent->currentIndex());
    QDialog::accept();
}
