// Reading menu blocks: each block is allocated with exactly its bytes, so that
// AddressSanitizer catches any read beyond them.
#include "shell/plugins/PluginBlock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// An exactly sized heap copy of a block's bytes.
class CExactBlock {
public:
    // malloc(0) may return null, so an empty block still gets one byte, while Size() keeps
    // reporting 0.
    explicit CExactBlock(const std::string& strBytes) : m_nSize(strBytes.size()) {
        m_p = static_cast<char*>(std::malloc(m_nSize ? m_nSize : 1));
        std::memcpy(m_p, strBytes.data(), m_nSize);
    }
    ~CExactBlock() { std::free(m_p); }
    PluginMenuBlock* Get() { return reinterpret_cast<PluginMenuBlock*>(m_p); }
    size_t Size() const { return m_nSize; }
    char* Bytes() { return m_p; }

private:
    char* m_p;
    size_t m_nSize;
};

// Gives the four bytes in the machine's own order, which is how the header's size field is stored.
std::string Int32(int32_t n) {
    return std::string(reinterpret_cast<const char*>(&n), 4);
}

// Header with nSize, then the body; nSize < 0 means "the true size".
std::string Block(const std::string& strBody, int32_t nSize = -1000) {
    // The size sits at offset 0 and four filler bytes follow, so the body starts at offset 8. The
    // zero is a placeholder, overwritten once the whole length is known.
    std::string strBytes = Int32(0) + "RSVD" + strBody;
    // Only the exact value -1000 stands for the true size. Another negative number, such as -8,
    // goes into the header unchanged, which the "negative size" case relies on.
    if (nSize == -1000)
        nSize = static_cast<int32_t>(strBytes.size());
    std::memcpy(strBytes.data(), &nSize, 4);
    return strBytes;
}

// Three NUL-terminated strings, then a four-byte slot for the id. With the defaults, Item("One")
// takes 4 + 7 + 3 + 4 = 18 bytes.
std::string Item(const std::string& strText, const std::string& strPrompt = "prompt",
                 const std::string& strFunction = "Fn") {
    return strText + '\0' + strPrompt + '\0' + strFunction + '\0' + "\xFF\xFF\xFF\xFF"s;
}

struct BlockCase {
    const char* pszName;
    std::string strBytes;
    PluginBlockError nError;
    // Compared in the failing cases too: a block whose second item is bad must leave no items, not
    // just the good first one.
    size_t nItems;     // with PBE_NONE
    int nBadItem = -1; // with PBE_ITEM
};

TEST(PluginBlock, ReadsWellFormedBlocksAndRefusesMalformedOnes) {
    const std::string strTwo = Item("One") + Item("Two");
    // The s suffix keeps NULs inside a literal, where a plain one would be cut at the first. The
    // sizes are worked out from the 8-byte header, the 2-byte title "T" and the 36 bytes of
    // strTwo: 46 is the whole block, 47 claims a byte that is not there, and 45 leaves three bytes
    // for the second slot. In the title case, size 10 covers just "Ti", so the NUL at offset 13
    // does not count.
    const BlockCase cases[] = {
        {"two items", Block("Title\0"s + strTwo), PBE_NONE, 2},
        {"title only, list ends at the size", Block("Title\0"s), PBE_NONE, 0},
        {"empty item text ends the list", Block("Title\0"s + '\0' + "junk"), PBE_NONE, 0},
        {"list ends at the size, bytes after it ignored",
         Block("T\0"s + Item("One") + "Two\0no NUL here"s,
               static_cast<int32_t>(8 + 2 + Item("One").size())),
         PBE_NONE, 1},
        {"empty title", Block("\0"s + Item("One")), PBE_NONE, 1},
        {"empty prompt and function", Block("T\0"s + Item("One", "", "")), PBE_NONE, 1},
        {"fewer bytes than a header", "\x10\0\0\0"s, PBE_SIZE, 0},
        {"size below the header", Block("T\0"s, 4), PBE_SIZE, 0},
        {"negative size", Block("T\0"s + strTwo, -8), PBE_SIZE, 0},
        {"size beyond the bytes there",
         Block("T\0"s + strTwo, static_cast<int32_t>(8 + 2 + strTwo.size() + 1)), PBE_SIZE, 0},
        {"header alone, no title", Block(""), PBE_TITLE, 0},
        {"title without a NUL", Block("Title"), PBE_TITLE, 0},
        {"title whose NUL lies past the size", Block("Title\0"s, 10), PBE_TITLE, 0},
        {"item text without a NUL", Block("T\0Item"s), PBE_ITEM, 0, 0},
        {"prompt without a NUL", Block("T\0Item\0prompt"s), PBE_ITEM, 0, 0},
        {"function without a NUL", Block("T\0Item\0prompt\0Fn"s), PBE_ITEM, 0, 0},
        {"id slot one byte short", Block("T\0Item\0p\0F\0\xFF\xFF\xFF"s), PBE_ITEM, 0, 0},
        {"no id slot", Block("T\0Item\0p\0F\0"s), PBE_ITEM, 0, 0},
        {"second item overruns", Block("T\0"s + Item("One") + "Two\0p\0"s), PBE_ITEM, 0, 1},
        {"size cuts the second slot",
         Block("T\0"s + strTwo, static_cast<int32_t>(8 + 2 + strTwo.size() - 1)), PBE_ITEM, 0, 1},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        CExactBlock block(c.strBytes);
        CPluginBlockView view;
        // Two lengths are in play: block.Size() is what was really allocated, and the header's
        // size is what the block claims.
        const bool bOk = ParsePluginBlock(block.Get(), block.Size(), view);
        EXPECT_EQ(bOk, c.nError == PBE_NONE);
        EXPECT_EQ(view.nError, c.nError);
        EXPECT_EQ(view.items.size(), c.nItems);
        if (c.nError == PBE_ITEM) {
            EXPECT_EQ(view.nBadItem, c.nBadItem);
        }
    }
}

TEST(PluginBlock, ItemsPointIntoTheBlockAndIdsGoIntoTheirSlots) {
    CExactBlock block(Block("Menu\0"s + Item("Alpha", "Alpha prompt", "RunAlpha") +
                            Item("Beta", "Beta prompt", "RunBeta")));
    CPluginBlockView view;
    ASSERT_TRUE(ParsePluginBlock(block.Get(), block.Size(), view));
    EXPECT_STREQ(view.pszTitle, "Menu");
    // The view points into the block instead of copying its strings, so the block must outlive the
    // view.
    EXPECT_EQ(view.pszTitle, block.Bytes() + 8);
    ASSERT_EQ(view.items.size(), 2u);
    EXPECT_STREQ(view.items[0].pszText, "Alpha");
    EXPECT_STREQ(view.items[0].pszPrompt, "Alpha prompt");
    EXPECT_STREQ(view.items[0].pszFunction, "RunAlpha");
    EXPECT_STREQ(view.items[1].pszText, "Beta");
    EXPECT_STREQ(view.items[1].pszFunction, "RunBeta");

    // The slots are not aligned; the ids go in as little-endian 32-bit values.
    WritePluginItemId(view.items[0], 1124);
    WritePluginItemId(view.items[1], 1125);
    // Header 8, "Menu" 5, "Alpha" 6, "Alpha prompt" 13 and "RunAlpha" 9, NULs included, put the
    // first slot at offset 41. That is not a multiple of four, so the id is read back with memcpy.
    const size_t nSlot0 = 8 + 5 + 6 + 13 + 9;
    EXPECT_EQ(static_cast<unsigned char*>(view.items[0].pIdSlot) -
                  reinterpret_cast<unsigned char*>(block.Bytes()),
              static_cast<std::ptrdiff_t>(nSlot0));
    int32_t nId = 0;
    std::memcpy(&nId, block.Bytes() + nSlot0, 4);
    EXPECT_EQ(nId, 1124);
    // 1124 is 0x0464, so the low byte 0x64 comes first.
    EXPECT_EQ(std::string(block.Bytes() + nSlot0, 4), "\x64\x04\0\0"s);
    std::memcpy(&nId, view.items[1].pIdSlot, 4);
    EXPECT_EQ(nId, 1125);
    // The title and texts are untouched by the writes.
    EXPECT_STREQ(view.items[1].pszText, "Beta");
}

// A null block is refused as a size error even though the caller claims 100 bytes.
TEST(PluginBlock, NullBlockIsRefused) {
    CPluginBlockView view;
    EXPECT_FALSE(ParsePluginBlock(nullptr, 100, view));
    EXPECT_EQ(view.nError, PBE_SIZE);
}

} // namespace
