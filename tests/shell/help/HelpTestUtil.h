// Shared bits of the help tests: the program's help keywords and a clean
// help window between tests.
#pragma once

#include "resources/StringTable.h"
#include "shell/help/HelpWindow.h"
#include "shell/help/ShowHelp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace helptest {

inline QString Str(unsigned nId) {
    return QString::fromUtf8(res::LoadStrUtf8(nId));
}

// Closes the help window and lets its deferred deletion run.
inline void CloseHelp() {
    if (CHelpWindow* pWindow = GetHelpWindow())
        pWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types text key by key; QTest::keyClicks knows only ASCII keys.
inline void TypeText(QWidget* pWidget, const QString& strText) {
    for (const QChar ch : strText)
        QTest::sendKeyEvent(QTest::Click, pWidget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace helptest
