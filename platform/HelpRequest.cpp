#include "platform/HelpRequest.h"

#include <utility>

namespace platform {

namespace {

HelpHandler& Handler() {
    static HelpHandler s_fn;
    return s_fn;
}

} // namespace

HelpHandler SetHelpHandler(HelpHandler fn) {
    return std::exchange(Handler(), std::move(fn));
}

void RequestHelp(const char* pszKeywordUtf8) {
    // A copy: the handler may install another while it runs.
    if (const HelpHandler fn = Handler())
        fn(pszKeywordUtf8);
}

} // namespace platform
