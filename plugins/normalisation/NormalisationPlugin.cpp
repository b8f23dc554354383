// Sample plug-in "Нормировка плана": multiplies the totals of all components,
// or of one, by a factor the user types.
#include "../common/MenuBlockWriter.h"
#include "../common/PluginText.h"
#include "PlanScaling.h"

#include "resources/FixedTexts.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// PlanScaling.cpp has its own constant for this bit. The two must agree, or the note in the dialog
// would not match the way the plan is scaled.
constexpr uint32_t FLAG_TITRATION = 1;

// Asks for the component and the factor; false when the user cancels.
bool AskScaling(const PluginSystemRecord& record, int& nComponent, double& dFactor) {
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(PluginText(res::TXT_NORM_TITLE));
    dlg.setMinimumWidth(340);
    auto* pLayout = new QVBoxLayout(&dlg);
    auto* pForm = new QFormLayout;
    pLayout->addLayout(pForm);

    auto* pComponent = new QComboBox(&dlg);
    pComponent->setObjectName("component");
    // Each entry carries its component number as item data, because the row is shifted by this
    // first entry: component 0 stands in row 1.
    pComponent->addItem(PluginText(res::TXT_NORM_DLG_ALL), SCALE_ALL_COMPONENTS);
    for (int c = 0; c < record.m_nComponents; ++c)
        pComponent->addItem(SpeciesName(record, c), c);
    pForm->addRow(PluginText(res::TXT_NORM_DLG_COMPONENT), pComponent);

    // The neutral factor is preset and selected, so typing replaces it, and pressing OK at once
    // makes NormalisePlan report no change.
    auto* pFactor = new QLineEdit(QStringLiteral("1"), &dlg);
    pFactor->setObjectName("factor");
    pFactor->selectAll();
    pForm->addRow(PluginText(res::TXT_NORM_DLG_FACTOR), pFactor);

    // Shown only in titration mode, where ScalePlan changes the initial concentrations and titrant
    // amounts and derives the plan from them.
    if (record.m_nFlags & FLAG_TITRATION) {
        auto* pNote = new QLabel(PluginText(res::TXT_NORM_DLG_TITRATION), &dlg);
        pNote->setWordWrap(true);
        pLayout->addWidget(pNote);
    }

    auto* pButtons = new QDialogButtonBox(&dlg);
    QPushButton* pOk =
        pButtons->addButton(PluginText(res::TXT_BTN_OK), QDialogButtonBox::AcceptRole);
    pOk->setDefault(true);
    pButtons->addButton(PluginText(res::TXT_BTN_CANCEL), QDialogButtonBox::RejectRole);
    pLayout->addWidget(pButtons);
    QObject::connect(pButtons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // OK does not accept directly: the text must parse first. On a bad factor the dialog stays
    // open with the text selected for retyping, and dFactor keeps its old value. The captured
    // locals outlive the handler's use, since exec() returns before they go.
    QObject::connect(pButtons, &QDialogButtonBox::accepted, &dlg, [&] {
        if (ParseFactor(pFactor->text().toStdString(), dFactor)) {
            dlg.accept();
            return;
        }
        QMessageBox::warning(&dlg, PluginText(res::TXT_NORM_TITLE),
                             PluginText(res::TXT_NORM_DLG_BAD_FACTOR));
        pFactor->setFocus();
        pFactor->selectAll();
    });

    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Read only after acceptance, so cancelling leaves the caller's component as it was.
    nComponent = pComponent->currentData().toInt();
    return true;
}

} // namespace

TAVO_PLUGIN_EXPORT PluginMenuBlock* GetMenuItems(void) {
    CMenuBlockWriter writer(PluginCp1251(res::TXT_NORM_TITLE));
    // "NormalisePlan" must stay the same as the name of the exported function below.
    writer.AddItem(PluginCp1251(res::TXT_NORM_ITEM), PluginCp1251(res::TXT_NORM_PROMPT),
                   "NormalisePlan");
    return writer.Release();
}

TAVO_PLUGIN_EXPORT int32_t NormalisePlan(PluginSystemRecord* pRecord) {
    // Without a component or a point there is nothing to scale, so the user is not even asked.
    if (pRecord == nullptr || pRecord->m_nComponents <= 0 || pRecord->m_nPoints <= 0)
        return 0;
    int nComponent = SCALE_ALL_COMPONENTS;
    double dFactor = 1;
    if (!AskScaling(*pRecord, nComponent, dFactor))
        return 0;
    // The && binds before the ?:, so the result is 1 only when the scaling succeeded and the
    // factor was not 1. ScalePlan still runs for a factor of 1.
    return ScalePlan(*pRecord, nComponent, dFactor) && dFactor != 1 ? 1 : 0;
}
