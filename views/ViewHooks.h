// What the data views need from the frame, as a replaceable function: the
// "Операции" entry of the menu bar, nothing until the frame installs its own.
// Help goes through platform/HelpRequest.h and the number formats are kept in
// the profile (platform/ProfileHooks.h), as for every layer.
#pragma once

#include <functional>

class QMenu;

struct CViewHooks {
    /// Installs pMenu (null: none) as the fourth menu-bar entry "Операции".
    std::function<void(QMenu* pMenu)> fnSetOperationsMenu;
};

/// The hooks in force; change their members to install others.
CViewHooks& GetViewHooks();
