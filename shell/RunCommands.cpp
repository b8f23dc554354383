// "Старт" and "Стоп" and the completion timer of a calculation.
#include "shell/MainFrame.h"

#include "calc/RunState.h"
#include "model/Doc.h"
#include "resources/CommandIds.h"

#include <QTimer>

void CMainFrame::OnCalcStart() {
    ShowLogForRun();
    if (!m_doc.m_system.StartRun(GetRunLog())) {
        RestoreLogAfterRun();
        return;
    }
    g_pRunDoc = &m_doc;
    m_pRunTimer->start();
    RedrawStatusBar();
}

void CMainFrame::OnCalcStop() {
    m_doc.m_system.StopRun();
    RedrawStatusBar();
}

void CMainFrame::OnRunTimer() {
    if (g_pRunDoc != &m_doc || !m_doc.m_system.PollRunDone())
        return;
    m_pRunTimer->stop();
    RestoreLogAfterRun();
    RedrawStatusBar();
    m_doc.m_graphics.RecalcY(7);
    m_doc.m_graphics.RecalcX(7);
    m_doc.Broadcast(HINT_RESULTS);
    UpdateCommandUI();
}
