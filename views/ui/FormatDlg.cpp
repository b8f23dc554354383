/*
 * Offers the formats of g_aNumberFormats in a combo box and shows an example of the selected one.
 * The rows follow that array's order, so one index serves the list, FindNumberFormat and
 * FormatExample. OnSelChange stores the format on each change, not on OK, so a caller must check
 * that the dialog was accepted before taking it.
 */
#include "views/ui/FormatDlg.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"
#include "views/ui/DialogButtons.h"
#include "views/NumberFormat.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CFormatDlg::CFormatDlg(const QString& strFormat, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QString::fromUtf8(res::TXT_FORMAT_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_FORMAT);
    m_pList = new QComboBox(this);
    m_pList->setObjectName(QStringLiteral("combo1012"));
    for (const char* psz : g_aNumberFormats)
        m_pList->addItem(QString::fromLatin1(psz));
    m_pExample = new QLineEdit(this);
    m_pExample->setObjectName(QStringLiteral("edit1014"));
    m_pExample->setReadOnly(true);
    m_pExample->setMinimumWidth(360);

    auto* pLayout = new QVBoxLayout(this);
    auto* pForm = new QFormLayout;
    pForm->addRow(QString::fromUtf8(res::TXT_FORMAT_LABEL), m_pList);
    pLayout->addLayout(pForm);
    pLayout->addWidget(new QLabel(QString::fromUtf8(res::TXT_FORMAT_DLG_EXAMPLE), this));
    pLayout->addWidget(m_pExample);
    pLayout->addWidget(MakeOkCancel(this));

    const int nIndex = FindNumberFormat(strFormat.toStdString());
    m_pList->setCurrentIndex(nIndex < 0 ? 0 : nIndex);
    // A filled combo box already stands on row 0, so setting 0 again would emit nothing; this
    // direct call sets the format and example whichever row was chosen.
    OnSelChange(m_pList->currentIndex());
    connect(m_pList, &QComboBox::currentIndexChanged, this, &CFormatDlg::OnSelChange);
}

void CFormatDlg::OnSelChange(int nIndex) {
    m_strFormat = m_pList->itemText(nIndex);
    m_pExample->setText(QString::fromStdString(FormatExample(nIndex)));
}

QString CFormatDlg::GetExample() const {
    return m_pExample->text();
}
