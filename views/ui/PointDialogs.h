// The two small dialogs of the plan and volumes views: how many points to
// insert, and how to fill a column.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;

class CNumberPointsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CNumberPointsDlg(QWidget* pParent = nullptr);
    /// 1..10000.
    int GetCount() const;
    QSpinBox* GetSpin() const { return m_pSpin; }

private:
    QSpinBox* m_pSpin;
};

class CFillColDlg : public QDialog {
    Q_OBJECT
public:
    /// Results of exec() besides Rejected: the button that closed it.
    enum { FILL_BY_STEP = 1005, FILL_EVENLY = 1006 };
    /// dValue1 presets "Значение 1"; "Значение 2" starts at 0.
    explicit CFillColDlg(double dValue1, QWidget* pParent = nullptr);
    double GetValue1() const { return m_dValue1; }
    double GetValue2() const { return m_dValue2; }
    QLineEdit* GetEdit1() const { return m_pEdit1; }
    QLineEdit* GetEdit2() const { return m_pEdit2; }
    QPushButton* GetByStep() const { return m_pByStep; }
    QPushButton* GetEvenly() const { return m_pEvenly; }

private:
    void Finish(int nResult);

    QLineEdit* m_pEdit1;
    QLineEdit* m_pEdit2;
    QPushButton* m_pByStep;
    QPushButton* m_pEvenly;
    double m_dValue1 = 0;
    double m_dValue2 = 0;
};
