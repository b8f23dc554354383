#include "platform/MessageSink.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<IMessageSink*> g_pSink{nullptr};
}

IMessageSink* SetMessageSink(IMessageSink* pSink) { return g_pSink.exchange(pSink); }

int ShowMessage(const std::string& strText, MsgIcon nIcon, MsgButtons nButtons) {
    if (IMessageSink* pSink = g_pSink.load())
        return pSink->Show(strText, nIcon, nButtons);
    return nButtons == MSG_YESNO || nButtons == MSG_YESNOCANCEL ? MSG_IDYES : MSG_IDOK;
}

} // namespace platform
