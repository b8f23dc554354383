#include "shell/plugins/PluginHost.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"
#include "shell/plugins/FormatCp1251.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <string>

namespace {

constexpr unsigned IDS_PLUGINS_MENU = 119;

// A null text becomes an empty string.
QString FromCp1251(const char* psz) {
    return QString::fromStdString(platform::Cp1251ToUtf8(psz ? psz : ""));
}

std::string DescribeFault(const CPluginRun& run) {
    if (run.nStatus == PRS_EXCEPTION)
        return platform::Utf8ToCp1251(res::TXT_PLUGIN_FAULT_EXCEPTION);
    switch (run.check.nFault) {
    case PDF_SHAPE:
        return platform::Utf8ToCp1251(res::TXT_PLUGIN_FAULT_SHAPE);
    case PDF_NAME:
        return FormatCp1251(res::TXT_PLUGIN_FAULT_NAME, run.check.nIndex + 1);
    case PDF_NUMBER:
        return FormatCp1251(res::TXT_PLUGIN_FAULT_NUMBER, run.check.pszArray, run.check.nIndex);
    case PDF_NONE:
        break;
    }
    return {};
}

// Tells the user what went wrong with a command, naming its plug-in.
void ReportRun(const CPluginRun& run) {
    if (run.pOwner == nullptr)
        return;
    std::string strName;
    platform::Utf8ToCp1251(run.pOwner->strName, strName);
    if (run.nStatus == PRS_FILE_CHANGED)
        platform::ShowMessage(FormatCp1251(res::TXT_PLUGIN_CHANGED, strName.c_str()),
                              platform::MSG_ICON_EXCLAMATION);
    else if (run.nStatus == PRS_EXCEPTION || run.nStatus == PRS_BAD_DATA)
        platform::ShowMessage(
            FormatCp1251(res::TXT_PLUGIN_RESTORED, strName.c_str(), DescribeFault(run).c_str()),
            platform::MSG_ICON_STOP);
}

} // namespace

CPluginHost::CPluginHost(QObject* pParent) : QObject(pParent) {}

CPluginHost::~CPluginHost() {
    // The menu's texts and actions belong to the plug-ins: they go before the
    // blocks and libraries (m_table) do.
    delete m_pMenu.data();
}

std::vector<QAction*> CPluginHost::GetActions() const {
    std::vector<QAction*> actions;
    if (m_pMenu.isNull())
        return actions;
    for (QAction* pEntry : m_pMenu->actions())
        if (QMenu* pSub = pEntry->menu())
            for (QAction* pAction : pSub->actions())
                actions.push_back(pAction);
    return actions;
}

void CPluginHost::LoadPlugins(const std::filesystem::path& programDir, ILogSink* pLog) {
    m_table.LoadPlugins(programDir, pLog);
}

QMenu* CPluginHost::CreatePluginMenu(QWidget* pParent) {
    if (m_table.GetPlugins().empty() || m_pMenu != nullptr)
        return nullptr;
    const std::string& strTitle = res::LoadStrUtf8(IDS_PLUGINS_MENU);
    m_pMenu = new QMenu(
        QString::fromStdString(strTitle.empty() ? res::TXT_PLUGINS_FALLBACK : strTitle), pParent);
    connect(m_pMenu, &QMenu::aboutToShow, this, &CPluginHost::OnUpdatePluginCommand);
    for (const PluginRecord& plugin : m_table.GetPlugins()) {
        QMenu* pSub = m_pMenu->addMenu(FromCp1251(plugin.pszTitle));
        connect(pSub, &QMenu::aboutToShow, this, &CPluginHost::OnUpdatePluginCommand);
        for (const PluginMenuItem& item : plugin.items) {
            QAction* pAction = pSub->addAction(FromCp1251(item.pszText));
            pAction->setData(item.nId);
            // QMainWindow shows a hovered action's status tip in its status bar.
            pAction->setStatusTip(FromCp1251(item.pszPrompt));
            const unsigned nId = item.nId;
            connect(pAction, &QAction::triggered, this, [this, nId] { OnPluginCommand(nId); });
        }
    }
    OnUpdatePluginCommand();
    return m_pMenu;
}

QMenu* CPluginHost::BuildPluginMenu(QMenuBar* pBar, int nPosition) {
    if (pBar == nullptr || CreatePluginMenu(pBar) == nullptr)
        return nullptr;
    const QList<QAction*> entries = pBar->actions();
    // Inserting before null appends. In a bar of five entries position 2 goes before the third,
    // while -1 or 5 puts the menu last.
    QAction* pBefore = nPosition >= 0 && nPosition < entries.size() ? entries[nPosition] : nullptr;
    pBar->insertMenu(pBefore, m_pMenu);
    return m_pMenu;
}

QString CPluginHost::FindPluginPrompt(unsigned nId) const {
    const char* pszPrompt = m_table.FindPluginPrompt(nId);
    return pszPrompt ? FromCp1251(pszPrompt) : QString();
}

bool CPluginHost::CanRunCommandOn(const CDoc* pDoc) {
    return pDoc != nullptr && !pDoc->IsCalculating() && pDoc->m_system.m_bIdle;
}

bool CPluginHost::IsCommandEnabled(unsigned nId) const {
    return m_table.FindItem(nId) != nullptr && IsCommandEnabled();
}

void CPluginHost::OnUpdatePluginCommand() {
    const bool bEnabled = IsCommandEnabled();
    for (QAction* pAction : GetActions())
        pAction->setEnabled(bEnabled);
}

int CPluginHost::OnPluginCommand(unsigned nId) {
    // The calculation thread uses the same arrays; never run beside it.
    if (!IsCommandEnabled())
        return 0;
    // The command may crash the program or never return: the unsaved edits
    // go to the recovery copy first.
    if (m_pDoc->IsModified() && m_fnBeforeCommand)
        m_fnBeforeCommand();
    CPluginRun run;
    // What the plug-in may change is taken whole beforehand: its command is
    // one step of the document. A command whose data failed the check has
    // had it put back already and is no step.
    m_pDoc->ChangeSystem(res::TXT_STEP_PLUGIN, [&] {
        run = m_table.RunCheckedCommand(nId, m_pDoc->m_system);
        if (run.nResult == 0)
            return false;
        // The plug-in changed the data in place: the results no longer belong
        // to it and the change must not be lost unsaved.
        m_pDoc->SetModifiedFlag(MODIFIED_DATA);
        m_pDoc->Broadcast(HINT_ALL, nullptr);
        return true;
    });
    ReportRun(run);
    if (run.nStatus == PRS_EXCEPTION || run.nStatus == PRS_BAD_DATA)
        m_pDoc->Broadcast(HINT_ALL, nullptr); // the views show the data put back
    return run.nResult;
}
