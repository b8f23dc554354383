/*
 * Lets the user edit species charges in working copies, which reach the document only in Apply.
 * m_aCharges holds the accepted numbers, m_aTyped the field text of each row, and m_nShown the row
 * that text belongs to; OnInitPage sets them up before the other handlers use them. Changing the
 * selection stores the typed text and loads that of the new row, and SetRow turns text into an
 * accepted number. OnKillActive does the same for rows whose text still differs, so it has to
 * succeed before Apply for typed but unset values to be written.
 */
#include "calc/ui/ChargePP.h"

#include "calc/ui/DialogFields.h"
#include "graphs/ui/FormulaViews.h"
#include "model/Doc.h"
#include "model/FormatG.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace calcui {

CChargePP::CChargePP(CSystem& sys, int nIndex, int* pLastPage, QWidget* pParent)
    : CSettingsPage(sys, nIndex, pLastPage, res::IDS_CHARGES_PAGE, pParent) {
    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("1028"));
    // A Qt view does not take ownership of its delegate, so the list is made its parent to delete
    // it.
    m_pList->setItemDelegate(new CFormulaItemDelegate(m_pList));
    m_pChargeEdit = new QLineEdit(this);
    m_pChargeEdit->setObjectName(QStringLiteral("1029"));
    m_pSetButton = new QPushButton(QString::fromUtf8(res::TXT_BTN_SET), this);
    m_pSetButton->setObjectName(QStringLiteral("1027"));
    // Buttons in a dialog are auto-default unless told otherwise, and Enter in the charge field
    // could then press this one.
    m_pSetButton->setAutoDefault(false);
    m_pDeriveButton = new QPushButton(QString::fromUtf8(res::TXT_CHARGE_PAGE_DERIVE), this);
    m_pDeriveButton->setObjectName(QStringLiteral("1030"));
    m_pDeriveButton->setAutoDefault(false);
    m_pDeriveButton->setToolTip(QString::fromUtf8(res::TXT_CHARGE_PAGE_DERIVE_HINT));
    m_pDeriveButton->setFixedWidth(m_pDeriveButton->sizeHint().height() * 3 / 2);

    auto* pListLabel = new QLabel(QString::fromUtf8(res::TXT_CHARGE_PAGE_LIST), this);
    pListLabel->setBuddy(m_pList);
    auto* pChargeLabel = new QLabel(QString::fromUtf8(res::TXT_CHARGE_PAGE_CHARGE), this);
    pChargeLabel->setBuddy(m_pChargeEdit);
    auto* pDeriveLabel = new QLabel(QString::fromUtf8(res::TXT_CHARGE_PAGE_DERIVE_HINT), this);
    pDeriveLabel->setWordWrap(true);
    pDeriveLabel->setBuddy(m_pDeriveButton);
    auto* pNote = new QLabel(QString::fromUtf8(res::TXT_CHARGE_PAGE_NOTE), this);
    pNote->setWordWrap(true);

    auto* pLayout = new QGridLayout(this);
    pLayout->addWidget(pListLabel, 0, 0);
    pLayout->addWidget(m_pList, 1, 0, 6, 1);
    pLayout->addWidget(pChargeLabel, 1, 1, 1, 2);
    pLayout->addWidget(m_pChargeEdit, 2, 1, 1, 2);
    pLayout->addWidget(m_pSetButton, 3, 1, 1, 2);
    pLayout->addWidget(m_pDeriveButton, 4, 1, Qt::AlignTop);
    pLayout->addWidget(pDeriveLabel, 4, 2, Qt::AlignTop);
    pLayout->addWidget(pNote, 5, 1, 1, 2, Qt::AlignTop);
    // The list spans rows 1 to 6 and the empty row 6 takes the spare height, which keeps the
    // controls on the right together at the top.
    pLayout->setRowStretch(6, 1);
    pLayout->setColumnStretch(0, 3);
    pLayout->setColumnStretch(2, 2);

    connect(m_pList, &QListWidget::currentRowChanged, this, &CChargePP::OnSelChange);
    connect(m_pSetButton, &QPushButton::clicked, this, &CChargePP::OnSet);
    connect(m_pDeriveButton, &QPushButton::clicked, this, &CChargePP::OnDerive);
}

// OnKillActive compares this text with m_aTyped to find edited rows, so both must come from the
// same formatting.
QString CChargePP::ChargeText(double dCharge) {
    return QString::fromStdString(FormatGeneral(dCharge, 15));
}

std::string CChargePP::ItemText(const char* pszName, double dCharge) {
    return std::string(pszName) + ": " + FormatSignedG(dCharge);
}

// Appends at the end, so callers add species in index order to keep list row j equal to species j.
void CChargePP::AddItem(int j) {
    m_pList->addItem(FromCp1251(ItemText(m_system.GetName(j), m_aCharges[j])));
}

void CChargePP::OnInitPage() {
    const int ns = m_system.m_nSpecies;
    m_aCharges.assign(m_system.m_pCharges, m_system.m_pCharges + ns);
    m_aTyped.clear();
    for (double d : m_aCharges)
        m_aTyped.push_back(ChargeText(d));
    // No row is shown yet; otherwise the OnSelChange below would store the field's old text over
    // the fresh entry.
    m_nShown = -1;
    // Refilling the list would fire currentRowChanged, so signals are held back and OnSelChange is
    // called once by hand. With no species the row is −1 and m_nShown stays −1.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (int j = 0; j < ns; ++j)
        AddItem(j);
    m_pList->setCurrentRow(0);
    OnSelChange(m_pList->currentRow());
}

void CChargePP::KeepTypedText() {
    if (m_nShown >= 0 && m_nShown < static_cast<int>(m_aTyped.size()))
        m_aTyped[m_nShown] = m_pChargeEdit->text();
}

// The old text is stored before m_nShown moves, or it would land in the new row. When the
// selection is cleared, m_nShown and the field stay with the previous row.
void CChargePP::OnSelChange(int nRow) {
    KeepTypedText();
    if (nRow < 0 || nRow >= static_cast<int>(m_aCharges.size()))
        return;
    m_nShown = nRow;
    m_pChargeEdit->setText(m_aTyped[nRow]);
}

// Whole charges from −10 to 10 pass without a question; 0.5 or 12 needs a Yes. On No the field
// gets the focus with its text selected for retyping.
bool CChargePP::ConfirmCharge(int nRow, double dCharge) {
    if (dCharge == std::round(dCharge) && std::fabs(dCharge) <= 10)
        return true;
    // Species names are cp1251, so the message is brought to that code page before a name is
    // inserted.
    std::string strText = platform::Utf8ToCp1251(res::TXT_CHARGE_UNUSUAL);
    const std::pair<const char*, std::string> aMarks[] = {{"%1", m_system.GetName(nRow)},
                                                          {"%2", FormatG(dCharge)}};
    for (const auto& [pszMark, strValue] : aMarks) {
        const size_t nAt = strText.find(pszMark);
        if (nAt != std::string::npos)
            strText.replace(nAt, 2, strValue);
    }
    if (platform::ShowMessage(strText, platform::MSG_ICON_QUESTION, platform::MSG_YESNO_DEFNO) ==
        platform::MSG_IDYES)
        return true;
    m_pChargeEdit->setFocus(Qt::OtherFocusReason);
    m_pChargeEdit->selectAll();
    return false;
}

// Reads the field into the charge of nRow (the row the field shows).
bool CChargePP::SetRow(int nRow) {
    double dCharge = 0;
    if (!ReadRealField(m_pChargeEdit, dCharge))
        return false;
    if (nRow < 0 || nRow >= static_cast<int>(m_aCharges.size()))
        return true; // nothing selected: nothing to set
    // Nothing is stored until both the number and the answer are accepted, so a refusal leaves the
    // charge, the kept text and the list item unchanged.
    if (!ConfirmCharge(nRow, dCharge))
        return false;
    m_aCharges[nRow] = dCharge;
    m_aTyped[nRow] = m_pChargeEdit->text();
    m_pList->item(nRow)->setText(FromCp1251(ItemText(m_system.GetName(nRow), dCharge)));
    m_bChanged = true;
    return true;
}

void CChargePP::OnSet() {
    const int nRow = m_pList->currentRow();
    if (SetRow(nRow) && nRow >= 0)
        m_pList->setCurrentRow(nRow);
}

// Each species after the components gets Σ m(j,i)·z_i: one +2 and three −1 components give 2 − 3 =
// −1. The sum uses accepted charges, so component text typed but not set is kept without being
// counted.
void CChargePP::OnDerive() {
    const int nc = m_system.m_nComponents, ns = static_cast<int>(m_aCharges.size());
    const int nRow = m_pList->currentRow();
    KeepTypedText();
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (int i = 0; i < std::min(nc, ns); ++i)
        AddItem(i);
    for (int j = nc; j < ns; ++j) {
        double dCharge = 0;
        for (int i = 0; i < nc; ++i)
            dCharge += m_system.m_pMatrix[static_cast<size_t>(j) * nc + i] * m_aCharges[i];
        m_aCharges[j] = dCharge;
        m_aTyped[j] = ChargeText(dCharge);
        AddItem(j);
    }
    m_pList->setCurrentRow(nRow);
    // Without this reset OnSelChange would store the field's old text over the charge just derived
    // for the shown row.
    m_nShown = -1;
    OnSelChange(nRow);
    m_bChanged = true;
}

bool CChargePP::OnKillActive() {
    KeepTypedText();
    if (m_nShown < 0) {
        double dCharge = 0; // no species: the field is still read as a number
        return ReadRealField(m_pChargeEdit, dCharge);
    }
    for (int j = 0; j < static_cast<int>(m_aCharges.size()); ++j) {
        if (m_aTyped[j] == ChargeText(m_aCharges[j]))
            continue;
        // SetRow reads the field and not m_aTyped, so the row is selected first to make
        // OnSelChange load its text. On failure the row at fault stays selected.
        if (m_pList->currentRow() != j)
            m_pList->setCurrentRow(j);
        if (!SetRow(j))
            return false;
    }
    return true;
}

void CChargePP::Apply(CDoc& doc) {
    // m_bChanged stays set when a charge is changed and then put back, so the values are compared
    // too, and equal ones do not mark the document modified.
    if (!m_bChanged || std::equal(m_aCharges.begin(), m_aCharges.end(), doc.m_system.m_pCharges))
        return;
    std::copy(m_aCharges.begin(), m_aCharges.end(), doc.m_system.m_pCharges);
    doc.SetModifiedFlag(MODIFIED_DATA);
}

} // namespace calcui
