/*
 * Loads the help keyword as UTF-8 and hands it to platform::RequestHelp.
 */
#include "calc/ui/CalcHelp.h"

#include "platform/HelpRequest.h"
#include "resources/StringTable.h"

namespace calcui {

void InvokeHelp(unsigned nStringId) {
    platform::RequestHelp(res::LoadStrUtf8(nStringId).c_str());
}

} // namespace calcui
