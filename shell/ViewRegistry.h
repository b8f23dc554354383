// How the data views of the navigation tree's nodes 1-6 join the program.
// A view's module registers a factory for its node before the main window is
// created; the tree creates the view over the right pane at its first
// initial update. A node without a factory shows a plain page naming it.
//
// A data view that is not added to the document itself gets every update
// hint (OnDocHint) and every initial update (OnInitialUpdate) from the tree;
// one that is (bJoinsDocument) gets only its first initial update. When it
// is shown it puts its operations menu into the menu bar itself
// (CMainFrame::GetMainFrame()->SetOperationsMenu, null for none). A widget
// that is also a shell::ICommandTarget gets the main menu's commands first
// (Copy, Paste, Print...), an IPrintableView draws its own printout, and a
// "helpKeyword" property (UTF-8) names its help page for F1.
#pragma once

#include <functional>

class CDoc;
class IDocView;
class QWidget;

namespace shell {

struct CViewSlot {
    QWidget* pWidget = nullptr;   ///< shown in the right pane; the tree's splitter owns it
    IDocView* pDocView = nullptr; ///< hints and initial updates; may be null
    /// The view has added itself to the document: the tree passes it no
    /// hints and only its first initial update (the document sends the rest).
    bool bJoinsDocument = false;
};

/// Node numbers of the tree.
enum EViewNode {
    NODE_INFO = 0,
    NODE_COMPONENTS,
    NODE_PLAN,
    NODE_VOLUMES,
    NODE_CONC,
    NODE_GRAPHS,
    NODE_SOLIDS, ///< the last node: the numbers of the others stay those of their places
    NODE_COUNT
};

using FnCreateView = std::function<CViewSlot(CDoc& doc, QWidget* pParent)>;

/// Registers the factory of node nNode (1..6); null removes it.
void RegisterDataView(int nNode, FnCreateView fnCreate);
/// The registered factory, or an empty function.
const FnCreateView& GetDataViewFactory(int nNode);

} // namespace shell
