/*
 * Adapts the graphs view to the main frame: commands and their menu states go straight to CR6View,
 * printing draws the document's graphics scaled to a page, and the factory registered for
 * NODE_GRAPHS hands out one object as both widget and document view.
 */
#include "shell/GraphsPage.h"

#include "graphs/ui/GraphSave.h"
#include "graphs/ui/GraphWnd.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

#include "shell/MainFrame.h"
#include "shell/ViewRegistry.h"

#include <QPainter>

CGraphsPage::CGraphsPage(CDoc& doc, QWidget* pParent) : CR6View(doc, pParent), m_pDoc(&doc) {
    setProperty("helpKeyword", QString::fromStdString(res::LoadStrUtf8(res::IDS_GRAPHS_WINDOW)));
}

bool CGraphsPage::OnFrameCommand(unsigned nId) {
    return CR6View::OnCommand(nId);
}

bool CGraphsPage::OnUpdateFrameCommand(unsigned nId, CCommandState& state) {
    return GetCommandState(nId, state.m_bEnabled, state.m_bChecked);
}

// Draws nothing when there is no graph window; that window's size and fonts set the layout fitted
// into rcPage.
void CGraphsPage::Print(QPainter& dc, const QRect& rcPage) {
    if (const CGraphWnd* pGraph = GetGraphWnd())
        DrawGraphFitted(dc, rcPage, PrintLayoutSize(*dc.device(), pGraph->size(), GetGraphStyle()),
                        m_pDoc->m_graphics, pGraph->m_fontNormal, pGraph->m_fontSmall,
                        PrintStyle(GetGraphStyle()));
}

// Without a main frame only the base handler runs.
void CGraphsPage::showEvent(QShowEvent* pEvent) {
    CR6View::showEvent(pEvent);
    if (CMainFrame* pFrame = CMainFrame::GetMainFrame())
        pFrame->SetOperationsMenu(GetOperationsMenu(), res::IDS_OPERATIONS_MENU);
}

void shell::RegisterGraphsPage() {
    RegisterDataView(NODE_GRAPHS, [](CDoc& doc, QWidget* pParent) {
        auto* pPage = new CGraphsPage(doc, pParent);
        return CViewSlot{pPage, pPage};
    });
}
