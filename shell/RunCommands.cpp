// "Старт" and "Стоп": the document runs the calculation; the frame lends it
// the log window and the status bar (IDocFrame).
#include "shell/MainFrame.h"

#include "model/Doc.h"

void CMainFrame::OnCalcStart() {
    m_doc.StartCalculation();
    UpdateCommandUI();
}

void CMainFrame::OnCalcStop() {
    m_doc.StopCalculation();
    UpdateCommandUI();
}
