// The grid views in the main window: each of CR2View..CR5View and the solid
// phases view with what the frame asks of a data view. The main menu's Copy
// and Paste reach the view shown, F1 names its page; the views put their own
// "Операции" menu into the menu bar through the view hooks, which the frame
// installs, and join the document for their hints themselves.
#pragma once

#include "shell/CommandTarget.h"

#include <QString>

class CDoc;
class IProfileStore;
class QWidget;

namespace shell {

template <class TView> class CDataPage : public TView, public ICommandTarget {
public:
    CDataPage(CDoc& doc, QWidget* pParent) : TView(doc, pParent) {
        this->setProperty("helpKeyword", QString::fromStdString(this->GetHelpKeyword()));
    }
    bool OnFrameCommand(unsigned nId) override {
        CCommandState state;
        if (!TView::GetCommandState(nId, state))
            return false;
        if (state.m_bEnabled)
            TView::OnCommand(nId);
        return true;
    }
    bool OnUpdateFrameCommand(unsigned nId, CCommandState& state) override {
        return TView::GetCommandState(nId, state);
    }
};

/// Makes the tree's nodes 1-4 show the grid views.
void RegisterGridPages();
/// Makes node 6 show the solid phases.
void RegisterSolidPhasesPage();

/// Points the data views' hook (the "Операции" entry) at the main window
/// frame and the profile hooks at pProfile; Restore undoes it.
void InstallViewHooks(IProfileStore* pProfile);
void RestoreViewHooks();

} // namespace shell
