/*
 * Holds one view factory for each tree node; NODE_INFO and numbers out of range are ignored when
 * registering and give an empty function on lookup.
 */
#include "shell/ViewRegistry.h"

namespace shell {

namespace {
FnCreateView g_factories[NODE_COUNT];
} // namespace

void RegisterDataView(int nNode, FnCreateView fnCreate) {
    if (nNode > NODE_INFO && nNode < NODE_COUNT)
        g_factories[nNode] = std::move(fnCreate);
}

const FnCreateView& GetDataViewFactory(int nNode) {
    static const FnCreateView none;
    return nNode > NODE_INFO && nNode < NODE_COUNT ? g_factories[nNode] : none;
}

} // namespace shell
