// Builds a plug-in's menu block in the layout tavo reads (tavo/plugin.h).
#pragma once

#include "tavo/plugin.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

class CMenuBlockWriter {
public:
    /// strTitle and every text below are code page 1251 bytes.
    explicit CMenuBlockWriter(std::string_view strTitle) : m_bytes(TAVO_PLUGIN_BLOCK_HEADER, '\0') {
        AddString(strTitle);
    }

    void AddItem(std::string_view strText, std::string_view strPrompt,
                 std::string_view strFunction) {
        AddString(strText);
        AddString(strPrompt);
        AddString(strFunction);
        m_bytes.append(sizeof(int32_t), '\0'); // tavo writes the command id here
    }

    /// The block in memory from malloc(), which tavo takes over and frees;
    /// null when there is no memory.
    PluginMenuBlock* Release() const {
        auto* pBlock = static_cast<PluginMenuBlock*>(std::malloc(m_bytes.size()));
        if (pBlock == nullptr)
            return nullptr;
        std::memcpy(pBlock, m_bytes.data(), m_bytes.size());
        pBlock->nSize = static_cast<int32_t>(m_bytes.size());
        return pBlock;
    }

private:
    void AddString(std::string_view str) {
        m_bytes.append(str);
        m_bytes.push_back('\0');
    }

    std::string m_bytes;
};
