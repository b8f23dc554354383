// Registers ShowHelp and ShowAbout with the main frame's hooks.
#pragma once

void InstallHelpHooks();
