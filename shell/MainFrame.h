// CMainFrame: the main window. Menu bar, toolbar and status bar built from
// the resource tables, the log window, and the splitter with the navigation
// tree on the left and the views on the right. Every command carries its id;
// the frame routes it to the visible view, to a registered handler or to its
// own handling, and keeps each command's enabled and checked state current.
#pragma once

#include "calc/CalcCommands.h"
#include "model/Doc.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CLeftView;
class CPluginHost;
class CLogWnd;
class CMyStatusBar;
class CR1View;
class CRecentFileList;
class ILogSink;
class IProfileStore;
class QMenu;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QToolBar;

class CMainFrame : public QMainWindow, public IDocFrame {
    Q_OBJECT
public:
    /// Builds the window for doc; pRecent (may be null) is the recent-file list.
    CMainFrame(CDoc& doc, CRecentFileList* pRecent);
    ~CMainFrame() override;

    /// The program's main window; null when there is none.
    static CMainFrame* GetMainFrame();

    // ---- Commands ----
    QAction* GetAction(unsigned nId) const;
    /// Handles command nId by fnHandler from now on (the calculation
    /// parameters and thermodynamics dialogs, plug-in commands...).
    void SetCommandHandler(unsigned nId, std::function<void()> fnHandler);
    /// Decides the state of command nId (enabled, checked) from now on.
    void SetCommandUpdate(unsigned nId, std::function<CCommandState()> fnUpdate);
    /// Carries out command nId as the menu does; false when it is disabled.
    bool ExecuteCommand(unsigned nId);
    /// The present state of command nId: the visible view's, a registered
    /// update's, the calculation rule's, or the frame's own.
    CCommandState GetCommandState(unsigned nId) const;
    /// Makes pAction (of a menu the frame did not build, such as the plug-in
    /// menu) carry command nId: chosen, it runs the command; its enabled and
    /// checked state follow the command's.
    void AddCommandAction(unsigned nId, QAction* pAction);
    /// Refreshes the state of every command (menus, toolbar).
    void UpdateCommandUI();

    /// Replaces the menu-bar entry at position 3 by pPopup (may be null: an
    /// entry with no submenu) titled by string nTitleId ("Operation" when the
    /// string is missing). The frame does not take ownership of pPopup.
    void SetOperationsMenu(QMenu* pPopup, unsigned nTitleId);
    /// Inserts pMenu at position 5, before "&Помощь" (the plug-in menu).
    void InsertModulesMenu(QMenu* pMenu);
    /// The host whose plug-ins answer the plug-in command ids: their state
    /// is its rule (CPluginHost::IsCommandEnabled), carrying one out runs it.
    void SetPluginHost(CPluginHost* pHost);

    // ---- What a calculation needs of the frame ----
    ILogSink* GetRunLog() override;
    /// Remembers whether the log was visible and shows it.
    void ShowLogForRun() override;
    /// Hides the log again when it was hidden at the start of the run; after
    /// a run with failed points it stays open and the status line says how
    /// many failed and which came first.
    void RestoreLogAfterRun() override;
    /// Repaints the status icons at once.
    void RedrawStatusBar() override;
    void UpdateUndoCommands() override { UpdateCommandUI(); }

    // ---- Documents ----
    /// Opens strPath as File > Open does after its dialog: the unsaved-changes
    /// question first, then the document; the recent list on success.
    bool OpenDocumentFile(const QString& strPath);
    /// The unsaved-changes question; false when the user cancelled (or a save
    /// he asked for failed).
    bool SaveModified();
    /// Saves to the document's path, or asks for one.
    bool DoFileSave();
    /// Asks for a path and saves there.
    bool DoFileSaveAs();
    /// "Сохранить результаты...": asks for a file and writes the report.
    bool DoSaveResults();
    /// "Экспорт результатов...": asks for the format and the table, then for
    /// a file, and writes the results there (ExportCommands.cpp).
    bool DoExportResults();
    /// Opens recent entry nIndex (0..3).
    bool OpenRecentFile(int nIndex);
    /// Prints the visible view without asking, on strPrinter (the default
    /// printer when empty). False when there is no such printer.
    bool PrintDirect(const QString& strPrinter);
    /// Makes the window title and the recent-file menu follow the document.
    void OnDocumentChanged();
    /// Where the window keeps its layout (the log window's place and size,
    /// the tree's width) between sessions; restores what pProfile holds. The
    /// layout is written when the window closes.
    void SetLayoutProfile(IProfileStore* pProfile);
    /// Profile section and entries of the layout.
    static constexpr const char* LAYOUT_SECTION = "Settings";
    static constexpr const char* LAYOUT_WINDOW = "WindowLayout";
    static constexpr const char* LAYOUT_SPLITTER = "TreeSplitter";

    /// Replaceable file dialogs (tests answer them): return the chosen path
    /// or an empty string. nKind: 0 open, 1 save document, 2 save results,
    /// 3 export results (strDefault ends in the chosen format's suffix).
    using FnAskPath = std::function<QString(int nKind, const QString& strDefault)>;
    void SetPathDialog(FnAskPath fnAsk) { m_fnAskPath = std::move(fnAsk); }
    /// Replaceable export dialog (tests answer it): false when cancelled,
    /// otherwise the format and the table chosen.
    using FnAskExport = std::function<bool(int& nFormat, int& nTable)>;
    void SetExportDialog(FnAskExport fnAsk) { m_fnAskExport = std::move(fnAsk); }

    // ---- Parts ----
    CDoc& GetDocument() const { return m_doc; }
    CLogWnd& GetLogWnd() const { return *m_pLog; }
    CMyStatusBar& GetStatusBar() const { return *m_pStatusBar; }
    CLeftView& GetLeftView() const { return *m_pLeftView; }
    CR1View& GetInfoView() const { return *m_pInfoView; }
    QToolBar& GetToolBar() const { return *m_pToolBar; }
    QSplitter& GetSplitter() const { return *m_pSplitter; }

    /// Minimum size: two thirds of the screen's width, three quarters of its height.
    static QSize MinimumTrackSize(const QSize& sizeScreen);

signals:
    /// The document was created, opened or saved (after OnDocumentChanged).
    void DocumentChanged();

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    /// A menu command the frame itself carries out.
    struct CFrameCommand {
        unsigned nId;
        void (*pfnExecute)(CMainFrame& frame);
    };
    // Each group's commands are tabled beside the code that carries them out.
    static std::span<const CFrameCommand> FileCommands();   // FileCommands.cpp
    static std::span<const CFrameCommand> PrintCommands();  // PrintCommands.cpp
    static std::span<const CFrameCommand> RunCommands();    // RunCommands.cpp
    static std::span<const CFrameCommand> WindowCommands(); // MainFrame.cpp: edit, view, help
    static const CFrameCommand* FindFrameCommand(unsigned nId);

    void CreateMenus();
    void CreateToolBar();
    void CreateClient();
    void OnCommand(unsigned nId);
    void RebuildRecentMenu();
    void SaveLayout();
    void FocusShownGrid();
    QString AskPath(int nKind, const QString& strDefault);
    bool DoSave(const QString& strPath);
    void ShowContextHelp();
    void Copy(bool bPaste);
    void PrintView(bool bPreview);
    void PrinterSetup();
    void OnCalcStart();
    void OnCalcStop();

    CDoc& m_doc;
    CRecentFileList* m_pRecent;
    CLogWnd* m_pLog = nullptr;
    CMyStatusBar* m_pStatusBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QSplitter* m_pSplitter = nullptr;
    QStackedWidget* m_pStack = nullptr;
    CLeftView* m_pLeftView = nullptr;
    CR1View* m_pInfoView = nullptr;
    QMenu* m_pFileMenu = nullptr;
    QAction* m_pRecentAnchor = nullptr;    // the separator after the recent entries
    QAction* m_pOperationsEntry = nullptr; // menu-bar entry 3, "Операции"
    QList<QAction*> m_recentActions;
    std::map<unsigned, QAction*> m_actions;
    std::vector<std::pair<unsigned, QPointer<QAction>>> m_extraActions;
    std::map<unsigned, std::function<void()>> m_handlers;
    QPointer<CPluginHost> m_pPlugins;
    std::map<unsigned, std::function<CCommandState()>> m_updates;
    FnAskPath m_fnAskPath;
    FnAskExport m_fnAskExport;
    std::unique_ptr<QPrinter> m_pPrinter; // kept between print and printer setup
    bool m_bLogWasVisible = false;
    IProfileStore* m_pProfile = nullptr; // where the layout is kept; may be null
};
