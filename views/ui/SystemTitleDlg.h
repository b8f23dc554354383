// CSystemTitleDlg: "Название системы", the title of the system. The title
// holds at most 199 characters, all of them in code page 1251; OK refuses
// anything else with a message and keeps the dialog open.
#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

class CSystemTitleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int MAX_TITLE_CHARS = 199;

    explicit CSystemTitleDlg(QWidget* pParent = nullptr);

    /// Puts the title (cp1251) into the edit box.
    void SetTitle(const std::string& strTitle);
    /// The accepted title, cp1251.
    const std::string& GetTitle() const { return m_strTitle; }

    QLineEdit* GetEdit() const { return m_pEdit; }

    /// Checks strUtf8 as a title; on success strCp1251 holds it. Otherwise
    /// the user is told why and false is returned.
    static bool ValidateTitle(const QString& strText, std::string& strCp1251);

public slots:
    void accept() override;

private:
    QLineEdit* m_pEdit = nullptr; // control 1014
    std::string m_strTitle;
};
