#include "shell/LogWnd.h"

#include "platform/CodePage.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// The edit box shows CR LF as one line break.
QString DisplayText(const std::string& strCp1251) {
    std::string strUtf8 = platform::Cp1251ToUtf8(strCp1251);
    std::erase(strUtf8, '\r');
    return QString::fromStdString(strUtf8);
}

} // namespace

CLogWnd::CLogWnd(QWidget* pParent)
    : QDockWidget(QString::fromStdString(res::LoadStrUtf8(res::IDS_LOG_WINDOW)), pParent) {
    setObjectName(QStringLiteral("logWindow")); // the name its place is kept under
    setAttribute(Qt::WA_QuitOnClose, false);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_pEdit = new QPlainTextEdit(this);
    m_pEdit->setObjectName(QStringLiteral("logEdit"));
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // Room for the date, the title and a few point lines at once.
    m_pEdit->setMinimumHeight(6 * m_pEdit->fontMetrics().lineSpacing());
    setWidget(m_pEdit);
    connect(m_pEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_bUpdating)
            m_bUserEdited = true;
    });
    // Called on the worker thread: only post, never wait.
    m_queue.SetNotify(
        [this] { QMetaObject::invokeMethod(this, &CLogWnd::TakeQueued, Qt::QueuedConnection); });
}

void CLogWnd::ClearText() {
    m_strText.clear();
    ShowAll();
}

void CLogWnd::AppendText(const std::string& strText) {
    m_strText += strText;
    // Typed text may stand anywhere in the box, so adding at the end would keep it; ShowAll
    // discards it and resets the flag.
    if (m_bUserEdited) {
        ShowAll();
        return;
    }
    m_bUpdating = true;
    QTextCursor cursor(m_pEdit->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(DisplayText(strText));
    m_bUpdating = false;
    ShowFromBeginning();
}

void CLogWnd::TakeQueued() {
    std::string strText;
    bool bCleared = false;
    if (!m_queue.Take(strText, bCleared))
        return;
    // The clear comes first, so text taken in the same call survives it.
    if (bCleared) {
        m_strText.clear();
        ShowAll();
    }
    if (!strText.empty())
        AppendText(strText);
}

void CLogWnd::closeEvent(QCloseEvent* pEvent) {
    // Never destroyed before the main window: the close box only hides it.
    pEvent->ignore();
    hide();
}

void CLogWnd::ShowAll() {
    m_bUpdating = true;
    m_pEdit->setPlainText(DisplayText(m_strText));
    m_bUpdating = false;
    m_bUserEdited = false;
    ShowFromBeginning();
}

void CLogWnd::ShowFromBeginning() {
    m_pEdit->moveCursor(QTextCursor::Start);
    m_pEdit->verticalScrollBar()->setValue(0);
    m_pEdit->horizontalScrollBar()->setValue(0);
}
