#include "calc/ui/CalcDialogs.h"

#include "calc/CalcCommands.h"
#include "calc/ui/RealConstsDialog.h"
#include "calc/ui/RunSettingsPS.h"
#include "model/Doc.h"
#include "resources/CommandIds.h"

namespace calcui {

namespace {

// The menu disables a command that cannot run now; the dialogs check again,
// since the state may change between the menu's update and the call.
bool IsEnabled(const CDoc& doc, unsigned nCommand) {
    CCommandState state;
    return GetCalcCommandState(doc.m_system, nCommand, state) && state.m_bEnabled;
}

} // namespace

bool RunSettingsDialog(QWidget* pParent, CDoc& doc) {
    if (!IsEnabled(doc, res::ID_CALC_PARAMETERS))
        return false;
    CRunSettingsPS sheet(doc, pParent);
    return sheet.exec() == QDialog::Accepted;
}

void RealConstsDialog(QWidget* pParent, const CDoc& doc) {
    if (!IsEnabled(doc, res::ID_CALC_THERMO_PARAMETERS))
        return;
    CRealConstsDialog dlg(doc.m_system, pParent);
    dlg.exec();
}

bool OnCalcDialogCommand(QWidget* pParent, CDoc& doc, unsigned nCommand) {
    switch (nCommand) {
    case res::ID_CALC_PARAMETERS:
        RunSettingsDialog(pParent, doc);
        return true;
    case res::ID_CALC_THERMO_PARAMETERS:
        RealConstsDialog(pParent, doc);
        return true;
    default:
        return false;
    }
}

} // namespace calcui
