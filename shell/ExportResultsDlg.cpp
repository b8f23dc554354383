/*
 * Lets the user pick the format and the table of an export and hands both back as enum values. The
 * rows of the table box stand in the order of EExportTable, so a row number and an enum value are
 * interchangeable throughout; a change to either order must be made in both. The constructor
 * offers the tables every system has, SetHasSolids adds or removes the last row, and the wording
 * of the first row follows the format.
 */
#include "shell/ExportResultsDlg.h"

#include "resources/FixedTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString U(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

} // namespace

CExportResultsDlg::CExportResultsDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(U(res::TXT_EXPORT_DLG_CAPTION));
    auto* pLayout = new QVBoxLayout(this);

    auto* pFormat = new QGroupBox(U(res::TXT_EXPORT_DLG_FORMAT), this);
    auto* pFormatLayout = new QVBoxLayout(pFormat);
    m_pCsv = new QRadioButton(U(res::TXT_EXPORT_DLG_CSV), pFormat);
    m_pXlsx = new QRadioButton(U(res::TXT_EXPORT_DLG_XLSX), pFormat);
    m_pCsv->setChecked(true);
    pFormatLayout->addWidget(m_pCsv);
    pFormatLayout->addWidget(m_pXlsx);
    pLayout->addWidget(pFormat);

    auto* pForm = new QFormLayout;
    m_pTable = new QComboBox(this);
    for (const char* psz : {res::TXT_EXPORT_DLG_TABLE_ALL, res::TXT_EXPORT_DLG_TABLE_CONC,
                            res::TXT_EXPORT_DLG_TABLE_LG, res::TXT_EXPORT_DLG_TABLE_PERCENT,
                            res::TXT_EXPORT_DLG_TABLE_PLAN})
        m_pTable->addItem(U(psz)); // in the order of EExportTable; the solids' by SetHasSolids
    auto* pTableLabel = new QLabel(U(res::TXT_EXPORT_DLG_TABLE), this);
    // A shortcut letter in the label's text moves the focus to the box.
    pTableLabel->setBuddy(m_pTable);
    pForm->addRow(pTableLabel, m_pTable);
    pLayout->addLayout(pForm);

    auto* pNote = new QLabel(U(res::TXT_EXPORT_DLG_NOTE), this);
    pNote->setWordWrap(true);
    pLayout->addWidget(pNote);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    pButtons->button(QDialogButtonBox::Ok)->setText(U(res::TXT_BTN_OK));
    pButtons->button(QDialogButtonBox::Cancel)->setText(U(res::TXT_BTN_CANCEL));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);

    // One connection is enough: radio buttons with the same parent exclude each other, so choosing
    // either one toggles the CSV button.
    connect(m_pCsv, &QRadioButton::toggled, this, [this] { UpdateTableHint(); });
    // The CSV button was checked before the connection existed, so the first text is set by hand.
    UpdateTableHint();
    setMinimumWidth(420);
}

// The row count shows whether the solids' row is there, so a repeated call changes nothing. This
// needs EXPORT_SOLIDS to equal the number of rows the constructor adds, five.
void CExportResultsDlg::SetHasSolids(bool bSolids) {
    if (bSolids && m_pTable->count() == EXPORT_SOLIDS)
        m_pTable->addItem(U(res::TXT_EXPORT_DLG_TABLE_SOLIDS));
    else if (!bSolids && m_pTable->count() > EXPORT_SOLIDS)
        m_pTable->removeItem(EXPORT_SOLIDS);
}

void CExportResultsDlg::SetChoice(EExportFormat nFormat, EExportTable nTable) {
    (nFormat == EXPORT_XLSX ? m_pXlsx : m_pCsv)->setChecked(true);
    const int nIndex = static_cast<int>(nTable);
    // Without the solids' row the box has rows 0 to 4, so a choice of row 5 falls back to all
    // tables.
    m_pTable->setCurrentIndex(nIndex < m_pTable->count() ? nIndex : EXPORT_ALL);
}

EExportFormat CExportResultsDlg::GetFormat() const {
    return m_pXlsx->isChecked() ? EXPORT_XLSX : EXPORT_CSV;
}

EExportTable CExportResultsDlg::GetTable() const {
    return static_cast<EExportTable>(m_pTable->currentIndex());
}

// "All tables" is one wide table in a CSV and a sheet a table in a workbook.
void CExportResultsDlg::UpdateTableHint() {
    // Only the text changes; the row and the user's selection stay.
    m_pTable->setItemText(EXPORT_ALL, U(GetFormat() == EXPORT_XLSX ? res::TXT_EXPORT_DLG_TABLE_ALL_XLSX
                                                                   : res::TXT_EXPORT_DLG_TABLE_ALL));
}
