// The plug-ins in the main window: the "Модули" menu, the prompts of its items
// in the status bar, their enabling and running a chosen item on the document.
// The frame calls LoadPlugins once after the first document exists, then
// BuildPluginMenu. The host owns its menu: destroying the host (a child of the
// main window) removes the menu, then releases every menu block, so nothing
// of a plug-in outlives the host and the host never reaches a freed action.
#pragma once

#include "shell/plugins/PluginTable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <filesystem>
#include <vector>

class CDoc;
class ILogSink;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class CPluginHost : public QObject {
    Q_OBJECT
public:
    explicit CPluginHost(QObject* pParent = nullptr);
    ~CPluginHost() override;

    /// Scans programDir/"Plug-ins" (see CPluginTable::LoadPlugins). Plug-ins
    /// left out are named in pLog, the log window.
    void LoadPlugins(const std::filesystem::path& programDir, ILogSink* pLog);
    /// The document the commands act on (may be null: then they are disabled).
    void SetDocument(CDoc* pDoc) { m_pDoc = pDoc; }

    /// Builds "Модули" (owned by pParent), one submenu per plug-in, for the
    /// frame to insert; null without plug-ins or when already built.
    QMenu* CreatePluginMenu(QWidget* pParent);
    /// Builds "Модули" and inserts it into pBar before its entry nPosition
    /// (appended when there are fewer). Without plug-ins nothing is inserted
    /// and null returned.
    QMenu* BuildPluginMenu(QMenuBar* pBar, int nPosition);

    /// Prompt of plug-in command nId (UTF-8), empty when no item has that id.
    QString FindPluginPrompt(unsigned nId) const;
    /// The rule of every plug-in command, the host's items and any other the
    /// frame carries: a document is there and no calculation runs on it (the
    /// calculation thread uses the same arrays).
    static bool CanRunCommandOn(const CDoc* pDoc);
    /// The host's commands by that rule, on its document.
    bool IsCommandEnabled() const { return CanRunCommandOn(m_pDoc); }
    /// Whether command nId is one of this host's items and enabled.
    bool IsCommandEnabled(unsigned nId) const;
    /// Enables or disables every plug-in action by IsCommandEnabled.
    void OnUpdatePluginCommand();
    /// Runs plug-in command nId on the document; returns the plug-in's result
    /// (0 when nothing ran). A non-zero result marks the document modified as
    /// an edit of its data does, and makes every view reload everything.
    int OnPluginCommand(unsigned nId);
    /// Called before a command runs on a modified document (the recovery
    /// copy is written there: a command that crashes cannot be survived).
    void SetBeforeCommand(std::function<void()> fnBefore) {
        m_fnBeforeCommand = std::move(fnBefore);
    }

    const CPluginTable& GetTable() const { return m_table; }
    /// The actions of the plug-in items, in menu order (none once the menu is gone).
    std::vector<QAction*> GetActions() const;

private:
    CPluginTable m_table;
    CDoc* m_pDoc = nullptr;
    QPointer<QMenu> m_pMenu;
    std::function<void()> m_fnBeforeCommand;
};
