#include "shell/plugins/PluginHost.h"

#include "model/Doc.h"
#include "platform/CodePage.h"
#include "resources/FixedTexts.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr unsigned IDS_PLUGINS_MENU = 119;

QString FromCp1251(const char* psz) {
    return QString::fromStdString(platform::Cp1251ToUtf8(psz ? psz : ""));
}

} // namespace

CPluginHost::CPluginHost(QObject* pParent) : QObject(pParent) {}

CPluginHost::~CPluginHost() {
    // The menu may outlive the host; its actions must not call back into it.
    for (QAction* pAction : m_actions)
        pAction->disconnect(this);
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
            m_actions.push_back(pAction);
        }
    }
    OnUpdatePluginCommand();
    return m_pMenu;
}

QMenu* CPluginHost::BuildPluginMenu(QMenuBar* pBar, int nPosition) {
    if (pBar == nullptr || CreatePluginMenu(pBar) == nullptr)
        return nullptr;
    const QList<QAction*> entries = pBar->actions();
    QAction* pBefore = nPosition >= 0 && nPosition < entries.size() ? entries[nPosition] : nullptr;
    pBar->insertMenu(pBefore, m_pMenu);
    return m_pMenu;
}

QString CPluginHost::FindPluginPrompt(unsigned nId) const {
    const char* pszPrompt = m_table.FindPluginPrompt(nId);
    return pszPrompt ? FromCp1251(pszPrompt) : QString();
}

bool CPluginHost::IsCommandEnabled() const {
    return m_pDoc != nullptr && !m_pDoc->IsCalculating() && m_pDoc->m_system.m_bIdle;
}

void CPluginHost::OnUpdatePluginCommand() {
    const bool bEnabled = IsCommandEnabled();
    for (QAction* pAction : m_actions)
        pAction->setEnabled(bEnabled);
}

int CPluginHost::OnPluginCommand(unsigned nId) {
    // The calculation thread uses the same arrays; never run beside it.
    if (!IsCommandEnabled())
        return 0;
    int nResult = 0;
    // What the plug-in may change is taken whole beforehand: its command is
    // one step of the document.
    m_pDoc->ChangeSystem(res::TXT_STEP_PLUGIN, [&] {
        PluginSystemRecord record;
        FillPluginRecord(m_pDoc->m_system, record);
        nResult = m_table.RunPluginCommand(nId, record);
        if (nResult == 0)
            return false;
        // The plug-in changed the data in place: the results no longer belong
        // to it and the change must not be lost unsaved.
        m_pDoc->SetModifiedFlag(MODIFIED_DATA);
        m_pDoc->Broadcast(HINT_ALL, nullptr);
        return true;
    });
    return nResult;
}
