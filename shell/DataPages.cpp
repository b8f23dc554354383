/*
 * Ties the grid views to the main window in two ways: page factories keyed by tree node, and
 * shared hooks through which views reach the frame's menu and the profile store. InstallViewHooks
 * sets aside the hooks it finds and RestoreViewHooks puts them back. The hooks hold the store by
 * bare pointer, so it must outlive them: ~CApp restores in its body, before its members go.
 */
#include "shell/DataPages.h"

#include "platform/Profile.h"
#include "platform/ProfileHooks.h"
#include "resources/StringIds.h"
#include "shell/MainFrame.h"
#include "shell/ViewRegistry.h"
#include "views/ViewHooks.h"
#include "views/ui/CR2View.h"
#include "views/ui/CR3View.h"
#include "views/ui/CR4View.h"
#include "views/ui/CR5View.h"
#include "views/ui/SolidPhasesView.h"

#include <optional>

namespace shell {

namespace {

template <class TView> void RegisterPage(int nNode) {
    RegisterDataView(nNode, [](CDoc& doc, QWidget* pParent) {
        auto* pPage = new CDataPage<TView>(doc, pParent);
        // The view is on the document's list already: no relayed hints.
        return CViewSlot{pPage, pPage, true};
    });
}

// Empty means that nothing is set aside. A repeated install therefore keeps the first originals
// instead of saving its own hooks over them.
std::optional<CViewHooks> g_savedHooks;
std::optional<platform::CProfileHooks> g_savedProfile;

} // namespace

void RegisterGridPages() {
    RegisterPage<CR2View>(NODE_COMPONENTS);
    RegisterPage<CR3View>(NODE_PLAN);
    RegisterPage<CR4View>(NODE_VOLUMES);
    RegisterPage<CR5View>(NODE_CONC);
}

void RegisterSolidPhasesPage() {
    RegisterPage<CSolidPhasesView>(NODE_SOLIDS);
}

void InstallViewHooks(IProfileStore* pProfile) {
    CViewHooks& hooks = GetViewHooks();
    if (!g_savedHooks)
        g_savedHooks = hooks;
    // The frame is looked up at each call, because start-up installs the hooks before it creates
    // the window. Without a frame the menu is ignored.
    hooks.fnSetOperationsMenu = [](QMenu* pMenu) {
        if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
            pFrame->SetOperationsMenu(pMenu, res::IDS_OPERATIONS_MENU);
    };
    if (pProfile != nullptr) {
        platform::CProfileHooks& profile = platform::GetProfileHooks();
        if (!g_savedProfile)
            g_savedProfile = profile;
        profile.fnGetProfile = [pProfile](const std::string& strSection,
                                          const std::string& strName) {
            return pProfile->GetProfileString(strSection, strName, std::string());
        };
        profile.fnWriteProfile = [pProfile](const std::string& strSection,
                                            const std::string& strName,
                                            const std::string& strValue) {
            pProfile->WriteProfileString(strSection, strName, strValue);
        };
    }
}

void RestoreViewHooks() {
    if (g_savedHooks) {
        GetViewHooks() = *g_savedHooks;
        // Emptied so that a later install saves afresh.
        g_savedHooks.reset();
    }
    if (g_savedProfile) {
        platform::GetProfileHooks() = *g_savedProfile;
        g_savedProfile.reset();
    }
}

} // namespace shell
