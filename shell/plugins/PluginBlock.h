// Reading a plug-in's menu block without trusting it: every offset is checked
// against the block's stated size, and that size against the bytes that are
// really there, before anything is read.
#pragma once

#include "tavo/plugin.h"

#include <cstddef>
#include <cstdint>
#include <vector>

enum PluginBlockError {
    PBE_NONE = 0,
    PBE_SIZE,  ///< the stated size is below the header or beyond the bytes allocated
    PBE_TITLE, ///< no NUL ends the title inside the stated size
    PBE_ITEM,  ///< an item does not lie wholly inside the stated size
};

/// One item of a block: pointers into the block.
struct CPluginBlockItem {
    const char* pszText;
    const char* pszPrompt;
    const char* pszFunction;
    unsigned char* pIdSlot; ///< 4 bytes, not aligned
};

struct CPluginBlockView {
    PluginBlockError nError = PBE_NONE;
    int32_t nSize = 0; ///< the size the block states
    int nBadItem = -1; ///< with PBE_ITEM: index of the first item that overruns
    const char* pszTitle = nullptr;
    std::vector<CPluginBlockItem> items;
};

/// Reads pBlock, of which nAvailable bytes may be read. On failure the view
/// says why and holds no items.
[[nodiscard]] bool ParsePluginBlock(PluginMenuBlock* pBlock, size_t nAvailable,
                                    CPluginBlockView& view);

/// Writes nId into an item's id slot.
void WritePluginItemId(const CPluginBlockItem& item, int32_t nId);
