/*
 * Builds the shared hooks once, with a menu hook that can be called from the start.
 */
#include "views/ViewHooks.h"

CViewHooks& GetViewHooks() {
    static CViewHooks hooks = [] {
        CViewHooks h;
        h.fnSetOperationsMenu = [](QMenu*) {};
        return h;
    }();
    return hooks;
}
