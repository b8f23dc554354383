/*
 * Builds two dialogs that collect numbers and leave the change to their caller. In the first, the
 * spin box itself keeps the count in range, so the count can be read directly. The second closes
 * through one of two fill buttons; either goes through Finish, which parses both edits into the
 * value members and then ends the dialog with that button's code. GetValue1 and GetValue2
 * therefore hold the typed numbers only after such a close.
 */
#include "views/ui/PointDialogs.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"
#include "views/ui/DialogButtons.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

CNumberPointsDlg::CNumberPointsDlg(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QString::fromUtf8(res::TXT_POINTS_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_ADD_POINTS);
    m_pSpin = new QSpinBox(this);
    m_pSpin->setObjectName(QStringLiteral("edit1014"));
    m_pSpin->setRange(1, 10000);
    m_pSpin->setValue(1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_POINTS_DLG_PROMPT), this));
    pLayout->addWidget(m_pSpin);
    pLayout->addWidget(MakeOkCancel(this));
}

int CNumberPointsDlg::GetCount() const {
    return m_pSpin->value();
}

CFillColDlg::CFillColDlg(double dValue1, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QString::fromUtf8(res::TXT_FILL_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_FILL);
    m_pEdit1 = new QLineEdit(DoubleText(dValue1), this);
    m_pEdit1->setObjectName(QStringLiteral("edit1014"));
    m_pEdit2 = new QLineEdit(DoubleText(0), this);
    m_pEdit2->setObjectName(QStringLiteral("edit1015"));
    m_pByStep = new QPushButton(QString::fromUtf8(res::TXT_FILL_DLG_BY_STEP), this);
    // Enter pressed in either edit fills by step; filling evenly needs its own button.
    m_pByStep->setDefault(true);
    m_pEvenly = new QPushButton(QString::fromUtf8(res::TXT_FILL_DLG_EVENLY), this);
    auto* pCancel = new QPushButton(QString::fromUtf8(res::TXT_BTN_CANCEL), this);

    auto* pForm = new QFormLayout;
    pForm->addRow(QString::fromUtf8(res::TXT_FILL_DLG_VALUE1), m_pEdit1);
    pForm->addRow(QString::fromUtf8(res::TXT_FILL_DLG_VALUE2), m_pEdit2);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pByStep);
    pButtons->addWidget(m_pEvenly);
    pButtons->addWidget(pCancel);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    for (const char* pszNote : {res::TXT_FILL_DLG_NOTE_STEP, res::TXT_FILL_DLG_NOTE_EVENLY}) {
        auto* pNote = new QLabel(QString::fromUtf8(pszNote), this);
        pNote->setWordWrap(true);
        pLayout->addWidget(pNote);
    }
    pLayout->addLayout(pButtons);
    setMinimumWidth(420);

    connect(m_pByStep, &QPushButton::clicked, this, [this] { Finish(FILL_BY_STEP); });
    connect(m_pEvenly, &QPushButton::clicked, this, [this] { Finish(FILL_EVENLY); });
    // Cancel bypasses Finish, so neither edit is parsed and exec() returns Rejected, which differs
    // from both fill codes.
    connect(pCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CFillColDlg::Finish(int nResult) {
    // The && stops at the first edit that ReadDouble refuses, and done() is then not reached, so
    // the dialog stays open for a correction.
    if (ReadDouble(m_pEdit1, m_dValue1) && ReadDouble(m_pEdit2, m_dValue2))
        done(nResult);
}
