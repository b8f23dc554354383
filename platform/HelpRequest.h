// Where every layer's "help on this" goes: the dialogs' F1 and Help buttons,
// the views' help, the calculation pages'. The program installs one handler
// that shows the help page of a keyword; without one a request does nothing.
#pragma once

#include <functional>

namespace platform {

/// Keyword in UTF-8, as the help index names it.
using HelpHandler = std::function<void(const char* pszKeywordUtf8)>;

/// Installs fn (may be empty) and returns the previous handler.
HelpHandler SetHelpHandler(HelpHandler fn);

/// Asks the installed handler for the help page of pszKeywordUtf8.
void RequestHelp(const char* pszKeywordUtf8);

} // namespace platform
