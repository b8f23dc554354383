// CLogWnd: the log window a calculation writes into. It is docked below the
// views, so that it covers neither the grids nor the status bar nor a dialog;
// the user may resize it, float it or dock it elsewhere, and the frame keeps
// where it was. Closing it only hides it. The worker never touches it: it
// writes into the window's queue (GetRunLog), and the interface thread takes
// the queued text when it gets to it, so a run never waits for the interface.
#pragma once

#include "calc/LogQueue.h"

#include <QDockWidget>

#include <string>

class QPlainTextEdit;

class CLogWnd : public QDockWidget {
    Q_OBJECT
public:
    explicit CLogWnd(QWidget* pParent = nullptr);

    /// Empties the log (interface thread).
    void ClearText();
    /// Appends strText (cp1251; the caller supplies the line ends). The edit
    /// box then shows exactly m_strText, from its beginning. An append costs
    /// time in its own length, not in the whole text's, unless the user has
    /// typed into the box since the last update.
    void AppendText(const std::string& strText);

    /// The whole log text, cp1251, as appended.
    const std::string& GetText() const { return m_strText; }
    /// The sink for a calculation's worker thread.
    ILogSink* GetRunLog() { return &m_queue; }
    /// Moves whatever the worker queued into the window now.
    void TakeQueued();

    QPlainTextEdit* GetEdit() const { return m_pEdit; }

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private:
    void ShowAll();
    void ShowFromBeginning();

    QPlainTextEdit* m_pEdit = nullptr; // child id 1, the whole client area
    std::string m_strText;
    CLogQueue m_queue;
    bool m_bUpdating = false;
    bool m_bUserEdited = false; // the box no longer shows m_strText
};
