/*
 * Runs the two mode dialogs over the volumes and pX grid. Each command checks that it is enabled,
 * opens its dialog on the document's present settings, and applies the result through the model
 * only if something differs, then refills the grid.
 */
#include "views/ui/CR4View.h"

#include "platform/CodePage.h"
#include "resources/CommandIds.h"
#include "views/ui/ModeDialogs.h"

CR4View::CR4View(CDoc& doc, QWidget* pParent)
    : CPointFormView(doc, std::make_unique<CVolumesGridModel>(doc), res::IDR_VOLUMES_MENU,
                     pParent) {}

QStringList CR4View::ComponentNames() const {
    QStringList names;
    // The document's names are in code page 1251, so they are converted before Qt gets them.
    for (int c = 0; c < m_doc.m_system.m_nComponents; ++c)
        names << QString::fromStdString(platform::Cp1251ToUtf8(m_doc.m_system.GetName(c)));
    return names;
}

namespace {

// Compares the numbers exactly, so even the smallest change to a volume or concentration counts as
// a new setting.
bool SameTitration(const CDoc::CTitration& a, const CDoc::CTitration& b) {
    return a.m_bOn == b.m_bOn && a.m_dInitialVolume == b.m_dInitialVolume &&
           a.m_dTitrantConc == b.m_dTitrantConc && a.m_aTitrantAmount == b.m_aTitrantAmount &&
           a.m_aInitialConc == b.m_aInitialConc;
}

} // namespace

void CR4View::OnCommand(unsigned nId) {
    CCommandState state;
    switch (nId) {
    case res::ID_TITRATION_MODE: {
        if (!GetCommandState(nId, state) || !state.m_bEnabled)
            return;
        // A copy, kept as the dialog's starting point and for the comparison after OK.
        const CDoc::CTitration before = m_doc.GetTitration();
        CTitrModeDlg dlg(before, ComponentNames(), this);
        if (dlg.exec() != QDialog::Accepted || SameTitration(dlg.GetTitration(), before))
            return; // an unchanged dialog keeps the results
        if (Model().ApplyTitration(dlg.GetTitration()))
            Refill();
        break;
    }
    case res::ID_BUFFER_MODE: {
        if (!GetCommandState(nId, state) || !state.m_bEnabled)
            return;
        const bool bOn = (m_doc.m_system.m_nFlags & SF_BUFFER) != 0;
        CpXModeDlg dlg(bOn, Model().GetBufferPreselection(), ComponentNames(), this);
        // Compared with the stored number, not the preselection: if the stored number was out of
        // range and 0 was preselected, OK with 0 still counts as a change.
        if (dlg.exec() != QDialog::Accepted ||
            (dlg.IsOn() == bOn && dlg.GetComponent() == m_doc.m_system.m_nBufferComponent))
            return;
        if (Model().ApplyBuffer(dlg.IsOn(), dlg.GetComponent()))
            Refill();
        break;
    }
    default:
        CPointFormView::OnCommand(nId);
    }
}
