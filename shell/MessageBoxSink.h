// The program's message boxes: what the core tells the user through
// platform::ShowMessage appears as a QMessageBox over the active window.
#pragma once

#include "platform/MessageSink.h"

#include <QMessageBox>

class CMessageBoxSink : public platform::IMessageSink {
public:
    CMessageBoxSink() : m_pPrevious(platform::SetMessageSink(this)) {}
    ~CMessageBoxSink() override { platform::SetMessageSink(m_pPrevious); }
    int Show(const std::string& strText, platform::MsgIcon nIcon,
             platform::MsgButtons nButtons) override;
    /// The icon a box shows: the one asked for, or one fitting its buttons
    /// when none was asked for (every box carries one).
    static QMessageBox::Icon BoxIcon(platform::MsgIcon nIcon, platform::MsgButtons nButtons);

private:
    platform::IMessageSink* m_pPrevious;
};
