/*
 * Keeps the menus, shortcuts and toolbar in constant tables and answers lookups by resource id.
 * GetMenu cuts one menu's rows out of the flat menu table, while both forms of LoadMenuText go
 * through a caption map built from that same table on first use. Results refer to static storage
 * and are not copies.
 */
#include "resources/MenuTable.h"

#include "resources/CommandIds.h"

#include <algorithm>
#include <map>
#include <utility>

namespace res {

namespace {

constexpr MenuEntry kMenus[] = {
#include "resources/MenuTable.inc"
};

// A command may stand here under several keys, as ID_EDIT_COPY does, so a search by id can meet
// more than one row.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},        {"Ctrl+O", ID_FILE_OPEN},         {"Ctrl+S", ID_FILE_SAVE},
    {"Ctrl+P", ID_FILE_PRINT},      {"Ctrl+C", ID_EDIT_COPY},         {"Ctrl+Insert", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},      {"Shift+Insert", ID_EDIT_PASTE},  {"F1", ID_CONTEXT_HELP},
    {"Ctrl+Z", ID_EDIT_UNDO},       {"Ctrl+Y", ID_EDIT_REDO},         {"Ctrl+Shift+Z", ID_EDIT_REDO},
};

constexpr unsigned kToolbar[] = {
    ID_FILE_NEW,   ID_FILE_OPEN, ID_FILE_SAVE, 0,             ID_EDIT_UNDO, ID_EDIT_REDO,
    0,             ID_EDIT_COPY, ID_EDIT_PASTE, 0,            ID_FILE_PRINT, 0,
    ID_VIEW_LOG,   0,            ID_CALC_START, ID_CALC_STOP, ID_CALC_PARAMETERS,
};

// Gives a failed lookup a lasting string to return by reference.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// (menu, command) -> caption, built once.
const std::map<std::pair<unsigned, unsigned>, std::string>& Captions() {
    static const auto captions = [] {
        std::map<std::pair<unsigned, unsigned>, std::string> map;
        // Popups and separators stay out, since their shared id 0 names no command. If a menu
        // repeats an id, emplace keeps the first caption.
        for (const MenuEntry& e : kMenus)
            if (e.kind == MK_ITEM)
                map.emplace(std::pair{e.nMenu, e.nId}, e.pszUtf8);
        return map;
    }();
    return captions;
}

} // namespace

std::span<const MenuEntry> GetMenu(unsigned nMenu) {
    // The rows of one menu stand together.
    const MenuEntry* first = std::find_if(std::begin(kMenus), std::end(kMenus),
                                          [nMenu](const MenuEntry& e) { return e.nMenu == nMenu; });
    // For an unknown menu, first is already the end, so this search stops there too and the span
    // is empty.
    const MenuEntry* last = std::find_if(first, std::end(kMenus),
                                         [nMenu](const MenuEntry& e) { return e.nMenu != nMenu; });
    return {first, static_cast<size_t>(last - first)};
}

const std::string& LoadMenuText(unsigned nMenu, unsigned nId) {
    auto it = Captions().find({nMenu, nId});
    return it == Captions().end() ? Empty() : it->second;
}

const std::string& LoadMenuText(unsigned nId) {
    // An empty caption in the main menu counts as missing and leads on to the other menus.
    const std::string& main = LoadMenuText(IDR_MAINFRAME, nId);
    if (!main.empty())
        return main;
    for (const MenuEntry& e : kMenus)
        if (e.kind == MK_ITEM && e.nId == nId)
            return LoadMenuText(e.nMenu, nId);
    return Empty();
}

std::span<const Accelerator> GetAccelerators() { return kAccelerators; }

std::span<const unsigned> GetToolbar() { return kToolbar; }

} // namespace res
