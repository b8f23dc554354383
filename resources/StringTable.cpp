/*
 * Serves the program's texts by id from two hash maps, one per encoding. Both are filled from the
 * compiled-in UTF-8 table on the first call of any lookup, so later calls only search. The maps
 * never change afterwards, so returned references stay valid.
 */
#include "resources/StringTable.h"

#include "platform/CodePage.h"

#include <unordered_map>

namespace res {

namespace {

struct Entry {
    unsigned nId;
    const char* pszUtf8;
};

constexpr Entry kTable[] = {
#include "resources/StringTableData.inc"
};

struct Tables {
    std::unordered_map<unsigned, std::string> utf8;
    std::unordered_map<unsigned, std::string> cp1251;
    Tables() {
        for (const Entry& e : kTable) {
            // emplace keeps the first text when an id occurs twice, in both maps alike.
            utf8.emplace(e.nId, e.pszUtf8);
            cp1251.emplace(e.nId, platform::Utf8ToCp1251(e.pszUtf8));
        }
    }
};

const Tables& GetTables() {
    static const Tables tables; // built once, thread-safe
    return tables;
}

const std::string& Lookup(const std::unordered_map<unsigned, std::string>& map, unsigned nId) {
    // Static, because callers receive a reference to it.
    static const std::string empty;
    auto it = map.find(nId);
    return it == map.end() ? empty : it->second;
}

} // namespace

const std::string& LoadStr(unsigned nId) { return Lookup(GetTables().cp1251, nId); }
const std::string& LoadStrUtf8(unsigned nId) { return Lookup(GetTables().utf8, nId); }
bool HasStr(unsigned nId) { return GetTables().utf8.count(nId) != 0; }

} // namespace res
