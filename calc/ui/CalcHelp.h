// How the calculation dialogs open help: by the keyword of a string-table
// entry, through the program's one help handler (platform/HelpRequest.h).
#pragma once

namespace calcui {

/// Opens help on the keyword of string-table entry nStringId.
void InvokeHelp(unsigned nStringId);

} // namespace calcui
