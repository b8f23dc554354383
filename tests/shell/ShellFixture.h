// A started program for the shell tests: CApp with its window (not shown
// unless asked), a private registry store, recorded messages and timers that
// fire only when the test says so.
#pragma once

#include "model/Doc.h"
#include "model/DocFile.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Profile.h"
#include "platform/Timer.h"
#include "resources/StringTable.h"
#include "shell/App.h"
#include "shell/LeftView.h"
#include "shell/LogWnd.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace shelltest {

inline QString U(const char* pszUtf8) {
    return QString::fromUtf8(pszUtf8);
}
inline QString Str(unsigned nId) {
    return QString::fromStdString(res::LoadStrUtf8(nId));
}
inline std::string W(const char* pszUtf8) {
    return platform::Utf8ToCp1251(pszUtf8);
}

inline std::string Sample(const char* pszName) {
    return std::string(TAVO_SOURCE_DIR) + "/samples/" + pszName;
}

class ShellTest : public testing::Test {
protected:
    /// Starts the program with args; true when start-up went through.
    bool Start(const QStringList& args = {}) {
        m_app.m_bShowWindow = false;
        m_app.m_bRegisterDocumentType = false;
        // Recovery copies of this test only; none is ever offered by surprise.
        if (m_app.m_recoveryFolder.empty())
            m_app.m_recoveryFolder = m_places.filePath(QStringLiteral("recovery")).toStdString();
        m_app.SetProfile(
            CreateRegistryProfile(m_places.filePath(QStringLiteral("registry")).toStdString(),
                                  "Vetrel Software", "LORIN"));
        return m_app.InitInstance("/opt/tavo/bin/tavo", args);
    }
    CMainFrame& Frame() { return *m_app.GetMainWnd(); }
    CDoc& Doc() { return m_app.m_doc; }
    CLeftView& Tree() { return Frame().GetLeftView(); }

    /// Shows the window at a fixed size and waits until it is active.
    void ShowActive() {
        Frame().resize(1000, 700);
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }
    /// The document's bytes as a save would write them.
    std::vector<uint8_t> Saved() {
        std::vector<uint8_t> bytes;
        StoreDocument(Doc().m_system, Doc().m_graphics, bytes);
        return bytes;
    }
    /// Clicks node k of the data tree as the user does.
    void ClickNode(int k) {
        QTreeWidgetItem* pItem = Tree().topLevelItem(0)->child(k - 1);
        const QRect rc = Tree().visualItemRect(pItem);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rc.left() + 40, rc.center().y()));
    }
    /// The keys go where the user's focus is.
    void Press(Qt::KeyboardModifiers nModifiers, Qt::Key nKey) {
        QWidget* pFocus = QApplication::focusWidget();
        QTest::keyClick(pFocus != nullptr ? pFocus : &Frame(), nKey, nModifiers);
    }

    /// Waits for the worker to end and lets the completion timer see it.
    void FinishRun() {
        Doc().m_system.PollRunDone(60000);
        m_timers.Fire();
        QApplication::processEvents(); // the log's queued text
    }

    /// Texts of the recorded messages, UTF-8.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& e : m_messages.m_entries)
            texts.push_back(platform::Cp1251ToUtf8(e.strText));
        return texts;
    }

    QTemporaryDir m_places;
    platform::CMessageRecorder m_messages;
    platform::CManualTimers m_timers;
    CApp m_app;
};

} // namespace shelltest
