// How the calculation dialogs open help: the program installs a handler that
// shows the help page of a keyword; without one, Help does nothing.
#pragma once

#include <functional>

namespace calcui {

/// Keyword in UTF-8, as the help index names it.
using HelpHandler = std::function<void(const char* pszKeywordUtf8)>;

/// Installs fn (may be empty) and returns the previous handler.
HelpHandler SetHelpHandler(HelpHandler fn);

/// Opens help on the keyword of string-table entry nStringId.
void InvokeHelp(unsigned nStringId);

} // namespace calcui
