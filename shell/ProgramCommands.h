// The steps of start-up that belong to the real program rather than to every
// main window: the plug-ins beside the program with their "Модули" menu, and
// the calculation dialogs behind their commands.
#pragma once

#include <filesystem>

class CMainFrame;
class CPluginHost;

/// Loads the plug-ins of programDir/"Plug-ins" into a host owned by frame
/// (a child of it: the host, its menu and then the plug-ins' blocks go when
/// the frame does), inserts their menu and routes the calculation dialogs'
/// commands. Returns the host.
CPluginHost* InstallProgramCommands(CMainFrame& frame, const std::filesystem::path& programDir);
