// CExportResultsDlg: "Экспорт результатов", the format (CSV or an .xlsx
// workbook) and the table of a results export.
#pragma once

#include "export/ResultsTable.h"
#include "export/ResultsExport.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

class CExportResultsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CExportResultsDlg(QWidget* pParent = nullptr);

    /// Offers the solids' table too (a system with solid phases); call before
    /// SetChoice.
    void SetHasSolids(bool bSolids);
    /// A choice of the solids' table where it is not offered is "all".
    void SetChoice(EExportFormat nFormat, EExportTable nTable);
    EExportFormat GetFormat() const;
    EExportTable GetTable() const;

    QRadioButton* GetCsvButton() const { return m_pCsv; }
    QRadioButton* GetXlsxButton() const { return m_pXlsx; }
    QComboBox* GetTableBox() const { return m_pTable; }

private:
    void UpdateTableHint();

    QRadioButton* m_pCsv = nullptr;
    QRadioButton* m_pXlsx = nullptr;
    QComboBox* m_pTable = nullptr;
};
