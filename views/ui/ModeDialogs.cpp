/*
 * Two modal forms for mode settings, each led by a check box with a wrapping caption. The
 * titration form works on its own copy of the settings: texts typed for a component move between
 * the two edits and m_aTexts as the list selection changes, and become numbers through a Set
 * button or on OK. OK closes the form only when every changed text could be read. The buffer form
 * keeps no copy; its getters read the widgets directly.
 */
#include "views/ui/ModeDialogs.h"

#include "graphs/ui/FormulaViews.h"
#include "graphs/ui/GraphDlgUtil.h"
#include "resources/FixedTexts.h"
#include "views/ui/DialogButtons.h"
#include "views/NumberFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The mode switch: a check box whose long caption wraps beside it. A click
// on the caption toggles the box as a click on a check box's text does.
class CWrappedCheck : public QWidget {
public:
    // pCheck refers to the dialog's own pointer and is filled in here, so the dialog must not use
    // it before this constructor has run.
    CWrappedCheck(const char* pszText, bool bOn, QCheckBox*& pCheck, QWidget* pParent)
        : QWidget(pParent) {
        pCheck = new QCheckBox(this);
        pCheck->setObjectName(QStringLiteral("check1007"));
        pCheck->setChecked(bOn);
        pCheck->setAccessibleName(QString::fromUtf8(pszText));
        m_pCheck = pCheck;
        auto* pLabel = new QLabel(QString::fromUtf8(pszText), this);
        pLabel->setWordWrap(true);
        pLabel->installEventFilter(this);
        auto* pLayout = new QHBoxLayout(this);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->addWidget(pCheck, 0, Qt::AlignTop);
        pLayout->addWidget(pLabel, 1);
    }

protected:
    // The filter is installed on the caption label alone, so a click on the box itself does not
    // pass through here and is not toggled twice.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::MouseButtonRelease)
            m_pCheck->toggle();
        return QWidget::eventFilter(pWatched, pEvent);
    }

private:
    QCheckBox* m_pCheck;
};

} // namespace

CTitrModeDlg::CTitrModeDlg(const CDoc::CTitration& t, const QStringList& names, QWidget* pParent)
    : QDialog(pParent), m_titration(t) {
    setWindowTitle(QString::fromUtf8(res::TXT_TITR_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_TITRATION);
    auto* pUse = new CWrappedCheck(res::TXT_TITR_DLG_USE, t.m_bOn, m_pUse, this);
    m_pInitialVolume = new QLineEdit(DoubleText(t.m_dInitialVolume), this);
    m_pInitialVolume->setObjectName(QStringLiteral("edit1008"));
    m_pTitrantConc = new QLineEdit(DoubleText(t.m_dTitrantConc), this);
    m_pTitrantConc->setObjectName(QStringLiteral("edit1009"));
    m_pComponents = new QListWidget(this);
    m_pComponents->setObjectName(QStringLiteral("list1006"));
    m_pComponents->addItems(names);
    m_pComponents->setItemDelegate(new CFormulaItemDelegate(m_pComponents));
    m_pAmount = new QLineEdit(this);
    m_pAmount->setObjectName(QStringLiteral("edit1012"));
    m_pInitialConc = new QLineEdit(this);
    m_pInitialConc->setObjectName(QStringLiteral("edit1016"));
    m_pSetAmount = new QPushButton(QString::fromUtf8(res::TXT_BTN_SET), this);
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could press Set
    // instead of OK.
    m_pSetAmount->setAutoDefault(false);
    m_pSetInitialConc = new QPushButton(QString::fromUtf8(res::TXT_BTN_SET), this);
    m_pSetInitialConc->setAutoDefault(false);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pUse);
    auto* pForm = new QFormLayout;
    pForm->addRow(QString::fromUtf8(res::TXT_TITR_DLG_INITIAL_VOLUME), m_pInitialVolume);
    pForm->addRow(QString::fromUtf8(res::TXT_TITR_DLG_TITRANT_CONC), m_pTitrantConc);
    pLayout->addLayout(pForm);
    auto* pGrid = new QGridLayout;
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_TITR_DLG_COMPONENTS), this), 0, 0);
    pGrid->addWidget(m_pComponents, 1, 0, 4, 1);
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_TITR_DLG_TITRANT_AMOUNT), this), 1, 1, 1,
                     2);
    pGrid->addWidget(m_pAmount, 2, 1);
    pGrid->addWidget(m_pSetAmount, 2, 2);
    pGrid->addWidget(new QLabel(QString::fromUtf8(res::TXT_TITR_DLG_INITIAL_CONC), this), 3, 1, 1,
                     2);
    pGrid->addWidget(m_pInitialConc, 4, 1);
    pGrid->addWidget(m_pSetInitialConc, 4, 2);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(MakeOkCancel(this));
    setMinimumWidth(560);

    // One pair of texts per component. List rows, m_aTexts and both value vectors share the same
    // index, so m_aInitialConc must be as long as m_aTitrantAmount.
    const size_t nc = m_titration.m_aTitrantAmount.size();
    m_aTexts.resize(nc);
    for (size_t c = 0; c < nc; ++c)
        m_aTexts[c] = {ComponentText(m_titration.m_aTitrantAmount[c]),
                       ComponentText(m_titration.m_aInitialConc[c])};
    m_aShownTexts = m_aTexts;

    // Connected only after the texts are filled, because selecting row 0 below already runs
    // ShowComponent, which loads the edits from m_aTexts.
    connect(m_pComponents, &QListWidget::currentRowChanged, this, &CTitrModeDlg::ShowComponent);
    connect(m_pSetAmount, &QPushButton::clicked, this,
            [this] { SetValue(m_pAmount, m_titration.m_aTitrantAmount); });
    connect(m_pSetInitialConc, &QPushButton::clicked, this,
            [this] { SetValue(m_pInitialConc, m_titration.m_aInitialConc); });
    if (m_pComponents->count() > 0)
        m_pComponents->setCurrentRow(0);
    ShowComponent();
}

QString CTitrModeDlg::ComponentText(double d) {
    return QString::fromStdString(FormatNumber(0, d));
}

// Stores the edits under m_nShown, not under the list's current row, which may already have moved
// on. While m_nShown is -1 nothing is stored, so the still empty edits cannot overwrite the
// initial texts.
void CTitrModeDlg::KeepComponentTexts() {
    if (m_nShown >= 0 && m_nShown < static_cast<int>(m_aTexts.size()))
        m_aTexts[m_nShown] = {m_pAmount->text(), m_pInitialConc->text()};
}

// Going from row 0 to row 2, the list already reports 2 while m_nShown is still 0: the edits are
// first saved to m_aTexts[0], then m_nShown becomes 2 and its texts are loaded. Saving after the
// change of m_nShown would put the texts of component 0 under component 2.
void CTitrModeDlg::ShowComponent() {
    KeepComponentTexts();
    const int c = m_pComponents->currentRow();
    if (c < 0 || c >= static_cast<int>(m_aTexts.size()))
        return;
    m_nShown = c;
    m_pAmount->setText(m_aTexts[c].strAmount);
    m_pInitialConc->setText(m_aTexts[c].strInitialConc);
}

// Reads pEdit into the selected component's entry of aValues; pEdit and aValues must belong
// together. False means the text was refused and nothing changed. With no component selected the
// number is dropped and the result is still true.
bool CTitrModeDlg::SetValue(QLineEdit* pEdit, std::vector<double>& aValues) {
    double d = 0;
    if (!ReadDouble(pEdit, d))
        return false;
    const int c = m_pComponents->currentRow();
    if (c < 0 || c >= static_cast<int>(aValues.size()))
        return true;
    aValues[c] = d;
    // The field now shows the set value: OK has nothing more to read from it.
    QString& strShown =
        pEdit == m_pAmount ? m_aShownTexts[c].strAmount : m_aShownTexts[c].strInitialConc;
    strShown = pEdit->text();
    KeepComponentTexts();
    return true;
}

// Reads every component's texts that differ from what the dialog first showed
// (an untouched "%g" text keeps its value's full precision). A refused text is
// shown with its component selected and the focus on it.
bool CTitrModeDlg::ReadComponents() {
    // What was typed last is so far only in the edits, so it must be saved before the texts are
    // compared.
    KeepComponentTexts();
    for (int c = 0; c < static_cast<int>(m_aTexts.size()); ++c) {
        const std::pair<QLineEdit*, std::vector<double>*> aFields[] = {
            {m_pAmount, &m_titration.m_aTitrantAmount},
            {m_pInitialConc, &m_titration.m_aInitialConc}};
        for (const auto& [pEdit, pValues] : aFields) {
            const bool bAmount = pEdit == m_pAmount;
            const QString& strText = bAmount ? m_aTexts[c].strAmount : m_aTexts[c].strInitialConc;
            const QString& strShown =
                bAmount ? m_aShownTexts[c].strAmount : m_aShownTexts[c].strInitialConc;
            // A value of 1.23456789 is shown as "1.23457"; reading that text back would cut the
            // stored value, so an equal text is skipped.
            if (strText == strShown)
                continue;
            // SetValue reads the edit and writes to the current row, so component c must be
            // selected first; that loads its texts through ShowComponent. The references above
            // stay valid, since m_aTexts is assigned to but not resized. After a refusal the row
            // simply stays selected.
            if (m_pComponents->currentRow() != c)
                m_pComponents->setCurrentRow(c);
            if (!SetValue(pEdit, *pValues))
                return false;
        }
    }
    return true;
}

void CTitrModeDlg::accept() {
    // Volume and concentration go into locals, so a refusal in any field leaves both members as
    // they were. Component values read before a refusal do stay in m_titration, and their shown
    // texts are updated to match, so the next OK skips them.
    double dVolume = m_titration.m_dInitialVolume, dConc = m_titration.m_dTitrantConc;
    // An untouched field keeps its value to the last digit.
    const auto read = [](QLineEdit* pEdit, double& d) {
        // d still holds the original value here, so the comparison detects an unedited field
        // before ReadNonNegative can replace it.
        return pEdit->text() == DoubleText(d) || ReadNonNegative(pEdit, d);
    };
    if (!read(m_pInitialVolume, dVolume) || !read(m_pTitrantConc, dConc) || !ReadComponents())
        return;
    m_titration.m_bOn = m_pUse->isChecked();
    m_titration.m_dInitialVolume = dVolume;
    m_titration.m_dTitrantConc = dConc;
    QDialog::accept();
}

CpXModeDlg::CpXModeDlg(bool bOn, int nComponent, const QStringList& names, QWidget* pParent)
    : QDialog(pParent) {
    setWindowTitle(QString::fromUtf8(res::TXT_BUFFER_DLG_CAPTION));
    AddDlgHelp(this, res::TXT_HELP_KEY_BUFFER);
    auto* pUse = new CWrappedCheck(res::TXT_BUFFER_DLG_USE, bOn, m_pUse, this);
    m_pList = new QComboBox(this);
    m_pList->setObjectName(QStringLiteral("combo1013"));
    m_pList->addItems(names);
    ShowFormulasIn(m_pList);
    // Must follow addItems: an index set on an empty combo box has no effect, and adding the first
    // item would then select row 0.
    m_pList->setCurrentIndex(nComponent);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pUse);
    auto* pForm = new QFormLayout;
    pForm->addRow(QString::fromUtf8(res::TXT_BUFFER_DLG_COMPONENT), m_pList);
    pLayout->addLayout(pForm);
    pLayout->addWidget(MakeOkCancel(this));
    setMinimumWidth(480);
}

bool CpXModeDlg::IsOn() const {
    return m_pUse->isChecked();
}

// The row equals the component index, as names were added in component order; it is -1 when names
// was empty.
int CpXModeDlg::GetComponent() const {
    return m_pList->currentIndex();
}
