// CFormBaseView: the base of the grid views. It keeps the editing protocol
// between the grid and the edit box "Значение:" (the only place a value is
// typed), the view's number format and its place in the profile, the popup
// ("Операции") menu, block copy, and the reaction to document hints with the
// deferred refresh of a hidden view. What a cell shows and accepts is the
// grid model's business; this class only translates between it and widgets.
#pragma once

#include "model/Doc.h"
#include "views/GridModel.h"

#include <QMenu>
#include <QWidget>

#include <memory>

class CGridWidget;
class QLabel;
class QLineEdit;

class CFormBaseView : public QWidget, public IDocView {
    Q_OBJECT
public:
    /// nMenuId: the view's popup menu resource (0: none). The view registers
    /// itself with doc for its hints and leaves when destroyed.
    CFormBaseView(CDoc& doc, std::unique_ptr<CGridModel> pModel, unsigned nMenuId,
                  QWidget* pParent = nullptr);
    ~CFormBaseView() override;

    void OnDocHint(uint32_t nHint, IDocView* pSource) override;
    /// Reads the number format from the profile, then refills.
    void OnInitialUpdate() override;
    /// Rebuilds the grid from the document.
    virtual void Refill();

    /// Runs view command nId (menu, popup or the main window's routing).
    virtual void OnCommand(unsigned nId);
    /// State of command nId for the present cell and focus; false when the
    /// view does not handle it. Covers copy and paste too.
    virtual bool GetCommandState(unsigned nId, CCommandState& state) const;

    /// Enter (commit) or Escape in the edit box.
    void EndEdit(bool bCommit);
    void OnEditCopy();
    void OnEditPaste();
    /// Shows the popup menu at pos, in this view's coordinates.
    void ShowPopupMenu(const QPoint& pos);

    QMenu* GetOperationsMenu() { return m_menuOperations.isEmpty() ? nullptr : &m_menuOperations; }
    CGridWidget* GetGrid() const { return m_pGrid; }
    QLineEdit* GetEdit() const { return m_pEdit; }
    CGridModel& GetModel() const { return *m_pModel; }
    const std::string& GetFormat() const { return m_pModel->GetFormat(); }
    bool IsRefreshPending() const { return m_bRefreshPending; }
    /// Help keyword of the view (UTF-8): its name.
    std::string GetHelpKeyword() const;

    /// Profile section of the number formats.
    static constexpr const char* FORMATS_SECTION = "Settings\\Formats";

protected:
    /// Help about what may be edited in this view, offered after a refusal.
    virtual void GetHelpForEnableEdit();
    /// Whether Paste with the focus in the grid puts a block there now.
    virtual bool CanPasteIntoGrid() const { return false; }
    /// Pastes the clipboard's block at the current cell.
    virtual void PasteIntoGrid() {}
    /// Whether the model offers "Вставить блок" at the current cell.
    bool IsBlockPasteEnabled() const;
    /// "Вставить блок": the clipboard's TAB/LF block at the current cell,
    /// after the cell's refusal; the grid refills when it was stored.
    void PasteClipboardBlock();
    /// Shows refusal nId followed by the help question; true when nId is 0.
    bool CheckRefusal(unsigned nId);
    /// Adds a command captioned strText before pBefore (null: at the end).
    QAction* AddMenuCommand(unsigned nId, const QString& strText, QAction* pBefore = nullptr);
    QAction* FindMenuCommand(unsigned nId) const;
    void UpdateMenuStates();

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

    CDoc& m_doc;

private:
    void OnNumberFormat();
    void BuildMenu(unsigned nMenuId);

    std::unique_ptr<CGridModel> m_pModel;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    CGridWidget* m_pGrid = nullptr;
    QMenu m_menuOperations;
    bool m_bRefreshPending = false;
};
