#include "views/ViewHooks.h"

CViewHooks& GetViewHooks() {
    static CViewHooks hooks = [] {
        CViewHooks h;
        // The frame points this at the help window (InvokeHelp of shell/help/HelpHook.h).
        h.fnHelp = [](const char*) {};
        h.fnSetOperationsMenu = [](QMenu*) {};
        return h;
    }();
    return hooks;
}
