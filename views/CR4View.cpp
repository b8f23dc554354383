/*
 * Runs the titration and buffer mode dialogs and passes accepted answers to the volumes model,
 * refilling only when the model returns true.
 */
#include "views/CR4View.h"

#include "platform/CodePage.h"
#include "resources/CommandIds.h"
#include "views/ModeDialogs.h"

CR4View::CR4View(CDoc& doc, QWidget* pParent)
    : CPointFormView(doc, std::make_unique<CVolumesGridModel>(doc), res::IDR_VOLUMES_MENU,
                     pParent) {}

// Names stand in component order, so a position in the list equals the component's index.
QStringList CR4View::ComponentNames() const {
    QStringList names;
    for (int c = 0; c < m_doc.m_system.m_nComponents; ++c)
        names << QString::fromStdString(platform::Cp1251ToUtf8(m_doc.m_system.GetName(c)));
    return names;
}

void CR4View::OnCommand(unsigned nId) {
    CCommandState state;
    switch (nId) {
    case res::ID_TITRATION_MODE: {
        // The menu updates its enabled states only when it opens, so the state is asked again
        // before the dialog appears.
        if (!GetCommandState(nId, state) || !state.m_bEnabled)
            return;
        CTitrModeDlg dlg(m_doc.GetTitration(), ComponentNames(), this);
        if (dlg.exec() == QDialog::Accepted && Model().ApplyTitration(dlg.GetTitration()))
            Refill();
        break;
    }
    case res::ID_BUFFER_MODE: {
        if (!GetCommandState(nId, state) || !state.m_bEnabled)
            return;
        CpXModeDlg dlg((m_doc.m_system.m_nFlags & SF_BUFFER) != 0, Model().GetBufferPreselection(),
                       ComponentNames(), this);
        // Cancel ends the test early, and ApplyBuffer is then not called.
        if (dlg.exec() == QDialog::Accepted && Model().ApplyBuffer(dlg.IsOn(), dlg.GetComponent()))
            Refill();
        break;
    }
    default:
        CPointFormView::OnCommand(nId);
    }
}
