// How the Qt-free core tells the user something: the GUI installs a sink that
// shows a message box, the command line one that writes to stderr, tests a
// recorder. Texts are in code page 1251, as everything in the core.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum MsgIcon { MSG_ICON_NONE = 0, MSG_ICON_STOP, MSG_ICON_EXCLAMATION, MSG_ICON_INFORMATION, MSG_ICON_QUESTION };
/// MSG_YESNO_DEFNO: Yes and No with No the default, for a question whose
/// careless Enter must change nothing.
enum MsgButtons { MSG_OK = 0, MSG_OKCANCEL, MSG_YESNO, MSG_YESNOCANCEL, MSG_YESNO_DEFNO };
enum MsgResult { MSG_IDOK = 1, MSG_IDCANCEL = 2, MSG_IDYES = 6, MSG_IDNO = 7 };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    /// Shows strText (cp1251) and returns the button the user chose.
    virtual int Show(const std::string& strText, MsgIcon nIcon, MsgButtons nButtons) = 0;
};

/// Installs pSink (may be null) and returns the previous one.
IMessageSink* SetMessageSink(IMessageSink* pSink);
/// Shows a message through the installed sink. Without a sink nothing is
/// shown and the default button is taken (OK or Yes; No for MSG_YESNO_DEFNO).
int ShowMessage(const std::string& strText, MsgIcon nIcon, MsgButtons nButtons = MSG_OK);
/// The answer of nButtons' default button.
int DefaultAnswer(MsgButtons nButtons);

/// Test sink: records every message and answers with m_nReply.
class CMessageRecorder : public IMessageSink {
public:
    struct Entry {
        std::string strText;
        MsgIcon nIcon;
        MsgButtons nButtons;
    };
    CMessageRecorder() : m_pPrevious(SetMessageSink(this)) {}
    ~CMessageRecorder() override { SetMessageSink(m_pPrevious); }
    int Show(const std::string& strText, MsgIcon nIcon, MsgButtons nButtons) override {
        m_entries.push_back({strText, nIcon, nButtons});
        return m_nReply;
    }
    std::vector<Entry> m_entries;
    int m_nReply = MSG_IDOK;

private:
    IMessageSink* m_pPrevious;
};

} // namespace platform
