// The program's message boxes: what the core tells the user through
// platform::ShowMessage appears as a QMessageBox over the active window.
#pragma once

#include "platform/MessageSink.h"

class CMessageBoxSink : public platform::IMessageSink {
public:
    CMessageBoxSink() : m_pPrevious(platform::SetMessageSink(this)) {}
    ~CMessageBoxSink() override { platform::SetMessageSink(m_pPrevious); }
    int Show(const std::string& strText, platform::MsgIcon nIcon,
             platform::MsgButtons nButtons) override;

private:
    platform::IMessageSink* m_pPrevious;
};
