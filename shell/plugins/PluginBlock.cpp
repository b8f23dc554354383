/*
 * Walks a packed block: a header, a title, then items of three NUL-terminated strings and an id
 * slot, up to a zero byte or the stated end. The view points into the block instead of copying, so
 * the block must outlive it, and WritePluginItemId changes the block itself.
 */
#include "shell/plugins/PluginBlock.h"

#include <cstring>

namespace {

// Position after the NUL of the string at nPos, or 0 when no NUL ends it
// before nEnd.
size_t SkipString(const unsigned char* p, size_t nPos, size_t nEnd) {
    // Zero can mean failure because a real result is at least nPos + 1.
    if (nPos >= nEnd)
        return 0;
    const void* pNul = std::memchr(p + nPos, 0, nEnd - nPos);
    return pNul ? static_cast<size_t>(static_cast<const unsigned char*>(pNul) - p) + 1 : 0;
}

} // namespace

bool ParsePluginBlock(PluginMenuBlock* pBlock, size_t nAvailable, CPluginBlockView& view) {
    view = CPluginBlockView();
    if (pBlock == nullptr || nAvailable < TAVO_PLUGIN_BLOCK_HEADER) {
        view.nError = PBE_SIZE;
        return false;
    }
    auto* p = reinterpret_cast<unsigned char*>(pBlock);
    std::memcpy(&view.nSize, p, sizeof view.nSize);
    // A negative size is rejected here as well, before nEnd is formed from it.
    if (view.nSize < TAVO_PLUGIN_BLOCK_HEADER || static_cast<size_t>(view.nSize) > nAvailable) {
        view.nError = PBE_SIZE;
        return false;
    }
    const size_t nEnd = static_cast<size_t>(view.nSize);

    size_t nPos = SkipString(p, TAVO_PLUGIN_BLOCK_HEADER, nEnd);
    if (nPos == 0) {
        view.nError = PBE_TITLE;
        return false;
    }
    view.pszTitle = reinterpret_cast<const char*>(p + TAVO_PLUGIN_BLOCK_HEADER);

    while (nPos < nEnd && p[nPos] != 0) {
        CPluginBlockItem item;
        item.pszText = reinterpret_cast<const char*>(p + nPos);
        // A failed step passes its zero on, so one test covers all three strings. With "Go", ""
        // and "Run" from offset 20, the prompt is at 23, the function at 24, the slot at 28 and
        // the next item at 32.
        size_t nPrompt = SkipString(p, nPos, nEnd);
        size_t nFunction = nPrompt ? SkipString(p, nPrompt, nEnd) : 0;
        size_t nSlot = nFunction ? SkipString(p, nFunction, nEnd) : 0;
        if (nSlot == 0 || nEnd - nSlot < sizeof(int32_t)) {
            view.nError = PBE_ITEM;
            view.nBadItem = static_cast<int>(view.items.size());
            view.items.clear();
            return false;
        }
        item.pszPrompt = reinterpret_cast<const char*>(p + nPrompt);
        item.pszFunction = reinterpret_cast<const char*>(p + nFunction);
        item.pIdSlot = p + nSlot;
        view.items.push_back(item);
        nPos = nSlot + sizeof(int32_t);
    }
    return true;
}

void WritePluginItemId(const CPluginBlockItem& item, int32_t nId) {
    std::memcpy(item.pIdSlot, &nId, sizeof nId);
}
