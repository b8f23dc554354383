/*
 * Builds the main window from resource tables and routes its commands by id. A menu action calls
 * OnCommand, which offers the id to the shown view, then to m_handlers, the plug-in host, the
 * recent files and last the frame's own tables; the first taker ends the search. GetCommandState
 * looks up the enabled and checked state, again starting with the view, and UpdateCommandUI copies
 * it onto the actions after a command and when the focus or clipboard changes. Both find the view
 * through m_pLeftView, so CreateClient must run before either is used.
 */
#include "shell/MainFrame.h"

#include "model/Doc.h"
#include "resources/CommandIds.h"
#include "resources/FixedTexts.h"
#include "resources/MenuTable.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "shell/CommandTarget.h"
#include "shell/DocTemplate.h"
#include "shell/Icons.h"
#include "shell/LeftView.h"
#include "shell/LogWnd.h"
#include "shell/StatusBar.h"
#include "shell/UndoCommands.h"
#include "shell/help/HelpHook.h"
#include "shell/plugins/PluginHost.h"
#include "views/ui/R1View.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>

namespace {

// Set first in the constructor, so that code called while the window is being built can already
// find it.
CMainFrame* g_pMainFrame = nullptr;

bool IsPluginCommand(unsigned nId) {
    return nId >= res::ID_PLUGIN_FIRST && nId <= res::ID_PLUGIN_LAST;
}

// Both positions are zero-based indexes into menuBar()->actions(): 3 is the fourth entry, 5 the
// sixth.
constexpr int kOperationsPosition = 3;
constexpr int kModulesPosition = 5;
constexpr int kTreeWidth = 200;

QString Utf8(const std::string& str) {
    return QString::fromStdString(str);
}

// A command's prompt is its string up to "\n"; the tooltip follows it.
std::pair<QString, QString> PromptAndTip(unsigned nId) {
    const QString str = Utf8(res::LoadStrUtf8(nId));
    // For "Save the file\nSave" nBreak is 13: the prompt is the first 13 characters and the tip
    // starts at 14. With no line break the whole string is the prompt, and the empty tip makes
    // CreateMenus leave Qt's own tooltip in place.
    const qsizetype nBreak = str.indexOf(QLatin1Char('\n'));
    if (nBreak < 0)
        return {str, QString()};
    return {str.left(nBreak), str.mid(nBreak + 1)};
}

// Commands whose action starts out checkable. For ID_CALC_START this is only the initial value,
// since UpdateCommandUI sets the flag again from the command's state.
bool IsCheckCommand(unsigned nId) {
    return nId == res::ID_VIEW_TOOLBAR || nId == res::ID_VIEW_STATUS_BAR ||
           nId == res::ID_VIEW_LOG || nId == res::ID_CALC_START;
}

// With bWritable false a read-only box counts too, since its text can still be copied; with true
// the box must accept typing. A null pWidget fails all three casts and gives false, so callers may
// pass the focus widget unchecked.
bool IsTextEditor(const QWidget* pWidget, bool bWritable) {
    if (const auto* pLine = qobject_cast<const QLineEdit*>(pWidget))
        return !bWritable || !pLine->isReadOnly();
    if (const auto* pPlain = qobject_cast<const QPlainTextEdit*>(pWidget))
        return !bWritable || !pPlain->isReadOnly();
    if (const auto* pText = qobject_cast<const QTextEdit*>(pWidget))
        return !bWritable || !pText->isReadOnly();
    return false;
}

} // namespace

CMainFrame* CMainFrame::GetMainFrame() {
    return g_pMainFrame;
}

// The order matters. CreateToolBar takes its actions from m_actions, which CreateMenus fills, and
// a state query reads the toolbar, status bar, log and tree, so all of them are made before the
// focus and clipboard signals are connected.
CMainFrame::CMainFrame(CDoc& doc, CRecentFileList* pRecent) : m_doc(doc), m_pRecent(pRecent) {
    g_pMainFrame = this;
    setWindowIcon(shell::ProgramIcon());
    setAcceptDrops(true);
    CreateMenus();
    CreateToolBar();
    shell::InstallUndoCommands(*this, m_doc);
    m_pStatusBar = new CMyStatusBar(this);
    m_pStatusBar->SetDocSource([this]() -> const CDoc* { return &m_doc; });
    setStatusBar(m_pStatusBar);
    m_pLog = new CLogWnd(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pLog);
    m_pLog->hide();
    CreateClient();
    // The document reaches the log and the status bar through this pointer, so it is set only once
    // they exist.
    m_doc.SetFrame(this);
    if (const QScreen* pScreen = screen())
        setMinimumSize(MinimumTrackSize(pScreen->size()));
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateCommandUI(); });
    // Paste follows what another program puts on the clipboard.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { UpdateCommandUI(); });
    OnDocumentChanged();
}

CMainFrame::~CMainFrame() {
    // Focus moves while the widgets go; the commands must not follow it then.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    // The worker writes into the log window's queue until it has ended.
    m_doc.StopRunningCalculation();
    // The document and the global pointer are released only if they still refer to this window, so
    // a frame registered later is left alone.
    if (m_doc.GetFrame() == this)
        m_doc.SetFrame(nullptr);
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

QSize CMainFrame::MinimumTrackSize(const QSize& sizeScreen) {
    // Multiplying before dividing keeps the integer arithmetic right, as 2 / 3 alone would be 0. A
    // 1920 x 1080 screen gives 1280 x 810.
    return QSize(2 * sizeScreen.width() / 3, 3 * sizeScreen.height() / 4);
}

// The table is flat: a popup row opens a menu, and the rows after it go into pMenu until the next
// popup row. The first row must therefore be a popup, because pMenu is null until then.
void CMainFrame::CreateMenus() {
    QMenu* pMenu = nullptr;
    bool bRecentPending = false;
    auto addPopup = [&](const res::MenuEntry& e) {
        pMenu = new QMenu(QString::fromUtf8(e.pszUtf8), this);
        // Catches state that changed with no focus or clipboard signal, so a menu opens with
        // current marks.
        connect(pMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        menuBar()->addMenu(pMenu);
        // Only the first popup in the table is kept as the File menu.
        if (m_pFileMenu == nullptr)
            m_pFileMenu = pMenu;
    };
    for (const res::MenuEntry& e : res::GetMenu(res::IDR_MAINFRAME)) {
        switch (e.kind) {
        case res::MK_POPUP:
            addPopup(e);
            break;
        case res::MK_SEPARATOR: {
            QAction* pSeparator = pMenu->addSeparator();
            if (bRecentPending) {
                // The recent entries go before the separator that follows them.
                m_pRecentAnchor = pSeparator;
                bRecentPending = false;
            }
            break;
        }
        case res::MK_RECENT:
            // Adds nothing to the menu by itself; it marks the next separator in the table,
            // whichever popup that is in, as the anchor.
            bRecentPending = true;
            break;
        case res::MK_ITEM: {
            auto* pAction = new QAction(QString::fromUtf8(e.pszUtf8), this);
            pAction->setData(e.nId);
            const auto [strPrompt, strTip] = PromptAndTip(e.nId);
            pAction->setStatusTip(strPrompt);
            if (!strTip.isEmpty()) {
                pAction->setToolTip(strTip);
                pAction->setIconText(strTip);
            }
            pAction->setCheckable(IsCheckCommand(e.nId));
            pAction->setIcon(shell::CommandIcon(e.nId));
            // The icon is meant for the toolbar, which shares this action.
            pAction->setIconVisibleInMenu(false);
            const unsigned nId = e.nId;
            // Goes straight to OnCommand because Qt does not trigger a disabled action.
            // ExecuteCommand is the way in that checks the state first.
            connect(pAction, &QAction::triggered, this, [this, nId] { OnCommand(nId); });
            pMenu->addAction(pAction);
            m_actions[nId] = pAction;
            break;
        }
        }
    }
    // The placeholder "Операции" has no items: an entry with no submenu.
    SetOperationsMenu(nullptr, res::IDS_OPERATIONS_MENU);
    for (const res::Accelerator& a : res::GetAccelerators())
        if (QAction* pAction = GetAction(a.nId)) {
            // Keys are added to those already set, so two accelerator rows with the same id leave
            // both keys working. A row whose id has no menu action is skipped.
            QList<QKeySequence> keys = pAction->shortcuts();
            keys.append(QKeySequence(QString::fromLatin1(a.pszKey)));
            pAction->setShortcuts(keys);
            addAction(pAction); // the shortcut works wherever the focus is
        }
    RebuildRecentMenu();
}

// Buttons are the menu's own QAction objects, so one state update serves both places. An id of 0
// stands for a separator, and an id with no menu action gets no button.
void CMainFrame::CreateToolBar() {
    m_pToolBar = new QToolBar(this);
    // QMainWindow::saveState and restoreState recognise a toolbar by its object name.
    m_pToolBar->setObjectName(QStringLiteral("mainToolBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (unsigned nId : res::GetToolbar()) {
        if (nId == 0)
            m_pToolBar->addSeparator();
        else if (QAction* pAction = GetAction(nId))
            m_pToolBar->addAction(pAction);
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateClient() {
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    // The stack and the information view come first because the tree's constructor takes both. The
    // tree is then put at index 0, which places it to the left of the stack.
    m_pStack = new QStackedWidget(m_pSplitter);
    m_pInfoView = new CR1View(m_doc, m_pStack);
    m_pStack->addWidget(m_pInfoView);
    m_pLeftView = new CLeftView(m_doc, m_pStack, m_pInfoView, m_pSplitter);
    m_pSplitter->insertWidget(0, m_pLeftView);
    // When the window is resized the stack takes the difference and the tree keeps its width.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    // The tree starts at least kTreeWidth wide: names needing 150 give 200, names needing 260 give
    // 260.
    m_pSplitter->setSizes({std::max(kTreeWidth, m_pLeftView->GetNamesWidth()), 100});
    m_pSplitter->setChildrenCollapsible(false);
    setCentralWidget(m_pSplitter);
    connect(m_pInfoView, &CR1View::TitleChanged, m_pLeftView, &CLeftView::UpdateRootText);
    // A click in the tree picks a view to work in: the keys go to its grid.
    connect(m_pLeftView, &QTreeWidget::itemClicked, this, [this] { FocusShownGrid(); });
    connect(m_pLeftView, &CLeftView::ViewShown, this, [this](int k) {
        // The information view and plain pages have no operations menu; a
        // grid view sets its own when it is shown.
        if (qobject_cast<CR1View*>(m_pLeftView->GetView(k)) != nullptr ||
            m_pLeftView->GetView(k)->objectName().startsWith(QStringLiteral("plainPage")))
            SetOperationsMenu(nullptr, res::IDS_OPERATIONS_MENU);
        // The shown view is asked first for each command's state, so another view can change any
        // of them.
        UpdateCommandUI();
    });
}

// Finds only actions built from the menu table; those given to AddCommandAction are not in
// m_actions, and their ids can give null here.
QAction* CMainFrame::GetAction(unsigned nId) const {
    auto it = m_actions.find(nId);
    return it == m_actions.end() ? nullptr : it->second;
}

// A second handler for the same id replaces the first, and an empty function removes it, which
// gives the command back to the plug-in host or the frame.
void CMainFrame::SetCommandHandler(unsigned nId, std::function<void()> fnHandler) {
    if (fnHandler)
        m_handlers[nId] = std::move(fnHandler);
    else
        m_handlers.erase(nId);
}

// An empty function removes the rule. The actions are not refreshed here: the new rule shows at
// the next UpdateCommandUI.
void CMainFrame::SetCommandUpdate(unsigned nId, std::function<CCommandState()> fnUpdate) {
    if (fnUpdate)
        m_updates[nId] = std::move(fnUpdate);
    else
        m_updates.erase(nId);
}

// True means that the command was enabled and passed to OnCommand, not that something handled it.
bool CMainFrame::ExecuteCommand(unsigned nId) {
    if (!GetCommandState(nId).m_bEnabled)
        return false;
    OnCommand(nId);
    return true;
}

CCommandState CMainFrame::GetCommandState(unsigned nId) const {
    // The preview shows what printing prints: one state for both.
    if (nId == res::ID_FILE_PRINT_PREVIEW)
        nId = res::ID_FILE_PRINT;
    // The id has been mapped by now, so a view or a registered update is asked about ID_FILE_PRINT
    // even for the preview. A view that is no ICommandTarget, or that declines, lets the search go
    // on.
    CCommandState state;
    if (auto* pTarget =
            dynamic_cast<shell::ICommandTarget*>(m_pLeftView->GetView(m_pLeftView->GetShownView())))
        if (pTarget->OnUpdateFrameCommand(nId, state))
            return state;
    if (auto it = m_updates.find(nId); it != m_updates.end())
        return it->second();
    if (GetCalcCommandState(m_doc.m_system, nId, state))
        return state;
    // An id that nobody above or below decides on is enabled.
    state.m_bEnabled = true;
    switch (nId) {
    case res::ID_VIEW_TOOLBAR:
        state.m_bChecked = m_pToolBar->isVisible();
        break;
    case res::ID_VIEW_STATUS_BAR:
        state.m_bChecked = m_pStatusBar->isVisible();
        break;
    case res::ID_VIEW_LOG:
        // isHidden() tells whether the log itself was hidden; isVisible() would also be false
        // while the main window is not on screen.
        state.m_bChecked = !m_pLog->isHidden();
        break;
    case res::ID_EDIT_COPY:
        state.m_bEnabled = IsTextEditor(QApplication::focusWidget(), false);
        break;
    case res::ID_EDIT_PASTE:
        state.m_bEnabled = IsTextEditor(QApplication::focusWidget(), true);
        break;
    default:
        // A plug-in command: a handler registered here or an item of the
        // host, by the host's one rule.
        if (IsPluginCommand(nId))
            state.m_bEnabled = m_handlers.count(nId) != 0
                                   ? CPluginHost::CanRunCommandOn(&m_doc)
                                   : !m_pPlugins.isNull() && m_pPlugins->IsCommandEnabled(nId);
        break;
    }
    return state;
}

void CMainFrame::AddCommandAction(unsigned nId, QAction* pAction) {
    if (pAction == nullptr)
        return;
    pAction->setData(nId);
    // Uses ExecuteCommand, so the state is worked out afresh at the click, even if the action was
    // last refreshed long ago.
    connect(pAction, &QAction::triggered, this, [this, nId] { ExecuteCommand(nId); });
    // Held through a QPointer because the action belongs to its own menu and may be deleted before
    // the frame. Several actions may carry the same id.
    m_extraActions.emplace_back(nId, pAction);
}

void CMainFrame::UpdateCommandUI() {
    auto update = [this](unsigned nId, QAction* pAction) {
        const CCommandState state = GetCommandState(nId);
        pAction->setEnabled(state.m_bEnabled);
        // "Старт" carries a check mark only while it runs; it is no toggle.
        if (nId == res::ID_CALC_START)
            pAction->setCheckable(state.m_bChecked);
        // Qt flips a checkable action's mark before it emits triggered, so this puts back the
        // command's real state after a click.
        if (pAction->isCheckable())
            pAction->setChecked(state.m_bChecked);
    };
    for (const auto& [nId, pAction] : m_actions)
        update(nId, pAction);
    // Actions deleted since the last refresh must go first, because update() uses the pointer
    // without a check.
    std::erase_if(m_extraActions, [](const auto& entry) { return entry.second.isNull(); });
    for (const auto& [nId, pAction] : m_extraActions)
        update(nId, pAction);
}

void CMainFrame::OnCommand(unsigned nId) {
    if (auto* pTarget =
            dynamic_cast<shell::ICommandTarget*>(m_pLeftView->GetView(m_pLeftView->GetShownView())))
        if (pTarget->OnFrameCommand(nId)) {
            FocusShownGrid();
            UpdateCommandUI();
            return;
        }
    // A registered handler comes before the plug-in host and the frame's tables, so it can take
    // over a command that they also know.
    if (auto it = m_handlers.find(nId); it != m_handlers.end()) {
        const std::function<void()> fnHandler = it->second; // it may replace itself
        fnHandler();
        UpdateCommandUI();
        return;
    }
    if (IsPluginCommand(nId) && !m_pPlugins.isNull()) {
        m_pPlugins->OnPluginCommand(nId);
        UpdateCommandUI();
        return;
    }
    // The upper end is exclusive. The offset from the first id is the list index:
    // ID_FILE_MRU_FILE1 + 2 opens entry 2, the third.
    if (nId >= res::ID_FILE_MRU_FILE1 && nId < res::ID_FILE_MRU_FILE1 + res::ID_FILE_MRU_COUNT) {
        OpenRecentFile(static_cast<int>(nId - res::ID_FILE_MRU_FILE1));
        UpdateCommandUI();
        return;
    }
    // An id found in no table does nothing here, yet the focus and the command states are still
    // updated below.
    if (const CFrameCommand* pCommand = FindFrameCommand(nId))
        pCommand->pfnExecute(*this);
    // Help leaves the focus where F1 found it (the tree has its own page).
    if (nId != res::ID_CONTEXT_HELP && nId != res::ID_HELP_CONTENTS)
        FocusShownGrid();
    UpdateCommandUI();
}

// The first match in table order wins. The result points into a table, so the tables have to
// outlive the call, as the static one in WindowCommands does.
const CMainFrame::CFrameCommand* CMainFrame::FindFrameCommand(unsigned nId) {
    for (std::span<const CFrameCommand> table :
         {FileCommands(), PrintCommands(), RunCommands(), WindowCommands()})
        for (const CFrameCommand& command : table)
            if (command.nId == nId)
                return &command;
    return nullptr;
}

std::span<const CMainFrame::CFrameCommand> CMainFrame::WindowCommands() {
    // The lambdas capture nothing and so convert to plain function pointers, which lets the table
    // be constexpr. Written inside a member function, they may use the frame's private members.
    static constexpr CFrameCommand kCommands[] = {
        {res::ID_APP_EXIT, [](CMainFrame& frame) { frame.close(); }},
        {res::ID_EDIT_COPY, [](CMainFrame& frame) { frame.Copy(false); }},
        {res::ID_EDIT_PASTE, [](CMainFrame& frame) { frame.Copy(true); }},
        {res::ID_VIEW_TOOLBAR,
         [](CMainFrame& frame) { frame.m_pToolBar->setVisible(!frame.m_pToolBar->isVisible()); }},
        {res::ID_VIEW_STATUS_BAR,
         [](CMainFrame& frame) {
             frame.m_pStatusBar->setVisible(!frame.m_pStatusBar->isVisible());
         }},
        {res::ID_VIEW_LOG,
         [](CMainFrame& frame) {
             // The same isHidden() test as in GetCommandState, so the check mark and the action
             // agree.
             if (!frame.m_pLog->isHidden()) {
                 frame.m_pLog->hide();
             } else {
                 frame.m_pLog->show();
             }
         }},
        {res::ID_CONTEXT_HELP, [](CMainFrame& frame) { frame.ShowContextHelp(); }},
        {res::ID_HELP_CONTENTS,
         [](CMainFrame&) { InvokeHelp(res::LoadStrUtf8(res::IDS_HELP_CONTENTS).c_str()); }},
        {res::ID_HELP_WEB, [](CMainFrame&) { InvokeWebPage(); }},
        {res::ID_APP_ABOUT, [](CMainFrame& frame) { InvokeAbout(&frame); }},
    };
    return kCommands;
}

void CMainFrame::ShowContextHelp() {
    const QWidget* pView = m_pLeftView->GetView(m_pLeftView->GetShownView());
    const QString strKeyword =
        pView != nullptr ? pView->property("helpKeyword").toString() : QString();
    // In the tree, F1 on the root is about the tree; on a data node it is about
    // the view that node shows, as it is in that view.
    const QWidget* pFocus = QApplication::focusWidget();
    const QTreeWidgetItem* pNode = m_pLeftView->currentItem();
    // No current node is treated like the root.
    const bool bOnRoot = pNode == nullptr || pNode->parent() == nullptr;
    // isAncestorOf() does not count the tree itself, hence the separate comparison. This branch
    // also takes a data node whose view has no keyword; with the focus outside the tree, the
    // view's keyword is tried first and the tree's is the fallback.
    if (pFocus != nullptr && (pFocus == m_pLeftView || m_pLeftView->isAncestorOf(pFocus)) &&
        (bOnRoot || strKeyword.isEmpty())) {
        InvokeHelp(m_pLeftView->GetHelpKeyword().c_str());
        return;
    }
    if (!strKeyword.isEmpty())
        InvokeHelp(strKeyword.toStdString().c_str());
    else
        InvokeHelp(m_pLeftView->GetHelpKeyword().c_str());
}

void CMainFrame::Copy(bool bPaste) {
    QWidget* pFocus = QApplication::focusWidget();
    // The same test that enables the two commands. The slot is called by name because the three
    // editor classes each have copy and paste but share no base class that declares them.
    if (IsTextEditor(pFocus, bPaste))
        QMetaObject::invokeMethod(pFocus, bPaste ? "paste" : "copy");
}

void CMainFrame::SetOperationsMenu(QMenu* pPopup, unsigned nTitleId) {
    std::string strTitle = res::LoadStrUtf8(nTitleId);
    if (strTitle.empty())
        strTitle = res::TXT_OPERATIONS_FALLBACK;
    // CreateMenus makes the first call after all its popups are in the bar, since the placeholder
    // is found by position. Later calls reuse this entry and change only its text and submenu.
    if (m_pOperationsEntry == nullptr) {
        // The first call puts the entry in place of the placeholder popup.
        m_pOperationsEntry = new QAction(this);
        const QList<QAction*> entries = menuBar()->actions();
        if (entries.size() > kOperationsPosition) {
            QAction* pPlaceholder = entries[kOperationsPosition];
            // Inserting before removing keeps the place: the new entry takes index 3, the
            // placeholder moves to 4 and is then taken out.
            menuBar()->insertAction(pPlaceholder, m_pOperationsEntry);
            menuBar()->removeAction(pPlaceholder);
        } else {
            menuBar()->addAction(m_pOperationsEntry);
        }
    }
    m_pOperationsEntry->setText(Utf8(strTitle));
    // QAction does not take ownership of the menu, so whoever made pPopup still has to delete it.
    // Null leaves the entry without a submenu.
    m_pOperationsEntry->setMenu(pPopup);
}

void CMainFrame::SetPluginHost(CPluginHost* pHost) {
    // A QPointer, so it turns null by itself if the host is destroyed first; plug-in commands with
    // no handler of their own are then disabled.
    m_pPlugins = pHost;
}

void CMainFrame::InsertModulesMenu(QMenu* pMenu) {
    const QList<QAction*> entries = menuBar()->actions();
    if (pMenu == nullptr)
        return;
    // With seven entries the menu goes in before the sixth and becomes index 5 itself; with five
    // or fewer it is added at the end.
    if (entries.size() > kModulesPosition)
        menuBar()->insertMenu(entries[kModulesPosition], pMenu);
    else
        menuBar()->addMenu(pMenu);
}

ILogSink* CMainFrame::GetRunLog() {
    // This is the log's queue, not the window, so the worker may write to it. It lives inside
    // m_pLog, which is why the destructor stops the worker before the child widgets go.
    return m_pLog->GetRunLog();
}

void CMainFrame::ShowLogForRun() {
    // Must be read before show(), or the log would always seem to have been open before the run.
    m_bLogWasVisible = !m_pLog->isHidden();
    if (!m_bLogWasVisible)
        m_pLog->show();
}

void CMainFrame::RedrawStatusBar() {
    m_pStatusBar->Redraw();
    UpdateCommandUI();
}

void CMainFrame::closeEvent(QCloseEvent* pEvent) {
    // Asked before anything is stopped or hidden, so a cancelled close leaves a running
    // calculation and the log as they were.
    if (!SaveModified()) {
        pEvent->ignore();
        return;
    }
    // The worker uses the document's arrays until it has ended.
    m_doc.StopRunningCalculation();
    m_pLog->hide(); // the next start shows the log only for a run
    // Runs after hide(), so the layout is saved with the log hidden.
    SaveLayout();
    pEvent->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* pEvent) {
    // One local file among the URLs is enough to accept the drag. If there is none, the event is
    // left unaccepted.
    if (pEvent->mimeData()->hasUrls())
        for (const QUrl& url : pEvent->mimeData()->urls())
            if (url.isLocalFile()) {
                pEvent->acceptProposedAction();
                return;
            }
}

void CMainFrame::dropEvent(QDropEvent* pEvent) {
    QStringList paths;
    // Filtered again, because a mixed drag is accepted as a whole: of a web link and two files,
    // only the two files are opened.
    for (const QUrl& url : pEvent->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    // The paths are copied and the drop is answered before the first file is opened, because
    // OpenDocumentFile may stop to ask about unsaved changes.
    pEvent->acceptProposedAction();
    activateWindow();
    // One after another, as File > Open.
    for (const QString& strPath : paths)
        OpenDocumentFile(strPath);
}
