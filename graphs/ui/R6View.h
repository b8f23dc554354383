// CR6View: the view "Графики" of a document. Its only content is the graph
// window, 5 pixels in from every side; its menu "Операции" chooses the graph
// kind (always through the kind's dialog), the X axis, colours and font, and
// copies, saves or prints the graph.
//
// The view is a plain widget that any parent can host. The host registers
// it with the document (CDoc::AddView) or forwards the document's hints to
// OnDocHint, calls OnInitialUpdate after a document was created or opened,
// installs GetOperationsMenu() in its menu bar while the view is shown, and
// routes the main menu's Copy (ID_EDIT_COPY) and Print (ID_FILE_PRINT) to
// OnCommand.
#pragma once

#include "graphs/GraphStyle.h"
#include "model/Doc.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class CGraphWnd;
class QAction;
class QMenu;

class CR6View : public QWidget, public IDocView {
    Q_OBJECT
public:
    /// Hints that repaint the graph: data changed, titration mode changed,
    /// calculation ended.
    static constexpr uint32_t UPDATE_MASK = HINT_DATA | HINT_TITRATION | HINT_RESULTS;
    /// Margin of the graph window on every side, pixels.
    static constexpr int GRAPH_MARGIN = 5;

    explicit CR6View(CDoc& doc, QWidget* pParent = nullptr);
    ~CR6View() override;

    void OnDocHint(uint32_t nHint, IDocView* pSource) override;
    /// Creates the graph window on the first call.
    void OnInitialUpdate() override;

    /// The menu "Операции" (menu 159 and the commands added to it), the same
    /// menu the right click shows; its commands' states are brought up to
    /// date each time it opens.
    QMenu* GetOperationsMenu() const { return m_pMenu; }
    /// The action of command nId in that menu, null when it has none.
    QAction* FindAction(unsigned nId) const;
    /// Runs command nId; false when the view has no such command.
    bool OnCommand(unsigned nId);
    /// Whether command nId is enabled now and carries a check mark; false
    /// for a command the view does not have.
    bool GetCommandState(unsigned nId, bool& bEnabled, bool& bChecked) const;
    /// Brings the enabling and check marks of the menu's actions up to date.
    void UpdateCommands();

    /// The graph window; null until OnInitialUpdate.
    CGraphWnd* GetGraphWnd() const { return m_pGraph; }
    /// Writes the graph to strPath in the format of its extension, laid out
    /// at size (the window's when empty). Tells the user when it fails.
    bool SaveGraphAs(const QString& strPath, QSize size = QSize());

    /// The look of the graphs (the profile's, the publication style unless
    /// the user chose otherwise); files and the printer add the title line
    /// when it is on, the window never shows it.
    const GraphStyle& GetGraphStyle() const { return m_style; }
    /// Sets the look and keeps it in the profile.
    void SetGraphStyle(const GraphStyle& style);

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildMenu();
    void OnGraphKind(uint32_t nKind);
    void OnAxisX();
    void OnColors();
    /// Runs fnDialog (true: it changed the graph settings) as one step of the document.
    bool EditGraphSettings(const char* pszStep, const std::function<bool()>& fnDialog);
    void OnFont();
    void OnSaveGraph();
    void OnPrint();
    bool CanCopy() const;
    /// A picture can be made: the series are valid or, in the publication
    /// style, can be drawn with gaps.
    bool CanDraw() const;
    void ShowContextMenu(const QPoint& ptView);
    void LayoutGraph();
    void ApplyStyle();
    void OnStyleCommand(unsigned nId);
    void ChooseFirstGraphIfUnchosen();

    CDoc& m_doc;
    CGraphWnd* m_pGraph = nullptr;
    QMenu* m_pMenu = nullptr;
    GraphStyle m_style;
};
