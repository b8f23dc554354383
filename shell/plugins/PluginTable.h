// The plug-in table: the plug-ins found beside the program, their menu blocks
// (owned from the moment GetMenuItems returns them) and the command ids given
// to their items. Qt-free; the menu is built from it by CPluginHost.
#pragma once

#include "shell/plugins/PluginLibrary.h"
#include "tavo/plugin.h"

#include "shell/plugins/PluginDataCheck.h"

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
    CPluginFileId fileId;              ///< the library file as scanned
    PluginMenuBlock* pBlock = nullptr; ///< the table's copy, released with free()
    const char* pszTitle = nullptr;    ///< submenu title, in the block
    std::vector<PluginMenuItem> items; ///< may be empty
};

/// How a checked command went (CPluginTable::RunCheckedCommand).
enum PluginRunStatus {
    PRS_NOT_RUN = 0,  ///< no such item, or the library cannot be loaded or lacks the function
    PRS_RAN,          ///< the function ran and left the data sound
    PRS_FILE_CHANGED, ///< the library file is no longer the one scanned: not run
    PRS_EXCEPTION,    ///< the function let a C++ exception out: the data restored
    PRS_BAD_DATA,     ///< the function left the data broken: the data restored
};

struct CPluginRun {
    PluginRunStatus nStatus = PRS_NOT_RUN;
    int nResult = 0;                      ///< the function's result; 0 unless PRS_RAN
    const PluginRecord* pOwner = nullptr; ///< the plug-in of the item, when there is one
    CPluginDataCheck check;               ///< with PRS_BAD_DATA: what was wrong
};

class CPluginTable {
public:
    CPluginTable() = default;
    ~CPluginTable() { Free(); }
    CPluginTable(const CPluginTable&) = delete;
    CPluginTable& operator=(const CPluginTable&) = delete;

    /// Scans programDir/"Plug-ins": every sub-folder whose name does not begin
    /// with ".", in byte order of the names, is loaded as <folder>/plugin.so,
    /// asked for its menu and unloaded again. The block is checked (a heap
    /// block, its size, its NULs) and copied while the library is loaded, and
    /// the plug-in's block freed. A plug-in left out is named, with the
    /// reason, in one line of pLog (may be null). A missing or unreadable
    /// folder means no plug-ins and no message.
    void LoadPlugins(const std::filesystem::path& programDir, ILogSink* pLog);

    /// Copies pBlock, of which nAvailable bytes are readable, and gives the
    /// copy's items the next command ids. A block that is malformed, a table
    /// that is full or ids that would run past the last one refuse the
    /// plug-in and pLog is told why. pBlock stays the caller's either way.
    /// True when registered.
    bool RegisterPlugin(const std::string& strPath, const std::string& strName,
                        const CPluginFileId& fileId, const PluginMenuBlock* pBlock,
                        size_t nAvailable, ILogSink* pLog);

    const std::vector<PluginRecord>& GetPlugins() const { return m_plugins; }
    /// The item with command id nId and its plug-in, or null.
    const PluginMenuItem* FindItem(unsigned nId, const PluginRecord** ppOwner = nullptr) const;
    /// Prompt of command nId, or null when no item has that id.
    const char* FindPluginPrompt(unsigned nId) const;
    /// Loads the plug-in that owns nId, calls the item's function on record
    /// and unloads it. The function's result, or 0 when nothing could be run
    /// (also when the library file is not the one scanned, or the function
    /// let a C++ exception out).
    int RunPluginCommand(unsigned nId, PluginSystemRecord& record) const;
    /// RunPluginCommand on a record of sys, with the data copied before and
    /// checked after the call: an exception or broken data (CheckPluginData)
    /// puts every array back as it was.
    CPluginRun RunCheckedCommand(unsigned nId, CSystem& sys) const;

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
