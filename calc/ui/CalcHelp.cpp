#include "calc/ui/CalcHelp.h"

#include "resources/StringTable.h"

#include <utility>

namespace calcui {

namespace {

HelpHandler& Handler() {
    static HelpHandler s_fn;
    return s_fn;
}

} // namespace

HelpHandler SetHelpHandler(HelpHandler fn) {
    return std::exchange(Handler(), std::move(fn));
}

void InvokeHelp(unsigned nStringId) {
    if (Handler())
        Handler()(res::LoadStrUtf8(nStringId).c_str());
}

} // namespace calcui
