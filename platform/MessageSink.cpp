/*
 * Passes messages to one process-wide sink, or answers with the default button when none is
 * installed.
 */
#include "platform/MessageSink.h"

#include <atomic>

namespace platform {

namespace {
// Not owned: nothing here deletes a sink, so it must be replaced before it is destroyed.
std::atomic<IMessageSink*> g_pSink{nullptr};
}

int DefaultAnswer(MsgButtons nButtons) {
    switch (nButtons) {
    case MSG_YESNO:
    case MSG_YESNOCANCEL:
        return MSG_IDYES;
    case MSG_YESNO_DEFNO:
        return MSG_IDNO;
    default:
        return MSG_IDOK;
    }
}

IMessageSink* SetMessageSink(IMessageSink* pSink) { return g_pSink.exchange(pSink); }

int ShowMessage(const std::string& strText, MsgIcon nIcon, MsgButtons nButtons) {
    if (IMessageSink* pSink = g_pSink.load())
        return pSink->Show(strText, nIcon, nButtons);
    return DefaultAnswer(nButtons);
}

} // namespace platform
