// CLeftView: the data manager tree. The root is the system and shows its
// title; its six children are the data views. Selecting a node shows its
// view in the right pane; the tree creates the five views there once and
// passes the document's update hints on to them.
#pragma once

#include "model/Doc.h"
#include "shell/ViewRegistry.h"

#include <QTreeWidget>

#include <string>

class QStackedWidget;

class CLeftView : public QTreeWidget, public IDocView {
    Q_OBJECT
public:
    /// pStack is the right pane; pInfoView (the information view, slot 0) is
    /// already in it.
    CLeftView(CDoc& doc, QStackedWidget* pStack, QWidget* pInfoView, QWidget* pParent = nullptr);
    ~CLeftView() override;

    void OnInitialUpdate() override;
    /// Relays nHint to the data views 1-6 (never to the information view).
    void OnDocHint(uint32_t nHint, IDocView* pSource) override;

    /// Shows the view of node k and hides the others.
    void ShowView(int k);
    /// Index of the node whose view is shown.
    int GetShownView() const { return m_nShown; }
    QWidget* GetView(int k) const;

    /// The root's text := the system title (after the title was changed).
    void UpdateRootText();

    /// Width that shows every node name below the root whole, without a
    /// horizontal scroll bar (the root's title may be longer and scrolls).
    int GetNamesWidth() const;

    /// Help keyword of the tree (string 166), UTF-8; F1 in the tree shows it.
    const std::string& GetHelpKeyword() const { return m_strHelpKeyword; }

signals:
    /// A node's view became the visible one.
    void ViewShown(int k);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    void BuildTree();
    void CreateDataViews();
    void OnSelectionChanged();

    CDoc& m_doc;
    QStackedWidget* m_pStack;
    std::string m_strHelpKeyword;
    shell::CViewSlot m_pViews[shell::NODE_COUNT];
    int m_nShown = 0;
    bool m_bViewsCreated = false;
};
