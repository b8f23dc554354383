// The scan of "Plug-ins", registration and running commands, with real plug-in
// libraries placed in a temporary program folder.
#include "PluginTestUtil.h"

#include "model/System.h"
#include "shell/plugins/PluginTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using plugintest::CLogRecorder;
using plugintest::CProgramDir;
using plugintest::IsLoaded;

// Exercises CPluginTable end to end: the tests build a temporary program folder, install fixture
// libraries under Plug-ins, call LoadPlugins and check the kept plug-ins, their command ids and
// the log lines. Ids are given out from 1124 upwards in folder order, so many expectations are id
// arithmetic. Commands go through RunCommand, which describes a CSystem in a PluginSystemRecord;
// the functions write to the system's own arrays, so their effect is read back from m_pPlan.
// IsLoaded checks that no library stays loaded after a scan or a command.
int32_t SlotId(const PluginMenuItem& item) {
    // The slot follows the function name's NUL.
    int32_t nId = 0;
    // The four bytes follow a string of any length, so they may be unaligned for int32_t and are
    // copied, not read through a cast. For "Run0" they start at offset 5.
    std::memcpy(&nId, item.pszFunction + std::strlen(item.pszFunction) + 1, 4);
    return nId;
}

// A system with a plan of 4 points × 2 components, all totals zero.
void MakeSystem(CSystem& sys) {
    sys.Resize(2, 3, 4);
    for (int i = 0; i < 8; ++i)
        sys.m_pPlan[i] = 0;
}

// Builds a new record for each call. A result of 0 is ambiguous, since Run0 returns it and so does
// a command that could not run, so callers check the plan as well.
int RunCommand(const CPluginTable& table, CSystem& sys, unsigned nId) {
    PluginSystemRecord record;
    FillPluginRecord(sys, record);
    return table.RunPluginCommand(nId, record);
}

TEST(PluginTable, TwoPluginsGetIdsInDiscoveryOrderAndNoLibraryStaysLoaded) {
    CProgramDir dir;
    // Listed in byte order, whatever order the file system keeps.
    dir.Install("b-second", "second");
    dir.Install("a-first", "first");
    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);

    EXPECT_TRUE(log.m_lines.empty()) << log.m_lines.front();
    const auto& plugins = table.GetPlugins();
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_STREQ(plugins[0].pszTitle, "First");
    EXPECT_EQ(plugins[0].strName, "a-first");
    EXPECT_EQ(plugins[0].strPath, dir.LibraryPath("a-first").string());
    EXPECT_STREQ(plugins[1].pszTitle, "Second");
    const unsigned kIds[2][2] = {{1124, 1125}, {1126, 1127}};
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(plugins[p].items.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const PluginMenuItem& item = plugins[p].items[i];
            EXPECT_EQ(item.nId, kIds[p][i]);
            EXPECT_EQ(SlotId(item), static_cast<int32_t>(kIds[p][i]))
                << "id written into the block";
            EXPECT_EQ(std::string(item.pszText), "Item " + std::to_string(i));
        }
    }
    // One past the last id given: 1124 + 2 × 2 = 1128. The prompts then probe both edges of the
    // range 1124..1127.
    EXPECT_EQ(table.GetNextId(), 1128u);
    EXPECT_STREQ(table.FindPluginPrompt(1127), "Prompt 1");
    EXPECT_EQ(table.FindPluginPrompt(1128), nullptr);
    EXPECT_EQ(table.FindPluginPrompt(1123), nullptr);

    // The titles and prompts above were read with both libraries already unloaded, so the table's
    // menu data must not live in library memory.
    EXPECT_FALSE(IsLoaded(dir.LibraryPath("a-first")));
    EXPECT_FALSE(IsLoaded(dir.LibraryPath("b-second")));
}

TEST(PluginTable, CommandRunsTheOwnersFunctionOnTheDocumentsArrays) {
    CProgramDir dir;
    dir.Install("a-first", "first");
    dir.Install("b-second", "second");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    CSystem sys;
    MakeSystem(sys);

    // Each function adds its plug-in's base + k to the first total.
    EXPECT_EQ(RunCommand(table, sys, 1126), 0); // second plug-in, Run0
    // Base 200 plus k = 0. The next calls add 100 + 1 and 200 + 1, giving 301 and 502, so a call
    // sent to the wrong plug-in or function shows in the sum.
    EXPECT_EQ(sys.m_pPlan[0], 200);
    EXPECT_FALSE(IsLoaded(dir.LibraryPath("b-second"))) << "unloaded after the call";
    EXPECT_EQ(RunCommand(table, sys, 1125), 1); // first plug-in, Run1
    EXPECT_EQ(sys.m_pPlan[0], 301);
    EXPECT_EQ(RunCommand(table, sys, 1127), 1); // second plug-in, Run1
    EXPECT_EQ(sys.m_pPlan[0], 502);

    // Ids nobody has do nothing.
    for (unsigned nId : {1123u, 1128u, 1224u, 0u}) {
        // 1123 and 1128 border the ids in use; 1224 is the last id a plug-in could get, here not
        // given out.
        EXPECT_EQ(RunCommand(table, sys, nId), 0);
        EXPECT_EQ(sys.m_pPlan[0], 502);
    }
}

TEST(PluginTable, HiddenFoldersPlainFilesAndEmptyMenus) {
    CProgramDir dir;
    dir.Install(".hidden", "first");
    dir.WriteFile("Plug-ins/a-file.so", "not a folder");
    dir.Install("empty", "empty");
    dir.Install("second", "second");
    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);

    EXPECT_TRUE(log.m_lines.empty());
    ASSERT_EQ(table.GetPlugins().size(), 2u);
    // A plug-in without items is kept in its place, so an index into GetPlugins cannot be derived
    // from an id.
    EXPECT_STREQ(table.GetPlugins()[0].pszTitle, "Empty");
    EXPECT_TRUE(table.GetPlugins()[0].items.empty());
    EXPECT_STREQ(table.GetPlugins()[1].pszTitle, "Second");
    EXPECT_EQ(table.GetPlugins()[1].items[0].nId, 1124u) << "an empty menu takes no id";
}

TEST(PluginTable, NoFolderOrAnEmptyFolderMeansNoPluginsAndNoMessage) {
    CProgramDir dir;
    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);
    EXPECT_TRUE(table.GetPlugins().empty());
    // Scans again with the same table and log, without Free in between, so the last check covers
    // both calls.
    table.LoadPlugins(dir.GetDir() / "nowhere", &log);
    EXPECT_TRUE(table.GetPlugins().empty());
    EXPECT_TRUE(log.m_lines.empty());
}

TEST(PluginTable, PluginsLeftOutAreNamedWithTheReasonAndTheOthersStillLoad) {
    // One refused folder. pszFixture has three forms: null writes a text file as the library, an
    // empty string makes a folder without one, and another name installs that fixture.
    struct Broken {
        const char* pszFolder;
        const char* pszFixture; // null: a text file named plugin.so
        const char* pszReason;
    };
    // Rows must stay in byte order of their folder names, because log lines are matched to them by
    // index. "g-" comes before "g2" since '-' is 0x2D and '2' is 0x32.
    const Broken cases[] = {
        {"b-not-a-library", nullptr, "библиотеку не удалось загрузить"},
        {"c-undefined-symbol", "undefined_symbol", "библиотеку не удалось загрузить"},
        {"d-no-entry", "no_entry", "в библиотеке нет функции GetMenuItems"},
        {"e-null-block", "null_block", "функция GetMenuItems не вернула меню"},
        {"f-size-lies", "size_lies", "больше отведенной под него памяти"},
        {"g-truncated-item", "truncated_item", "пункт 2 меню выходит за конец блока"},
        {"g2-static-block", "static_block", "не в памяти, выделенной malloc"},
        {"g3-throws", "throws_in_menu", "функция GetMenuItems завершилась исключением"},
        {"h-folder-without-library", "", "библиотеку не удалось загрузить"},
        {"i-\u540D\u524D", "no_entry", "в библиотеке нет функции GetMenuItems"},
    };
    CProgramDir dir;
    dir.Install("a-good", "first");
    for (const Broken& c : cases) {
        if (c.pszFixture == nullptr)
            dir.WriteFile(std::string("Plug-ins/") + c.pszFolder + "/plugin.so", "text, not ELF");
        else if (*c.pszFixture)
            dir.Install(c.pszFolder, c.pszFixture);
        else
            std::filesystem::create_directories(dir.GetPluginsDir() / c.pszFolder);
    }
    dir.Install("z-good", "second");

    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);

    ASSERT_EQ(table.GetPlugins().size(), 2u);
    EXPECT_EQ(table.GetPlugins()[1].strName, "z-good");
    EXPECT_EQ(table.GetPlugins()[1].items[0].nId, 1126u) << "refused plug-ins take no ids";
    // Must stop the test on a mismatch, as the loop below indexes m_lines.
    ASSERT_EQ(log.m_lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszFolder);
        const std::string& strLine = log.m_lines[i];
        // The log speaks cp1251: a letter it lacks comes out as "?".
        const std::string strFolder =
            std::string(cases[i].pszFolder).rfind("i-", 0) == 0 ? "i-??" : cases[i].pszFolder;
        // rfind with position 0 can match only at the start, which makes it a prefix test; the
        // reason may stand anywhere in the line.
        EXPECT_EQ(strLine.rfind("Модуль «" + strFolder + "» не загружен: ", 0), 0u) << strLine;
        EXPECT_NE(strLine.find(cases[i].pszReason), std::string::npos) << strLine;
        EXPECT_FALSE(IsLoaded(dir.LibraryPath(cases[i].pszFolder)));
    }
}

TEST(PluginTable, CommandOfAMissingFunctionOrAVanishedLibraryDoesNothing) {
    CProgramDir dir;
    dir.Install("a", "missing_function");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    ASSERT_EQ(table.GetPlugins().size(), 1u);
    // The scan accepts an item whose function the library lacks; it comes to light only when the
    // command runs.
    ASSERT_EQ(table.GetPlugins()[0].items.size(), 2u);
    CSystem sys;
    MakeSystem(sys);

    EXPECT_EQ(RunCommand(table, sys, 1125), 0) << "NoSuchFunction";
    EXPECT_EQ(sys.m_pPlan[0], 0);
    EXPECT_FALSE(IsLoaded(dir.LibraryPath("a")));

    std::filesystem::remove(dir.LibraryPath("a"));
    EXPECT_EQ(RunCommand(table, sys, 1124), 0) << "the library is gone";
    EXPECT_EQ(sys.m_pPlan[0], 0);
    EXPECT_STREQ(table.FindPluginPrompt(1124), "Prompt 0") << "the block outlives the library";
}

TEST(PluginTable, AHundredPluginsAtMostTheRestNamed) {
    CProgramDir dir;
    for (int i = 0; i < 103; ++i) {
        char szFolder[8];
        // Zero padding makes byte order equal numeric order, so p100 to p102 come last; four
        // characters and the NUL fit in the buffer.
        std::snprintf(szFolder, sizeof szFolder, "p%03d", i);
        dir.Install(szFolder, "one");
    }
    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);

    ASSERT_EQ(table.GetPlugins().size(), 100u);
    EXPECT_EQ(table.GetPlugins().back().strName, "p099");
    // One id each, so the last is 1124 + 99 = 1223. Id 1224 is still free, so p100 is refused by
    // the limit on plug-ins, not on ids.
    EXPECT_EQ(table.GetPlugins().back().items[0].nId, 1223u);
    ASSERT_EQ(log.m_lines.size(), 3u);
    EXPECT_EQ(log.m_lines[0], "Модуль «p100» не загружен: модулей не может быть больше 100.");
    EXPECT_EQ(log.m_lines[2].find("«p102»"), std::string("Модуль ").size());
}

TEST(PluginTable, APluginWhoseItemsExceedTheIdsLeftIsLeftOutWhole) {
    CProgramDir dir;
    dir.Install("a-sixty", "sixty");         // 1124..1183
    dir.Install("b-sixty", "sixty");         // 60 > 41 left
    dir.Install("c-forty-one", "forty_one"); // 1184..1224, the last id
    dir.Install("d-one", "one");             // none left
    dir.Install("e-empty", "empty");         // needs none
    CLogRecorder log;
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), &log);

    const auto& plugins = table.GetPlugins();
    // A refusal takes no ids and does not end the scan: e-empty is kept although d-one before it
    // found none left.
    ASSERT_EQ(plugins.size(), 3u);
    EXPECT_EQ(plugins[0].items.back().nId, 1183u);
    EXPECT_EQ(plugins[1].strName, "c-forty-one");
    EXPECT_EQ(plugins[1].items.front().nId, 1184u);
    EXPECT_EQ(plugins[1].items.back().nId, 1224u);
    EXPECT_EQ(plugins[2].strName, "e-empty");
    // The whole range is 1224 - 1124 + 1 = 101 ids.
    const std::string strReason = ": для его команд не хватает номеров (на все модули их 101).";
    ASSERT_EQ(log.m_lines.size(), 2u);
    EXPECT_EQ(log.m_lines[0], "Модуль «b-sixty» не загружен" + strReason);
    EXPECT_EQ(log.m_lines[1], "Модуль «d-one» не загружен" + strReason);

    CSystem sys;
    MakeSystem(sys);
    EXPECT_EQ(RunCommand(table, sys, 1224), 0); // item 40 of forty_one: Run0
    EXPECT_EQ(sys.m_pPlan[0], 0);
    EXPECT_EQ(RunCommand(table, sys, 1223), 0); // Run3 writes what it was given
    EXPECT_NE(sys.m_pPlan[0], 0);
}

TEST(PluginTable, FreeReleasesEverythingAndStartsTheIdsAgain) {
    CProgramDir dir;
    dir.Install("a", "four");
    CPluginTable table;
    table.LoadPlugins(dir.GetDir(), nullptr);
    ASSERT_EQ(table.GetNextId(), 1128u);
    table.Free();
    EXPECT_TRUE(table.GetPlugins().empty());
    EXPECT_EQ(table.FindPluginPrompt(1124), nullptr);
    // Without a reset of the counter in Free this scan would start at 1128.
    table.LoadPlugins(dir.GetDir(), nullptr);
    EXPECT_EQ(table.GetPlugins()[0].items[0].nId, 1124u);
}

} // namespace
