/*
 * Edits the quantity on the X axis of a graph and, on request, the limits of both axes. The dialog
 * works on its own copy of the axis, and each control writes its change into m_axis at once, so
 * accept() has nothing to collect there. A change of kind runs SetupDependent, which refills the
 * index lists and hides those the kind does not use. The limits work the other way: their boxes
 * keep the text until OK reads it. AddLimits must be called before the dialog is shown if limits
 * are wanted.
 */
#include "graphs/ui/AxeXDialog.h"

#include "graphs/ui/AxisLimitsBox.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "model/System.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Keeps an index usable for a list of nCount entries: with 3 entries, 0 to 2 stay and 7 or -1
// become 0.
void ResetIndex(int32_t& n, int nCount) {
    if (n < 0 || n >= nCount)
        n = 0;
}

} // namespace

// The system is held by reference because the name lists are refilled from it while the dialog is
// open.
CAxeXDialog::CAxeXDialog(const CSystem& sys, const GraphAxis& axis, QWidget* pParent)
    : QDialog(pParent), m_axis(axis), m_sys(sys) {
    setWindowTitle(DlgText(res::TXT_AXIS_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_AXIS_X);
    m_pKind = new QComboBox(this);
    m_pKind->setObjectName(QStringLiteral("1057"));
    m_pI = new QComboBox(this);
    m_pI->setObjectName(QStringLiteral("1058"));
    m_pK = new QComboBox(this);
    m_pK->setObjectName(QStringLiteral("1059"));
    m_pLabelI = new QLabel(DlgText(res::TXT_AXIS_DLG_SPECIES_I), this);
    m_pLabelI->setObjectName(QStringLiteral("1061"));
    m_pLabelK = new QLabel(DlgText(res::TXT_AXIS_DLG_SPECIES_K), this);
    m_pLabelK->setObjectName(QStringLiteral("1060"));
    m_pLog = new QCheckBox(DlgText(res::TXT_AXIS_DLG_LOG), this);
    m_pLog->setObjectName(QStringLiteral("1062"));

    // The titrant volume is a quantity only in titration mode.
    const int nKinds = (sys.m_nFlags & SF_TITRATION) ? 5 : 4;
    for (int k = 0; k < nKinds; ++k)
        m_pKind->addItem(DlgText(res::LoadStrUtf8(res::IDS_XKIND_FIRST + k).c_str()));
    // An unknown kind is replaced before the combo and SetupDependent use it, so both start from
    // the same value.
    if (m_axis.m_nXKind > XK_VOLUME)
        m_axis.m_nXKind = XK_TOTAL;
    // Without titration an axis of volumes shows no quantity and keeps its kind.
    m_pKind->setCurrentIndex(
        static_cast<int>(m_axis.m_nXKind) < nKinds ? static_cast<int>(m_axis.m_nXKind) : -1);
    // Runs after the kind is settled, since it chooses the lists by m_axis.m_nXKind and may
    // correct the stored indices.
    SetupDependent();
    m_pLog->setChecked(m_axis.m_bLog);

    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(DlgText(res::TXT_AXIS_DLG_KIND), this), 0, 0);
    pGrid->addWidget(m_pKind, 0, 1);
    pGrid->addWidget(m_pLabelI, 1, 0);
    pGrid->addWidget(m_pI, 1, 1);
    pGrid->addWidget(m_pLabelK, 2, 0);
    pGrid->addWidget(m_pK, 2, 1);
    pGrid->setColumnStretch(1, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(m_pLog);
    pLayout->addStretch();
    pLayout->addWidget(MakeOkCancel(this, res::TXT_BTN_CANCEL));

    // activated is emitted only when the user picks an entry, so the clear() and setCurrentIndex()
    // calls in FillNames do not write stray indices into m_axis.
    connect(m_pKind, &QComboBox::activated, this, [this](int nIndex) {
        m_axis.m_nXKind = static_cast<uint32_t>(nIndex);
        SetupDependent();
    });
    connect(m_pI, &QComboBox::activated, this, [this](int nIndex) { m_axis.m_nI = nIndex; });
    connect(m_pK, &QComboBox::activated, this, [this](int nIndex) { m_axis.m_nK = nIndex; });
    connect(m_pLog, &QCheckBox::toggled, this, [this](bool bOn) { m_axis.m_bLog = bOn; });
    setMinimumWidth(420);
}

// Components and species get their names through the same index, so a list of components is simply
// the first nc names.
void CAxeXDialog::FillNames(QComboBox* pCombo, int nCount, int nSel) {
    pCombo->clear();
    for (int j = 0; j < nCount; ++j)
        pCombo->addItem(DlgName(m_sys, j));
    pCombo->setCurrentIndex(nSel);
}

// The same m_nI counts components for one kind and species for another, so it is checked against
// the new count before the list is filled. Going from species 7 to a total in a system of 3
// components sets it to 0.
void CAxeXDialog::SetupDependent() {
    const int nc = m_sys.m_nComponents, ns = m_sys.m_nSpecies;
    bool bShowI = false, bShowK = false;
    switch (m_axis.m_nXKind) {
    case XK_TOTAL:
        ResetIndex(m_axis.m_nI, nc);
        FillNames(m_pI, nc, m_axis.m_nI);
        bShowI = true;
        break;
    case XK_CONC:
        ResetIndex(m_axis.m_nI, ns);
        FillNames(m_pI, ns, m_axis.m_nI);
        bShowI = true;
        break;
    case XK_RATIO:
        ResetIndex(m_axis.m_nI, nc);
        ResetIndex(m_axis.m_nK, nc);
        FillNames(m_pI, nc, m_axis.m_nI);
        FillNames(m_pK, nc, m_axis.m_nK);
        bShowI = bShowK = true;
        break;
    // The other kinds need no index: both lists are hidden, and m_nI and m_nK keep their values.
    default:
        break;
    }
    m_pI->setVisible(bShowI);
    m_pLabelI->setVisible(bShowI);
    m_pK->setVisible(bShowK);
    m_pLabelK->setVisible(bShowK);
}

// Works once; a later call returns without changing the boxes or the stored limits. Both boxes are
// created together, so a test of m_pLimitsX covers m_pLimitsY too.
void CAxeXDialog::AddLimits(const GraphAxisLimits& limitsX, const GraphAxisLimits& limitsY) {
    if (m_pLimitsX != nullptr)
        return;
    m_limitsX = limitsX, m_limitsY = limitsY;
    m_pLimitsX = new CAxisLimitsBox(QStringLiteral("X"), limitsX, this);
    m_pLimitsY = new CAxisLimitsBox(QStringLiteral("Y"), limitsY, this);
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(m_pLimitsX);
    pRow->addWidget(m_pLimitsY);
    // The cast relies on the constructor having installed a QVBoxLayout with the buttons as its
    // last item. With the four items added there, the row goes in at index 3 and the buttons move
    // to 4.
    auto* pLayout = static_cast<QVBoxLayout*>(layout());
    pLayout->insertLayout(pLayout->count() - 1, pRow); // above the buttons
}

// Y is read only once X has been accepted, so the focus stays on the first field at fault. X may
// already be stored when Y is refused, so the limits count only after the dialog has closed with
// OK.
void CAxeXDialog::accept() {
    if (m_pLimitsX != nullptr &&
        (!m_pLimitsX->ReadBack(m_limitsX) || !m_pLimitsY->ReadBack(m_limitsY)))
        return;
    QDialog::accept();
}
