/*
 * Builds the common parts of the graph dialogs, from converted texts and component lists to
 * buttons and the help shortcut. The widgets made here get their control id as object name, by
 * which findChild can look them up, and belong to the parent passed in. The beep goes through one
 * replaceable handler shared by DlgBeep and SetDlgBeepHandler.
 */
#include "graphs/ui/GraphDlgUtil.h"

#include "graphs/ui/FormulaText.h"
#include "graphs/ui/FormulaViews.h"
#include "model/System.h"
#include "platform/HelpRequest.h"
#include "resources/FixedTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

#include <cstring>

namespace {

// The handler lives in a function-local static, created on first use and returned by reference so
// that it can be replaced. While it is empty, DlgBeep sounds the application beep.
std::function<void()>& BeepHandler() {
    static std::function<void()> fnBeep;
    return fnBeep;
}

} // namespace

QString DlgText(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}

QString DlgName(const CSystem& sys, int j) {
    const char* psz = sys.GetName(j);
    // The length is bounded by NAME_LEN, so a name that fills its record without a closing zero is
    // not read past its end.
    return QStringFromCp1251(std::string(psz, strnlen(psz, NAME_LEN)));
}

void FillComponentCombo(QComboBox* pCombo, const CSystem& sys, int nSel) {
    // The type of the delegate tells whether the box is already equipped, so refilling it does not
    // install a second event filter.
    if (qobject_cast<CFormulaItemDelegate*>(pCombo->itemDelegate()) == nullptr)
        ShowFormulasIn(pCombo);
    pCombo->clear();
    for (int c = 0; c < sys.m_nComponents; ++c)
        pCombo->addItem(DlgName(sys, c));
    // This must follow the filling: Qt selects the first item added to an empty combo box, which
    // would undo an nSel of -1.
    pCombo->setCurrentIndex(nSel);
}

int ClampComponent(const CSystem& sys, int n) {
    // With 3 components, 2 stays 2 while 3 and -1 become 0. The result names an existing component
    // when there is at least one.
    return n < 0 || n >= sys.m_nComponents ? 0 : n;
}

QPushButton* MakeToolButton(QWidget* pParent, const char* pszText, const char* pszHint, int nId,
                            std::function<void()> fnClicked) {
    auto* pButton = new QPushButton(DlgText(pszText), pParent);
    pButton->setObjectName(QString::number(nId));
    pButton->setToolTip(DlgText(pszHint));
    // Push buttons in a dialog are auto-default, so Enter would press the focused one; turning
    // this off leaves Enter to the default button.
    pButton->setAutoDefault(false);
    // The width follows the font: with an M 10 pixels wide the button gets 38.
    pButton->setFixedWidth(pButton->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) + 8);
    // pParent is the context of the connection, so the callback is no longer called once it is
    // destroyed.
    QObject::connect(pButton, &QPushButton::clicked, pParent, std::move(fnClicked));
    return pButton;
}

QHBoxLayout* MakeSelectionButtons(QWidget* pParent, std::function<void()> fnAll,
                                  std::function<void()> fnNone, std::function<void()> fnInvert) {
    // The row has no parent of its own, so the caller must add it to a layout; the buttons already
    // belong to pParent.
    auto* pRow = new QHBoxLayout;
    pRow->addWidget(MakeToolButton(pParent, res::TXT_GRAPH_DLG_ALL_ON,
                                   res::TXT_GRAPH_DLG_ALL_ON_HINT, 1053, std::move(fnAll)));
    pRow->addWidget(MakeToolButton(pParent, res::TXT_GRAPH_DLG_ALL_OFF,
                                   res::TXT_GRAPH_DLG_ALL_OFF_HINT, 1054, std::move(fnNone)));
    pRow->addWidget(MakeToolButton(pParent, res::TXT_GRAPH_DLG_INVERT,
                                   res::TXT_GRAPH_DLG_INVERT_HINT, 1055, std::move(fnInvert)));
    return pRow;
}

QCheckBox* MakeCheckBox(QWidget* pParent, const char* pszText, int nId, bool bChecked) {
    auto* pCheck = new QCheckBox(DlgText(pszText), pParent);
    pCheck->setObjectName(QString::number(nId));
    pCheck->setChecked(bChecked);
    return pCheck;
}

QDialogButtonBox* MakeOkCancel(QDialog* pDlg, const char* pszCancel) {
    auto* pBox = new QDialogButtonBox(pDlg);
    QPushButton* pOk = pBox->addButton(DlgText(res::TXT_BTN_OK), QDialogButtonBox::AcceptRole);
    pOk->setObjectName(QStringLiteral("1"));
    pOk->setDefault(true);
    QPushButton* pCancel = pBox->addButton(DlgText(pszCancel), QDialogButtonBox::RejectRole);
    pCancel->setObjectName(QStringLiteral("2"));
    QObject::connect(pBox, &QDialogButtonBox::accepted, pDlg, &QDialog::accept);
    QObject::connect(pBox, &QDialogButtonBox::rejected, pDlg, &QDialog::reject);
    return pBox;
}

void AddDlgHelp(QDialog* pDlg, const char* pszKeyword) {
    auto* pF1 = new QShortcut(QKeySequence::HelpContents, pDlg);
    QObject::connect(pF1, &QShortcut::activated, pDlg,
                     [pszKeyword] { platform::RequestHelp(pszKeyword); });
}

void DlgBeep() {
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

std::function<void()> SetDlgBeepHandler(std::function<void()> fnBeep) {
    // The old handler is moved out before the new one is stored, so the caller can later pass it
    // back to restore it.
    std::function<void()> fnPrevious = std::move(BeepHandler());
    BeepHandler() = std::move(fnBeep);
    return fnPrevious;
}
