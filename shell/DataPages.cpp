#include "shell/DataPages.h"

#include "graphs/ui/GraphDlgUtil.h"
#include "resources/StringIds.h"
#include "shell/MainFrame.h"
#include "shell/Profile.h"
#include "shell/ViewRegistry.h"
#include "shell/help/HelpHook.h"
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

std::optional<CViewHooks> g_savedHooks;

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
    hooks.fnHelp = [](const char* pszKeyword) { InvokeHelp(pszKeyword); };
    SetDlgHelpHandler([](const char* pszKeyword) { InvokeHelp(pszKeyword); });
    hooks.fnSetOperationsMenu = [](QMenu* pMenu) {
        if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
            pFrame->SetOperationsMenu(pMenu, res::IDS_OPERATIONS_MENU);
    };
    if (pProfile != nullptr) {
        hooks.fnGetProfile = [pProfile](const std::string& strSection, const std::string& strName) {
            return pProfile->GetProfileString(strSection, strName, std::string());
        };
        hooks.fnWriteProfile = [pProfile](const std::string& strSection, const std::string& strName,
                                          const std::string& strValue) {
            pProfile->WriteProfileString(strSection, strName, strValue);
        };
    }
}

void RestoreViewHooks() {
    SetDlgHelpHandler({});
    if (g_savedHooks) {
        GetViewHooks() = *g_savedHooks;
        g_savedHooks.reset();
    }
}

} // namespace shell
