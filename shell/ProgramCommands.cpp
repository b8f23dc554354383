/*
 * Gives the frame a plug-in host and handlers for two calculation dialogs. The host gets its
 * document before the plug-ins load, and its menu is requested after that.
 */
#include "shell/ProgramCommands.h"

#include "calc/ui/CalcDialogs.h"
#include "resources/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/plugins/PluginHost.h"

#include <QMenu>

CPluginHost* InstallProgramCommands(CMainFrame& frame, const std::filesystem::path& programDir) {
    auto* pHost = new CPluginHost(&frame);
    pHost->SetDocument(&frame.GetDocument());
    pHost->LoadPlugins(programDir, frame.GetRunLog());
    frame.SetPluginHost(pHost);
    if (QMenu* pMenu = pHost->CreatePluginMenu(&frame))
        frame.InsertModulesMenu(pMenu);
    // nId is captured by value because each handler outlives its loop pass.
    for (unsigned nId : {res::ID_CALC_PARAMETERS, res::ID_CALC_THERMO_PARAMETERS})
        frame.SetCommandHandler(
            nId, [&frame, nId] { calcui::OnCalcDialogCommand(&frame, frame.GetDocument(), nId); });
    return pHost;
}
