// The dialog ""Реальные" константы, активности и др.": the conditional
// constants, activities or activity coefficients of the results as the
// tab-separated text that `tavo-cli thermo` writes, for all points or one,
// straight or transposed, with a copy to the clipboard.
#pragma once

#include "calc/Thermo.h"

#include <QDialog>

#include <string>

class CSystem;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

namespace calcui {

class CPointSpinBox;

class CRealConstsDialog : public QDialog {
    Q_OBJECT
public:
    /// The tables are computed here, once, from the results sys holds now.
    explicit CRealConstsDialog(const CSystem& sys, QWidget* pParent = nullptr);

    /// 0 all points, k in 1..np point k, −1 an invalid point number.
    int ShownPoint() const { return m_nShownPoint; }
    /// The edit's whole text as the clipboard gets it: CR LF line ends, in
    /// code page 1251 (characters it lacks become '?').
    std::string EditTextCp1251() const;

    /// The clipboard format that carries the text in code page 1251, beside
    /// the plain (UTF-8) text.
    static const char* Cp1251MimeType();

private:
    void FillText();
    void OnAllPoints();
    void OnOnePoint();
    void ParsePoint();
    void OnCopy();
    QString EditText() const; ///< with CR LF line ends

    const CSystem& m_sys;
    CThermoTables m_tables;
    int m_nShownPoint = 0;

    QComboBox* m_pQuantity;
    QComboBox* m_pFormat;
    QPlainTextEdit* m_pText;
    QRadioButton* m_pAllPoints;
    QRadioButton* m_pOnePoint;
    CPointSpinBox* m_pPoint;
    QCheckBox* m_pTranspose;
};

} // namespace calcui
