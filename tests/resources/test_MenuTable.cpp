// Menus, accelerators and the toolbar: captions match the program's wording,
// each menu has its layout, and every shortcut and button names a command
// that a menu offers.
#include "resources/MenuTable.h"

#include "resources/CommandIds.h"
#include "resources/StringTable.h"

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Holds the menu, accelerator and toolbar tables to fixed expectations. Captions are looked up by
// menu and command id and compared as code page 1251 bytes, while Layout and Commands flatten a
// whole menu into a string and an id list that are compared in one go. The later tests cross the
// tables: an accelerator or toolbar button must have a caption in the main menu, and a button also
// needs a prompt with a tooltip in the string table.
struct ExpectedCaption {
    // Needed beside the id, since one command can have a caption per menu: 57634 is listed for
    // both 128 and 159.
    unsigned nMenu;
    unsigned nId;
    const char* pszCp1251;
};

// Code page 1251 bytes, written independently of the table's source.
constexpr ExpectedCaption kCaptions[] = {
    {128, 57600, "&\315\356\342\373\351\tCtrl+N"},
    {128, 57604, "\321\356\365\360\340\355\350\362\374 \352&\340\352..."},
    {128, 32810, "\321\356\365\360\340\355\350\362\374 \360\345\347\363\353\374\362\340\362\373..."},
    {128, 59392, "&\317\340\355\345\353\374 \350\355\361\362\360\363\354\345\355\362\356\342"},
    {128, 57666, "\312\356\355\362\345\352\361\362\tF1"},
    {128, 57664, "&\316 \357\360\356\343\360\340\354\354\345..."},
    {128, 57634, "&\312\356\357\350\360\356\342\340\362\374\tCtrl+C"},
    {145, 32772, "\304\356\341\340\342\350\362\374 \352\356\354\357\356\355\345\355\362 "},
    {145, 32774, "\304\356\341\340\342\350\362\374 \367\340\361\362\350\366\363"},
    {139, 32784, "\304\356\341\340\342\350\362\374 \355\345\361\352\356\353\374\352\356 \362\356\367\345\352..."},
    {158, 32777, "\320\345\346\350\354 \362\350\362\360\356\342\340\355\350\377..."},
    {159, 32780, "Y = log[X] (pX)"},
    {159, 32782, "Y = SUM( k*[Xi] )"},
    {159, 57634, "\312\356\357\350\360\356\342\340\362\374 \354\345\362\340\364\340\351\353"},
};

TEST(MenuTable, CaptionsMatchWordingByteForByte) {
    for (const ExpectedCaption& e : kCaptions) {
        SCOPED_TRACE(testing::Message() << e.nMenu << "/" << e.nId);
        const std::string& utf8 = res::LoadMenuText(e.nMenu, e.nId);
        std::string cp1251;
        ASSERT_TRUE(platform::Utf8ToCp1251(utf8, cp1251));
        EXPECT_EQ(cp1251, std::string(e.pszCp1251));
    }
}

TEST(MenuTable, EveryTextConvertsToCp1251) {
    // The same six menus as in MenusHaveTheirLayout; a new menu has to be added to both lists.
    for (unsigned nMenu : {128u, 139u, 145u, 146u, 158u, 159u}) {
        for (const res::MenuEntry& e : res::GetMenu(nMenu)) {
            std::string cp1251;
            EXPECT_TRUE(platform::Utf8ToCp1251(e.pszUtf8, cp1251)) << e.pszUtf8;
        }
    }
}

// A menu's layout written as a string: P popup, I item, S separator, R recent files.
std::string Layout(unsigned nMenu) {
    // Each kind's numeric value indexes "PISR", so the enum must keep popup, item, separator and
    // recent files as 0 to 3; another order would change the letters without a compile error.
    std::string s;
    for (const res::MenuEntry& e : res::GetMenu(nMenu))
        s += "PISR"[e.kind];
    return s;
}

std::vector<unsigned> Commands(unsigned nMenu) {
    std::vector<unsigned> ids;
    for (const res::MenuEntry& e : res::GetMenu(nMenu))
        if (e.kind == res::MK_ITEM)
            ids.push_back(e.nId);
    return ids;
}

TEST(MenuTable, MenusHaveTheirLayout) {
    struct Case {
        unsigned nMenu;
        const char* pszLayout;
        std::vector<unsigned> commands;
    };
    // The PP in menu 128 is the operations popup, which has no entries of its own, followed by the
    // calculation popup.
    const Case cases[] = {
        {128, "PIIIIIISIIISRSIPIISIIPIIIPPIIIIPIIISI",
         {57600, 57601, 57603, 57604, 32810, 33060, 57607, 57609, 57606, 57665, 57643, 57644, 57634,
          57637, 59392,
          59393, 32788, 32771, 32787, 32809, 32811, 57666, 32804, 32805, 57664}},
        {139, "PIIIISISI", {32800, 32801, 32784, 32785, 32802, 32779}},
        {145, "PIIIISI", {32772, 32773, 32774, 32775, 32776}},
        {146, "PI", {32779}},
        {158, "PIISIIIISII", {32777, 32778, 32800, 32801, 32784, 32785, 32802, 32779}},
        {159, "PIIISISIISIII", {32780, 32781, 32782, 32783, 32790, 32791, 57634, 32806, 32807}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMenu);
        EXPECT_EQ(Layout(c.nMenu), c.pszLayout);
        EXPECT_EQ(Commands(c.nMenu), c.commands);
    }
}

TEST(MenuTable, MainMenuPopupTitles) {
    std::vector<std::string> titles;
    for (const res::MenuEntry& e : res::GetMenu(res::IDR_MAINFRAME))
        if (e.kind == res::MK_POPUP)
            titles.push_back(e.pszUtf8);
    const std::vector<std::string> expected = {"&Файл", "&Правка", "&Вид", "Операции", "Расчет", "&Помощь"};
    EXPECT_EQ(titles, expected);
    // The operations entry carries the title the views give it.
    EXPECT_EQ(titles[3], res::LoadStrUtf8(139));
}

TEST(MenuTable, RecentFilesStartAtTheFirstMruId) {
    // Stays 0 if the menu has no recent-files entry.
    unsigned nRecent = 0;
    for (const res::MenuEntry& e : res::GetMenu(res::IDR_MAINFRAME))
        if (e.kind == res::MK_RECENT)
            nRecent = e.nId;
    EXPECT_EQ(nRecent, res::ID_FILE_MRU_FILE1);
}

TEST(MenuTable, CaptionLookupPrefersTheMainMenu) {
    // Copy is "&Копировать\tCtrl+C" in the main menu and copies the metafile in the graphs view.
    EXPECT_EQ(res::LoadMenuText(res::ID_EDIT_COPY), "&Копировать\tCtrl+C");
    // Naming a menu gives that menu's caption, even for an id the main menu also has.
    EXPECT_EQ(res::LoadMenuText(res::IDR_GRAPH_MENU, res::ID_EDIT_COPY), "Копировать метафайл");
    // A command that only a view menu holds is found there.
    EXPECT_EQ(res::LoadMenuText(res::ID_CHANGE_BASIS), "Сменить базис");
    EXPECT_EQ(res::LoadMenuText(res::ID_FILL_COLUMN), "Заполнить столбец...");
}

TEST(MenuTable, UnknownMenusAndCommandsAreEmpty) {
    EXPECT_TRUE(res::GetMenu(0).empty());
    // Lies next to the existing 139, so the number must match exactly.
    EXPECT_TRUE(res::GetMenu(140).empty());
    EXPECT_TRUE(res::LoadMenuText(0).empty());
    EXPECT_TRUE(res::LoadMenuText(res::ID_PLUGIN_FIRST).empty());
    // With a menu named there is no fallback to the others.
    EXPECT_TRUE(res::LoadMenuText(res::IDR_CONC_MENU, res::ID_ADD_POINT).empty());
    EXPECT_TRUE(res::LoadMenuText(999, res::ID_CALC_START).empty());
}

TEST(MenuTable, AcceleratorsNameMainMenuCommands) {
    std::set<std::string> keys;
    for (const res::Accelerator& a : res::GetAccelerators()) {
        SCOPED_TRACE(a.pszKey);
        EXPECT_TRUE(keys.insert(a.pszKey).second) << "key bound twice";
        EXPECT_FALSE(res::LoadMenuText(res::IDR_MAINFRAME, a.nId).empty());
    }
    // Counts keys, not commands: Ctrl+Y and Ctrl+Shift+Z both mean redo.
    EXPECT_EQ(keys.size(), 12u);
    const std::vector<std::pair<std::string, unsigned>> samples = {
        {"Ctrl+Insert", res::ID_EDIT_COPY}, {"Shift+Insert", res::ID_EDIT_PASTE}, {"F1", res::ID_CONTEXT_HELP},
        {"Ctrl+Z", res::ID_EDIT_UNDO}, {"Ctrl+Y", res::ID_EDIT_REDO}, {"Ctrl+Shift+Z", res::ID_EDIT_REDO}};
    for (const auto& [key, id] : samples) {
        // Looks for the pair, so a key bound to another command fails like a missing one.
        bool found = false;
        for (const res::Accelerator& a : res::GetAccelerators())
            found |= (key == a.pszKey && a.nId == id);
        EXPECT_TRUE(found) << key;
    }
}

TEST(MenuTable, ToolbarButtonsAreMenuCommandsWithTooltips) {
    // Zeros are the gaps between groups of buttons; the loop below skips them.
    const std::vector<unsigned> expected = {57600, 57601, 57603, 0,     57643, 57644, 0,     57634,
                                            57637, 0,     57607, 0,     32788, 0,     32771, 32787,
                                            32809};
    const auto toolbar = res::GetToolbar();
    EXPECT_EQ(std::vector<unsigned>(toolbar.begin(), toolbar.end()), expected);
    for (unsigned nId : toolbar) {
        if (nId == 0)
            continue;
        SCOPED_TRACE(nId);
        EXPECT_FALSE(res::LoadMenuText(res::IDR_MAINFRAME, nId).empty());
        // The prompt's tooltip part follows the line feed.
        const std::string& prompt = res::LoadStrUtf8(nId);
        const size_t nl = prompt.find('\n');
        // Has to stop here: npos + 1 wraps to 0, and the checks below would pass for a non-empty
        // prompt without a line feed.
        ASSERT_NE(nl, std::string::npos);
        // Both parts must be non-empty. For "Open\nO" nl is 4 and 5 < 6 holds; for "Open\n" 5 < 5
        // fails.
        EXPECT_GT(nl, 0u);
        EXPECT_LT(nl + 1, prompt.size());
    }
}

} // namespace
