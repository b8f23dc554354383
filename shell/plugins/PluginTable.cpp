/*
 * Finds plug-in libraries on disk, turns the menu block each one returns into an owned record with
 * command ids, and later runs a chosen item's function. Scanning loads a library only long enough
 * to ask for its block. The record keeps the path and file identity, and each command loads the
 * library again from those. The checked way of running a command takes a snapshot of the system's
 * data first, because the plug-in works on the live arrays, and puts it back if the call throws or
 * leaves bad data.
 */
#include "shell/plugins/PluginTable.h"

#include "model/System.h"
#include "model/SystemData.h"
#include "platform/CodePage.h"
#include "platform/LogSink.h"
#include "resources/FixedTexts.h"
#include "shell/plugins/FormatCp1251.h"
#include "shell/plugins/HeapBlock.h"
#include "shell/plugins/PluginBlock.h"
#include "shell/plugins/PluginLibrary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

// File names and the loader's messages are UTF-8; the log speaks cp1251.
std::string ToCp1251(const std::string& strUtf8) {
    std::string strOut;
    platform::Utf8ToCp1251(strUtf8, strOut);
    return strOut;
}

// strReason must already be cp1251, since only the name is converted here. Converting the reason
// as well would garble its non-ASCII letters.
void LogSkipped(ILogSink* pLog, const std::string& strName, const std::string& strReason) {
    if (pLog != nullptr)
        pLog->AppendText(
            FormatCp1251(res::TXT_PLUGIN_SKIPPED, ToCp1251(strName).c_str(), strReason.c_str()) +
            "\r\n");
}

std::string DescribeBlockError(const CPluginBlockView& view) {
    switch (view.nError) {
    case PBE_SIZE:
        return FormatCp1251(res::TXT_PLUGIN_ERR_BLOCK_SIZE, view.nSize);
    case PBE_TITLE:
        return platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_TITLE);
    case PBE_ITEM:
        // nBadItem counts from 0 and the message from 1, so index 2 is reported as item 3.
        return FormatCp1251(res::TXT_PLUGIN_ERR_ITEM, view.nBadItem + 1);
    case PBE_NONE:
        break;
    }
    // RegisterPlugin takes an empty reason as acceptance, so every error the parser can report
    // needs its own text above.
    return {};
}

// GetMenuItems behind the C boundary: what it throws stops here.
PluginMenuBlock* CallGetMenuItems(PFN_TAVO_GET_MENU_ITEMS pfnGetMenuItems, bool& bThrew) {
    bThrew = false;
    try {
        return pfnGetMenuItems();
    } catch (...) {
        // A null result alone would look like a plug-in that returned no block; the flag lets
        // LoadPlugins log the two cases differently.
        bThrew = true;
        return nullptr;
    }
}

} // namespace

void CPluginTable::LoadPlugins(const std::filesystem::path& programDir, ILogSink* pLog) {
    namespace fs = std::filesystem;
    const fs::path dir = programDir / "Plug-ins";
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        return;

    // Sorted, so that the ids do not depend on the order the file system
    // happens to list the folders in.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it) {
        std::string strName = entry.path().filename().string();
        std::error_code ecEntry;
        // The error_code overload does not throw: an entry that cannot be examined counts as no
        // directory and is passed over without a log line, as plain files are.
        if (strName.empty() || strName[0] == '.' || !entry.is_directory(ecEntry))
            continue;
        names.push_back(std::move(strName));
    }
    // Comparison is by byte value, so "Zeta" comes before "alpha". Ids are handed out in this
    // order, so adding or removing a folder shifts the ids of those after it.
    std::sort(names.begin(), names.end());

    for (const std::string& strName : names) {
        // A full table refuses before loading: loading runs the library's code.
        if (m_plugins.size() >= TAVO_PLUGIN_MAX_PLUGINS) {
            LogSkipped(pLog, strName, platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_TOO_MANY));
            continue;
        }
        const std::string strPath = (dir / strName / "plugin.so").string();
        // Local to one turn of the loop, so it outlives every use of pBlock below, including the
        // copy made by RegisterPlugin.
        CPluginLibrary library;
        if (!library.Load(strPath)) {
            LogSkipped(
                pLog, strName,
                FormatCp1251(res::TXT_PLUGIN_ERR_LOAD, ToCp1251(library.GetError()).c_str()));
            continue;
        }
        auto pfnGetMenuItems =
            reinterpret_cast<PFN_TAVO_GET_MENU_ITEMS>(library.Find("GetMenuItems"));
        if (pfnGetMenuItems == nullptr) {
            LogSkipped(pLog, strName, platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_NO_ENTRY));
            continue;
        }
        bool bThrew = false;
        PluginMenuBlock* pBlock = CallGetMenuItems(pfnGetMenuItems, bThrew);
        if (bThrew) {
            LogSkipped(pLog, strName, platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_EXCEPTION));
            continue;
        }
        if (pBlock == nullptr) {
            LogSkipped(pLog, strName, platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_NO_BLOCK));
            continue;
        }
        // Only a block malloc() handed out may be read by its size and freed;
        // static or stack memory is refused before either. The block is
        // copied while the library that made it is still loaded.
        const size_t nAvailable = GetHeapBlockSize(pBlock);
        if (nAvailable == 0) {
            LogSkipped(pLog, strName, platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_NOT_HEAP));
            continue;
        }
        RegisterPlugin(strPath, strName, library.GetFileId(), pBlock, nAvailable, pLog);
        // The record holds its own copy and a refusal has already been logged, so the block is
        // released whatever RegisterPlugin returned.
        std::free(pBlock);
    }
}

bool CPluginTable::RegisterPlugin(const std::string& strPath, const std::string& strName,
                                  const CPluginFileId& fileId, const PluginMenuBlock* pBlock,
                                  size_t nAvailable, ILogSink* pLog) {
    // The table's own copy: what the plug-in keeps of its block can no
    // longer change the menu.
    PluginMenuBlock* pCopy = nullptr;
    // Stays 0 when there is no block or it is too short for a header; the refusal message then
    // shows 0.
    int32_t nStated = 0;
    if (pBlock != nullptr && nAvailable >= TAVO_PLUGIN_BLOCK_HEADER) {
        std::memcpy(&nStated, pBlock, sizeof nStated);
        // The stated size is believed only if it covers the header and fits in the readable bytes.
        // With 1000 bytes readable, a stated 600 that covers the header copies 600, while 5000 or
        // -1 copies the header alone, leaving the parser to judge the size.
        const size_t nCopy =
            nStated >= TAVO_PLUGIN_BLOCK_HEADER && static_cast<size_t>(nStated) <= nAvailable
                ? static_cast<size_t>(nStated)
                : TAVO_PLUGIN_BLOCK_HEADER;
        pCopy = static_cast<PluginMenuBlock*>(std::malloc(nCopy));
        if (pCopy != nullptr) {
            std::memcpy(pCopy, pBlock, nCopy);
            // From here on the length describes the copy, so the parser is never told of bytes
            // beyond it.
            nAvailable = nCopy;
        }
    }
    // The checks run in this order because the id check needs the items the parser fills in. If
    // the last id were 109 and the next 105, five ids would remain (105 to 109) and six items
    // would be refused. With none left, a plug-in without items still passes.
    CPluginBlockView view;
    std::string strReason;
    if (m_plugins.size() >= TAVO_PLUGIN_MAX_PLUGINS)
        strReason = platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_TOO_MANY);
    else if (!ParsePluginBlock(pCopy, nAvailable, view))
        strReason = DescribeBlockError(view);
    else if (view.items.size() > TAVO_PLUGIN_LAST_ID + 1 - m_nNextId)
        // All or nothing: a submenu with half its items would mislead.
        strReason = platform::Utf8ToCp1251(res::TXT_PLUGIN_ERR_NO_IDS);
    if (!strReason.empty()) {
        if (pCopy == nullptr || view.nError == PBE_SIZE)
            view.nSize = nStated; // the size the plug-in stated, not the copy's
        // The first text was made before nSize was replaced by the stated size, so it is made
        // again.
        if (view.nError == PBE_SIZE)
            strReason = DescribeBlockError(view);
        LogSkipped(pLog, strName, strReason);
        std::free(pCopy);
        return false;
    }

    PluginRecord record;
    record.strPath = strPath;
    record.strName = strName;
    record.fileId = fileId;
    // Ownership passes to the record, which has no destructor of its own: the block lives until
    // Free. The title and item texts point into it.
    record.pBlock = pCopy;
    record.pszTitle = view.pszTitle;
    for (const CPluginBlockItem& item : view.items) {
        // The block and the record must carry the same id, so the counter moves on only after both
        // have it. Three items starting at 105 get 105, 106 and 107, and the next plug-in starts
        // at 108.
        WritePluginItemId(item, static_cast<int32_t>(m_nNextId));
        record.items.push_back({item.pszText, item.pszPrompt, item.pszFunction, m_nNextId});
        ++m_nNextId;
    }
    m_plugins.push_back(std::move(record));
    return true;
}

// On a miss *ppOwner is left untouched, so callers set it to null beforehand. The pointers
// returned go into the table and must not be kept across a later registration or Free.
const PluginMenuItem* CPluginTable::FindItem(unsigned nId, const PluginRecord** ppOwner) const {
    for (const PluginRecord& plugin : m_plugins)
        for (const PluginMenuItem& item : plugin.items)
            if (item.nId == nId) {
                if (ppOwner)
                    *ppOwner = &plugin;
                return &item;
            }
    return nullptr;
}

const char* CPluginTable::FindPluginPrompt(unsigned nId) const {
    const PluginMenuItem* pItem = FindItem(nId);
    return pItem ? pItem->pszPrompt : nullptr;
}

namespace {

// What a call reached: the function ran, or why it did not.
enum CallOutcome { CALL_NOT_RUN, CALL_RAN, CALL_CHANGED, CALL_THREW };

// The library is loaded afresh for each call and stays loaded until this function returns. Passing
// the scanned file's identity lets Load refuse a file that has been replaced since. The function
// name is looked up only now, so a menu item naming a missing function comes to light here as
// CALL_NOT_RUN.
CallOutcome CallPluginFunction(const PluginRecord& owner, const PluginMenuItem& item,
                               PluginSystemRecord& record, int& nResult) {
    nResult = 0;
    CPluginLibrary library;
    if (!library.Load(owner.strPath, &owner.fileId))
        return library.IsChanged() ? CALL_CHANGED : CALL_NOT_RUN;
    auto pfnCommand = reinterpret_cast<PFN_TAVO_PLUGIN_COMMAND>(library.Find(item.pszFunction));
    if (pfnCommand == nullptr)
        return CALL_NOT_RUN;
    // The boundary is C: nothing a plug-in throws goes further.
    try {
        nResult = pfnCommand(&record);
    } catch (...) {
        nResult = 0;
        return CALL_THREW;
    }
    return CALL_RAN;
}

} // namespace

// A result of 0 may be the function's own or mean that it failed to run; RunCheckedCommand tells
// these apart. Changes made through the record are not undone here, even after an exception.
int CPluginTable::RunPluginCommand(unsigned nId, PluginSystemRecord& record) const {
    const PluginRecord* pOwner = nullptr;
    const PluginMenuItem* pItem = FindItem(nId, &pOwner);
    if (pItem == nullptr)
        return 0;
    int nResult = 0;
    return CallPluginFunction(*pOwner, *pItem, record, nResult) == CALL_RAN ? nResult : 0;
}

CPluginRun CPluginTable::RunCheckedCommand(unsigned nId, CSystem& sys) const {
    CPluginRun run;
    const PluginMenuItem* pItem = FindItem(nId, &run.pOwner);
    if (pItem == nullptr)
        return run;
    // Must come before the call: the record points at the system's own arrays, so the plug-in's
    // writes land there directly.
    const CSystemData before = CopySystemData(sys);
    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    int nResult = 0;
    switch (CallPluginFunction(*run.pOwner, *pItem, record, nResult)) {
    // In this case and the next the item's function was never entered, so there is nothing to
    // restore.
    case CALL_NOT_RUN:
        return run;
    case CALL_CHANGED:
        run.nStatus = PRS_FILE_CHANGED;
        return run;
    case CALL_THREW:
        // The function may have thrown halfway through its writes, so this leaves the switch for
        // the restore below instead of returning.
        run.nStatus = PRS_EXCEPTION;
        break;
    case CALL_RAN:
        run.check = CheckPluginData(sys, before);
        run.nStatus = run.check.nFault == PDF_NONE ? PRS_RAN : PRS_BAD_DATA;
        break;
    }
    if (run.nStatus == PRS_RAN)
        run.nResult = nResult;
    else
        RestoreSystemData(sys, before);
    return run;
}

// Restarting the ids means that an id remembered from before may name a different item after the
// next load. A second call finds the table empty and does no harm, so the destructor can follow an
// explicit call.
void CPluginTable::Free() {
    for (PluginRecord& plugin : m_plugins)
        std::free(plugin.pBlock);
    m_plugins.clear();
    m_nNextId = TAVO_PLUGIN_FIRST_ID;
}

void FillPluginRecord(CSystem& sys, PluginSystemRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.m_nFlags = sys.m_nFlags;
    // The title buffer always holds a NUL (CSystem::SetTitle keeps one).
    size_t nTitle = strnlen(sys.m_szTitle, sizeof sys.m_szTitle - 1);
    // The terminator is not copied; it comes from the memset above. A title "HCl" copies 3 bytes
    // and leaves the rest zero.
    std::memcpy(record.m_szTitle, sys.m_szTitle, nTitle);
    record.m_nComponents = sys.m_nComponents;
    record.m_nSpecies = sys.m_nSpecies;
    record.m_nPoints = sys.m_nPoints;
    // These pointers are shared, not duplicated, so the record is good only while the system keeps
    // its present arrays. The scalars are copies: a plug-in that changes one changes only the
    // record.
    record.m_pNames = sys.m_pNames;
    record.m_pLnK = sys.m_pLnK;
    record.m_pMatrix = sys.m_pMatrix;
    record.m_pPlan = sys.m_pPlan;
    record.m_pConc = sys.m_pConc;
    record.m_pVolumes = sys.m_pVolumes;
    record.m_pPX = sys.m_pPX;
    record.m_nBufferComponent = sys.m_nBufferComponent;
    record.m_dInitialVolume = sys.m_dInitialVolume;
    record.m_pTitrantAmount = sys.m_pTitrantAmount;
    record.m_pInitialConc = sys.m_pInitialConc;
    record.m_dTitrantConc = sys.m_dTitrantConc;
    record.m_pCharges = sys.m_pCharges;
    record.m_dExtraIonicStrength = sys.m_dExtraIonicStrength;
    record.m_dIonicStrengthEps = sys.m_dIonicStrengthEps;
    record.m_nMaxIonicCycles = sys.m_nMaxIonicCycles;
    record.m_bResultsValid = sys.m_bResultsValid ? 1 : 0;
}
