// The dialogs of the titration mode and the buffer mode. Both edit copies
// and hand them back on OK; the view applies them through its grid model.
#pragma once

#include "model/Doc.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CTitrModeDlg : public QDialog {
    Q_OBJECT
public:
    /// names: the component names in component order (as many as t holds).
    CTitrModeDlg(const CDoc::CTitration& t, const QStringList& names, QWidget* pParent = nullptr);
    /// The settings as OK left them.
    const CDoc::CTitration& GetTitration() const { return m_titration; }

    QCheckBox* GetUse() const { return m_pUse; }
    QLineEdit* GetInitialVolume() const { return m_pInitialVolume; }
    QLineEdit* GetTitrantConc() const { return m_pTitrantConc; }
    QListWidget* GetComponents() const { return m_pComponents; }
    QLineEdit* GetAmount() const { return m_pAmount; }
    QLineEdit* GetInitialConc() const { return m_pInitialConc; }
    QPushButton* GetSetAmount() const { return m_pSetAmount; }
    QPushButton* GetSetInitialConc() const { return m_pSetInitialConc; }

    void accept() override;

private:
    // The per-component fields hold texts, not numbers, while the dialog is
    // open: switching components keeps what was typed, OK reads them all.
    struct CComponentTexts {
        QString strAmount;
        QString strInitialConc;
    };
    static QString ComponentText(double d);
    void ShowComponent();
    void KeepComponentTexts();
    bool SetValue(QLineEdit* pEdit, std::vector<double>& aValues);
    bool ReadComponents();

    CDoc::CTitration m_titration;
    std::vector<CComponentTexts> m_aTexts;      ///< as typed
    std::vector<CComponentTexts> m_aShownTexts; ///< as the values were last shown
    int m_nShown = -1;                          ///< the component whose texts the two edits hold
    QCheckBox* m_pUse;
    QLineEdit* m_pInitialVolume;
    QLineEdit* m_pTitrantConc;
    QListWidget* m_pComponents;
    QLineEdit* m_pAmount;
    QLineEdit* m_pInitialConc;
    QPushButton* m_pSetAmount;
    QPushButton* m_pSetInitialConc;
};

class CpXModeDlg : public QDialog {
    Q_OBJECT
public:
    /// nComponent: the preselected component (0..names-1).
    CpXModeDlg(bool bOn, int nComponent, const QStringList& names, QWidget* pParent = nullptr);
    bool IsOn() const;
    int GetComponent() const;
    QCheckBox* GetUse() const { return m_pUse; }
    QComboBox* GetList() const { return m_pList; }

private:
    QCheckBox* m_pUse;
    QComboBox* m_pList;
};
