/*
 * Shows one of three result tables as text and copies that text to the clipboard. The constructor
 * computes the tables once, and every change of quantity, format, layout or point ends in
 * FillText, which formats them anew from the current state of the widgets. The point goes through
 * m_nShownPoint, set by OnAllPoints or ParsePoint before they call FillText. Copying starts from
 * the text in the edit, not from the tables.
 */
#include "calc/ui/RealConstsDialog.h"

#include "calc/ui/CalcHelp.h"
#include "calc/ui/DialogFields.h"
#include "calc/ui/PointSpinBox.h"
#include "model/System.h"
#include "resources/FixedTexts.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace calcui {

namespace {

constexpr unsigned IDS_THERMO_HELP = 186;

} // namespace

// Keeps a reference to sys, not a copy, and goes on using it in FillText and ParsePoint, so the
// system must outlive the dialog.
CRealConstsDialog::CRealConstsDialog(const CSystem& sys, QWidget* pParent)
    : QDialog(pParent), m_sys(sys) {
    setWindowTitle(QString::fromUtf8(res::TXT_THERMO_DLG_CAPTION));

    m_pQuantity = new QComboBox(this);
    m_pQuantity->setObjectName(QStringLiteral("1040"));
    // FillText passes the index of the chosen item to FormatThermoText as the quantity, so the
    // order of these items is part of the meaning.
    for (const char* psz : {res::TXT_THERMO_DLG_REAL_CONSTS, res::TXT_THERMO_DLG_ACTIVITIES,
                            res::TXT_THERMO_DLG_COEFFICIENTS})
        m_pQuantity->addItem(QString::fromUtf8(psz));
    m_pFormat = new QComboBox(this);
    m_pFormat->setObjectName(QStringLiteral("1012"));
    // The index in this list goes to FormatThermoText as well, so the items must stay in the order
    // of g_aNumberFormats.
    for (const char* psz : g_aNumberFormats)
        m_pFormat->addItem(QString::fromLatin1(psz));
    auto* pFormatLabel = new QLabel(QString::fromUtf8(res::TXT_FORMAT_LABEL), this);
    pFormatLabel->setBuddy(m_pFormat);

    m_pText = new QPlainTextEdit(this);
    m_pText->setObjectName(QStringLiteral("1032"));
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_pText->setFont(fixed);
    // In a fixed-width font, tab stops 14 digits apart line up the tab-separated columns as long
    // as a cell is shorter than 14 characters.
    m_pText->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(QLatin1Char('0')) * 14);

    auto* pView = new QGroupBox(QString::fromUtf8(res::TXT_THERMO_DLG_VIEW), this);
    m_pAllPoints = new QRadioButton(QString::fromUtf8(res::TXT_THERMO_DLG_ALL_POINTS), pView);
    m_pAllPoints->setObjectName(QStringLiteral("1033"));
    m_pOnePoint = new QRadioButton(QString::fromUtf8(res::TXT_THERMO_DLG_ONE_POINT), pView);
    m_pOnePoint->setObjectName(QStringLiteral("1034"));
    m_pPoint = new CPointSpinBox(pView);
    m_pPoint->setObjectName(QStringLiteral("1037"));
    auto* pPointLabel = new QLabel(QString::fromUtf8(res::TXT_THERMO_DLG_POINT_NUMBER), pView);
    pPointLabel->setBuddy(m_pPoint);
    auto* pViewLayout = new QGridLayout(pView);
    pViewLayout->addWidget(m_pAllPoints, 0, 0, 1, 2);
    pViewLayout->addWidget(m_pOnePoint, 1, 0, 1, 2);
    pViewLayout->addWidget(pPointLabel, 2, 0);
    pViewLayout->addWidget(m_pPoint, 2, 1);

    m_pTranspose = new QCheckBox(QString::fromUtf8(res::TXT_THERMO_DLG_TRANSPOSE), this);
    m_pTranspose->setObjectName(QStringLiteral("1039"));
    auto* pCopy = new QPushButton(QString::fromUtf8(res::TXT_THERMO_DLG_COPY), this);
    pCopy->setObjectName(QStringLiteral("1036"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would press this
    // one when it has the focus. Close stays the default button.
    pCopy->setAutoDefault(false);

    auto* pNote = new QLabel(QString::fromUtf8(res::TXT_THERMO_DLG_NOTE), this);
    pNote->setWordWrap(true);

    auto* pButtons = new QDialogButtonBox(this);
    QPushButton* pClose =
        pButtons->addButton(QString::fromUtf8(res::TXT_BTN_CLOSE), QDialogButtonBox::AcceptRole);
    pClose->setObjectName(QStringLiteral("1"));
    pClose->setDefault(true);
    QPushButton* pHelp =
        pButtons->addButton(QString::fromUtf8(res::TXT_BTN_HELP), QDialogButtonBox::HelpRole);
    pHelp->setObjectName(QStringLiteral("9"));
    pHelp->setAutoDefault(false);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::helpRequested, this, [] { InvokeHelp(IDS_THERMO_HELP); });
    auto* pF1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(pF1, &QShortcut::activated, this, [] { InvokeHelp(IDS_THERMO_HELP); });

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(m_pQuantity, 1);
    pTop->addSpacing(12);
    pTop->addWidget(pFormatLabel);
    pTop->addWidget(m_pFormat);
    auto* pSide = new QVBoxLayout;
    pSide->addWidget(pView);
    pSide->addWidget(m_pTranspose);
    pSide->addWidget(pCopy);
    pSide->addStretch(1);
    auto* pMiddle = new QHBoxLayout;
    pMiddle->addWidget(m_pText, 1);
    pMiddle->addLayout(pSide);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addLayout(pMiddle, 1);
    pLayout->addWidget(pNote);
    pLayout->addWidget(pButtons);
    resize(820, 500);

    // Initial state: all points, point field "1" disabled, first items.
    m_pPoint->SetRange(1, sys.m_nPoints);
    m_pPoint->SetText(QStringLiteral("1"));
    m_pAllPoints->setChecked(true);
    m_pPoint->setEnabled(false);
    m_pQuantity->setCurrentIndex(0);
    m_pFormat->setCurrentIndex(0);
    m_nShownPoint = 0;
    // FillText reads m_tables, so the tables are computed first. The signals are connected only
    // after this, which keeps the setup above from formatting a text before there are tables.
    ComputeThermoTables(sys, m_tables);
    FillText();

    connect(m_pQuantity, &QComboBox::currentIndexChanged, this, &CRealConstsDialog::FillText);
    connect(m_pFormat, &QComboBox::currentIndexChanged, this, &CRealConstsDialog::FillText);
    connect(m_pTranspose, &QCheckBox::toggled, this, &CRealConstsDialog::FillText);
    // Toggled, not clicked: the arrow keys move the choice within the group too.
    connect(m_pAllPoints, &QRadioButton::toggled, this, [this](bool bOn) {
        // A switch toggles both radio buttons, one off and one on. Acting only on the one turned
        // on rebuilds the text once.
        if (bOn)
            OnAllPoints();
    });
    connect(m_pOnePoint, &QRadioButton::toggled, this, [this](bool bOn) {
        if (bOn)
            OnOnePoint();
    });
    connect(m_pPoint, &CPointSpinBox::TextChanged, this, &CRealConstsDialog::ParsePoint);
    connect(pCopy, &QPushButton::clicked, this, &CRealConstsDialog::OnCopy);
}

const char* CRealConstsDialog::Cp1251MimeType() {
    return "text/plain;charset=windows-1251";
}

// Formats the tables with the current choices and replaces the whole content of the edit,
// including anything the user typed there. When FormatThermoText returns false, the previous text
// stays.
void CRealConstsDialog::FillText() {
    std::string strText;
    if (!FormatThermoText(m_sys, m_tables, m_pQuantity->currentIndex(), m_nShownPoint,
                          m_pTranspose->isChecked(), m_pFormat->currentIndex(), strText))
        return;
    // The edit keeps lines apart by itself; CR LF comes back on copying.
    QString str = FromCp1251(strText);
    str.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pText->setPlainText(str);
}

// The point field is disabled but keeps its text, so OnOnePoint can take up the same point again.
void CRealConstsDialog::OnAllPoints() {
    m_pPoint->setEnabled(false);
    m_nShownPoint = 0;
    FillText();
}

void CRealConstsDialog::OnOnePoint() {
    m_pPoint->setEnabled(true);
    ParsePoint();
}

// Runs on each change of the field's text, typed or stepped, and when the one-point view is
// chosen. With 3 points, an arrow step from 1 sets the text "2", the signal leads here,
// m_nShownPoint becomes 2 and the text is rebuilt. An invalid number gives −1, which is passed on
// to FillText like any other value.
void CRealConstsDialog::ParsePoint() {
    if (!m_pOnePoint->isChecked())
        return; // the field is read once "Одну точку" is chosen
    m_nShownPoint = ParseThermoPoint(ToCp1251(m_pPoint->Text()).c_str(), m_sys.m_nPoints);
    FillText();
}

// Reads the widget because the edit is not read-only: a copy carries the user's own changes too.
// FillText reduced the line ends to LF, so each one is widened here, and "a\nb" becomes "a\r\nb".
QString CRealConstsDialog::EditText() const {
    QString str = m_pText->toPlainText();
    str.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return str;
}

std::string CRealConstsDialog::EditTextCp1251() const {
    return ToCp1251(EditText());
}

// Offers the same text in two formats, so a program that pastes can take Unicode or code page
// 1251.
void CRealConstsDialog::OnCopy() {
    auto* pData = new QMimeData;
    pData->setText(EditText());
    const std::string strCp1251 = EditTextCp1251();
    pData->setData(QString::fromLatin1(Cp1251MimeType()),
                   QByteArray(strCp1251.data(), static_cast<qsizetype>(strCp1251.size())));
    // The clipboard takes ownership of pData, so it must not be deleted or used after this call.
    QGuiApplication::clipboard()->setMimeData(pData);
}

} // namespace calcui
