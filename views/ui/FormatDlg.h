// CFormatDlg: the number format of a grid view, with a live example.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

class CFormatDlg : public QDialog {
    Q_OBJECT
public:
    /// strFormat selects its list item; one not in the list selects "%g".
    explicit CFormatDlg(const QString& strFormat, QWidget* pParent = nullptr);
    /// The format of the selected item.
    QString GetFormat() const { return m_strFormat; }
    QComboBox* GetList() const { return m_pList; }
    QString GetExample() const;

private:
    void OnSelChange(int nIndex);

    QComboBox* m_pList;
    QLineEdit* m_pExample;
    QString m_strFormat;
};
