// Registers ShowHelp, ShowAbout and OpenProgramWebPage with the main frame's
// hooks.
#pragma once

void InstallHelpHooks();
