// The plug-in table: the plug-ins found beside the program, their menu blocks
// (owned from the moment GetMenuItems returns them) and the command ids given
// to their items. Qt-free; the menu is built from it by CPluginHost.
#pragma once

#include "tavo/plugin.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class CSystem;
class ILogSink;

/// An item of a plug-in's submenu; the texts point into the menu block.
struct PluginMenuItem {
    const char* pszText;
    const char* pszPrompt;
    const char* pszFunction;
    unsigned nId;
};

/// A registered plug-in, in discovery order.
struct PluginRecord {
    std::string strPath;               ///< full path of its library
    std::string strName;               ///< its folder's name, for messages
    PluginMenuBlock* pBlock = nullptr; ///< owned by the table, released with free()
    const char* pszTitle = nullptr;    ///< submenu title, in the block
    std::vector<PluginMenuItem> items; ///< may be empty
};

class CPluginTable {
public:
    CPluginTable() = default;
    ~CPluginTable() { Free(); }
    CPluginTable(const CPluginTable&) = delete;
    CPluginTable& operator=(const CPluginTable&) = delete;

    /// Scans programDir/"Plug-ins": every sub-folder whose name does not begin
    /// with ".", in byte order of the names, is loaded as <folder>/plugin.so,
    /// asked for its menu and unloaded again. A plug-in left out is named,
    /// with the reason, in one line of pLog (may be null). A missing or
    /// unreadable folder means no plug-ins and no message.
    void LoadPlugins(const std::filesystem::path& programDir, ILogSink* pLog);

    /// Takes over pBlock, of which nAvailable bytes are readable, and gives
    /// its items the next command ids. A block that is malformed, a table that
    /// is full or ids that would run past the last one refuse the plug-in:
    /// the block is released at once and pLog told why. True when registered.
    bool RegisterPlugin(const std::string& strPath, const std::string& strName,
                        PluginMenuBlock* pBlock, size_t nAvailable, ILogSink* pLog);

    const std::vector<PluginRecord>& GetPlugins() const { return m_plugins; }
    /// The item with command id nId and its plug-in, or null.
    const PluginMenuItem* FindItem(unsigned nId, const PluginRecord** ppOwner = nullptr) const;
    /// Prompt of command nId, or null when no item has that id.
    const char* FindPluginPrompt(unsigned nId) const;
    /// Loads the plug-in that owns nId, calls the item's function on record
    /// and unloads it. The function's result, or 0 when nothing could be run.
    int RunPluginCommand(unsigned nId, PluginSystemRecord& record) const;

    /// Id the next registered item gets.
    unsigned GetNextId() const { return m_nNextId; }
    /// Releases every block and forgets every plug-in.
    void Free();

private:
    std::vector<PluginRecord> m_plugins;
    unsigned m_nNextId = TAVO_PLUGIN_FIRST_ID;
};

/// Fills record from sys: the scalars copied, the pointers those of the
/// system's own arrays, padding and the rest of the title zero.
void FillPluginRecord(CSystem& sys, PluginSystemRecord& record);
