// Menus, accelerators and the toolbar of the main program, by resource id.
// Texts are UTF-8, for the GUI; status-bar prompts live in the string table
// under the command id (StringTable.h).
#pragma once

#include <span>
#include <string>

namespace res {

enum MenuKind : unsigned char {
    MK_POPUP,     // starts a submenu titled pszUtf8; its rows follow up to the next MK_POPUP
    MK_ITEM,      // a command nId captioned pszUtf8
    MK_SEPARATOR, // a separator line
    MK_RECENT,    // the place of the recent-file entries, ids from nId on
};

struct MenuEntry {
    unsigned nMenu; // menu resource id
    MenuKind kind;
    unsigned nId; // command id; 0 for popups and separators
    const char* pszUtf8;
};

/// Rows of menu resource nMenu in order; empty for an unknown menu.
std::span<const MenuEntry> GetMenu(unsigned nMenu);

/// Caption of command nId in menu nMenu; empty when that menu lacks it.
const std::string& LoadMenuText(unsigned nMenu, unsigned nId);

/// Caption of command nId in the main menu, or else in the first popup menu
/// that holds it; empty for a command no menu holds.
const std::string& LoadMenuText(unsigned nId);

struct Accelerator {
    const char* pszKey; // key sequence, e.g. "Ctrl+Insert"
    unsigned nId;
};

/// Keyboard shortcuts of the main window.
std::span<const Accelerator> GetAccelerators();

/// Buttons of the main toolbar from left to right; 0 stands for a separator.
std::span<const unsigned> GetToolbar();

} // namespace res
