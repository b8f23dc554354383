// The graphs view in the main window: CR6View with what the frame asks of a
// data view. Shown, it puts its "Операции" menu into the menu bar; Copy and
// Print of the main menu reach it, print preview draws the graph fitted to
// the page as printing does; F1 names its help page.
#pragma once

#include "graphs/ui/R6View.h"
#include "shell/CommandTarget.h"

class CGraphsPage : public CR6View, public shell::ICommandTarget, public shell::IPrintableView {
    Q_OBJECT
public:
    explicit CGraphsPage(CDoc& doc, QWidget* pParent = nullptr);

    bool OnFrameCommand(unsigned nId) override;
    bool OnUpdateFrameCommand(unsigned nId, CCommandState& state) override;
    void Print(QPainter& dc, const QRect& rcPage) override;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    const CDoc* m_pDoc;
};

namespace shell {
/// Makes the tree's "Графики" node show CGraphsPage.
void RegisterGraphsPage();
} // namespace shell
