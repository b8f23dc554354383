/*
 * Exercises the registry store and its path helpers against real files and checks both the
 * returned values and what is left on disk. The fixture tests build stores over one private
 * temporary root, often a second store over the same root, so that data has to travel through the
 * hive files rather than through memory. The path tests need no such folder: they check fixed
 * keys, the splitting of full key lines, and the default root taken from the environment. Those
 * that change environment variables put them back before they end.
 */
#include "platform/Registry.h"
#include "platform/ProductKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Gives each test its own root. The root itself is left uncreated, because several tests depend on
// the store making it on the first change and on reads leaving it absent.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "tavo-reg-XXXXXX").string();
        // mkdtemp replaces the X characters inside the string's own buffer, so strTemplate holds
        // the real folder name afterwards.
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_pathTop = strTemplate;
        m_pathRoot = m_pathTop / "tavo" / "registry";
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_pathTop, ec);
    }
    // Binary mode matters because the damaged-hive test compares whole files byte for byte.
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const fs::path& path, const std::string& strText) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << strText;
    }
    fs::path m_pathTop;
    fs::path m_pathRoot;
};

TEST_F(RegistryTest, ValuesSurviveAnotherStoreOverTheSameRoot) {
    {
        // The inner scope destroys this store before the second one is built, so the later reads
        // can be answered from the file alone.
        CRegistry reg(m_pathRoot);
        ASSERT_TRUE(
            reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN\\Recent File List"));
        // cp1251 bytes and control characters go through unchanged.
        std::string strPath = "/home/\xc8\xe2\xe0\xed/a \"b\"\\c\r\n\x01.tavo";
        ASSERT_TRUE(reg.SetString(HIVE_CURRENT_USER,
                                  "Software\\Vetrel Software\\LORIN\\Recent File List", "File1",
                                  strPath));
    }
    CRegistry reg(m_pathRoot);
    std::string strData;
    // Both the key and the value name are spelled in other case than when written; lookup ignores
    // the case of each.
    ASSERT_TRUE(reg.GetString(
        HIVE_CURRENT_USER, "software\\VETREL SOFTWARE\\lorin\\recent file list", "file1", strData));
    EXPECT_EQ(strData, "/home/\xc8\xe2\xe0\xed/a \"b\"\\c\r\n\x01.tavo");
    // Each hive is its own file: the same key is not in another hive.
    EXPECT_FALSE(reg.KeyExists(HIVE_LOCAL_MACHINE, "Software\\Vetrel Software"));
    EXPECT_TRUE(fs::exists(reg.HivePath(HIVE_CURRENT_USER)));
    EXPECT_EQ(reg.HivePath(HIVE_CURRENT_USER).filename(), "HKEY_CURRENT_USER.reg");
}

TEST_F(RegistryTest, HiveRootTakesValuesAndIsNeverDeleted) {
    CRegistry reg(m_pathRoot);
    EXPECT_TRUE(reg.KeyExists(HIVE_LOCAL_MACHINE, ""));
    // The largest 32-bit value shows that nothing is narrowed or read back as signed. It is
    // written under an empty key and read under a lone backslash, which both name the hive root.
    EXPECT_TRUE(reg.SetDword(HIVE_LOCAL_MACHINE, "", "Counter", 0xFFFFFFFFu));
    uint32_t dw = 0;
    EXPECT_TRUE(reg.GetDword(HIVE_LOCAL_MACHINE, "\\", "Counter", dw));
    EXPECT_EQ(dw, 0xFFFFFFFFu);
    EXPECT_FALSE(reg.DeleteKey(HIVE_LOCAL_MACHINE, ""));
    EXPECT_FALSE(reg.DeleteTree(HIVE_LOCAL_MACHINE, "\\"));
}

TEST_F(RegistryTest, ValueTypesNamesAndDefaultValue) {
    CRegistry reg(m_pathRoot);
    const char* pszKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
    ASSERT_TRUE(reg.CreateKey(HIVE_LOCAL_MACHINE, pszKey));
    EXPECT_FALSE(
        reg.SetString(HIVE_LOCAL_MACHINE, "No\\Such\\Key", "x", "y")); // values do not create keys
    EXPECT_FALSE(reg.KeyExists(HIVE_LOCAL_MACHINE, "No"));

    ASSERT_TRUE(reg.SetDword(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so", 1));
    ASSERT_TRUE(
        reg.SetDword(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/A.so", 2)); // same name, other case
    // An empty name addresses the key's default value, which is stored and counted beside the
    // named ones.
    ASSERT_TRUE(reg.SetString(HIVE_LOCAL_MACHINE, pszKey, "", "default"));
    uint32_t dw = 0;
    std::string str;
    EXPECT_TRUE(reg.GetDword(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so", dw));
    EXPECT_EQ(dw, 2u);
    EXPECT_FALSE(reg.GetString(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so", str)); // wrong type
    EXPECT_TRUE(reg.GetString(HIVE_LOCAL_MACHINE, pszKey, "", str));
    EXPECT_EQ(str, "default");

    // Three writes leave two values, since the second number replaced the first under the same
    // name. The order is that of first insertion.
    std::vector<CRegValue> values = reg.EnumValues(HIVE_LOCAL_MACHINE, pszKey);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].m_strName, "/usr/lib/a.so"); // first spelling kept
    EXPECT_EQ(values[0].m_nType, REGV_DWORD);
    EXPECT_EQ(values[1].m_strName, "");
    EXPECT_EQ(values[1].m_nType, REGV_STRING);

    // Retyping a value replaces it.
    ASSERT_TRUE(reg.SetString(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so", "text"));
    EXPECT_FALSE(reg.GetDword(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so", dw));

    EXPECT_TRUE(reg.DeleteValue(HIVE_LOCAL_MACHINE, pszKey, "/USR/LIB/A.SO"));
    EXPECT_FALSE(reg.DeleteValue(HIVE_LOCAL_MACHINE, pszKey, "/usr/lib/a.so"));
    // Of the two values the named one is gone after its single successful deletion, which leaves
    // the default value.
    EXPECT_EQ(reg.EnumValues(HIVE_LOCAL_MACHINE, pszKey).size(), 1u);
}

TEST_F(RegistryTest, DeleteKeyRefusesSubkeysDeleteTreeDoesNot) {
    CRegistry reg(m_pathRoot);
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN"));
    // The trailing backslash adds no empty subkey: the enumeration below lists the plain name.
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\Other\\"));
    EXPECT_EQ(reg.EnumKeys(HIVE_CURRENT_USER, "Software\\Vetrel Software"),
              (std::vector<std::string>{"LORIN", "Other"}));

    EXPECT_FALSE(reg.DeleteKey(HIVE_CURRENT_USER, "Software\\Vetrel Software"));
    EXPECT_TRUE(reg.KeyExists(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN"));
    EXPECT_TRUE(reg.DeleteKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN"));
    EXPECT_FALSE(reg.DeleteKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN")); // gone
    // One key still lies two levels below, so this succeeds just because DeleteTree takes the
    // subkeys along.
    EXPECT_TRUE(reg.DeleteTree(HIVE_CURRENT_USER, "software"));
    EXPECT_FALSE(reg.KeyExists(HIVE_CURRENT_USER, "Software"));
    EXPECT_TRUE(reg.EnumKeys(HIVE_CURRENT_USER, "").empty());
    // Enumerating a missing key gives an empty list, the same answer as a key without children;
    // KeyExists tells them apart.
    EXPECT_TRUE(reg.EnumKeys(HIVE_CURRENT_USER, "Missing").empty());
    EXPECT_TRUE(reg.EnumValues(HIVE_CURRENT_USER, "Missing").empty());
}

TEST_F(RegistryTest, EmptyKeysArePersisted) {
    {
        CRegistry reg(m_pathRoot);
        ASSERT_TRUE(reg.CreateKey(HIVE_CLASSES_ROOT, ".tavo"));
        ASSERT_TRUE(reg.CreateKey(HIVE_CLASSES_ROOT, "TAVO.Document"));
    }
    CRegistry reg(m_pathRoot);
    EXPECT_EQ(reg.EnumKeys(HIVE_CLASSES_ROOT, ""),
              (std::vector<std::string>{".tavo", "TAVO.Document"}));
}

TEST_F(RegistryTest, ReadingAMissingStoreCreatesNothing) {
    CRegistry reg(m_pathRoot);
    std::string str;
    EXPECT_FALSE(reg.GetString(HIVE_CURRENT_USER, "Software", "x", str));
    EXPECT_FALSE(reg.KeyExists(HIVE_CURRENT_USER, "Software"));
    EXPECT_FALSE(fs::exists(m_pathRoot));
}

TEST_F(RegistryTest, SavesLeaveNoTemporaryFiles) {
    CRegistry reg(m_pathRoot);
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "A"));
    ASSERT_TRUE(reg.SetString(HIVE_CURRENT_USER, "A", "v", "1"));
    // Two saves have run by now, so a leftover from either would show up here as a second name.
    for (const auto& entry : fs::directory_iterator(m_pathRoot)) {
        std::string strName = entry.path().filename().string();
        EXPECT_EQ(strName, "HKEY_CURRENT_USER.reg");
    }
}

TEST_F(RegistryTest, EmptiedStoreLeavesNoFiles) {
    CRegistry reg(m_pathRoot);
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software"));
    ASSERT_TRUE(reg.CreateKey(HIVE_CLASSES_ROOT, ".tavo"));
    ASSERT_TRUE(reg.DeleteTree(HIVE_CURRENT_USER, "Software"));
    // Deleting the last key of a hive removes that hive's file at once, while the other hive keeps
    // the folder in place. Once the second hive is emptied too, the folder goes as well.
    EXPECT_FALSE(fs::exists(reg.HivePath(HIVE_CURRENT_USER)));
    EXPECT_TRUE(fs::exists(reg.HivePath(HIVE_CLASSES_ROOT)));
    ASSERT_TRUE(reg.DeleteKey(HIVE_CLASSES_ROOT, ".tavo"));
    EXPECT_FALSE(fs::exists(m_pathRoot));
    EXPECT_TRUE(fs::exists(m_pathTop)); // not the folders above the store's own
    // And the store comes back on the next change.
    EXPECT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Again"));
    EXPECT_TRUE(reg.KeyExists(HIVE_CURRENT_USER, "Again"));
}

TEST_F(RegistryTest, DamagedHiveKeepsWhatIsReadableAndTheOriginal) {
    CRegistry reg(m_pathRoot);
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Good"));
    ASSERT_TRUE(reg.SetString(HIVE_CURRENT_USER, "Good", "a", "1"));
    ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "Other"));
    ASSERT_TRUE(reg.SetDword(HIVE_CURRENT_USER, "Other", "n", 5));
    // A valid file with two keys is the base from which the damaged texts below are derived.
    std::string strText = ReadAll(reg.HivePath(HIVE_CURRENT_USER));

    struct Case {
        const char* pszWhat;
        std::string strText;
        bool bGoodSurvives;
    };
    // The number 99999999999 exceeds the 32-bit limit of 4294967295. The cut-off case lacks its
    // final line feed, so its key does not count. The noise needs an explicit length of 6 because
    // it starts with a zero byte, which would otherwise end the string at once. The last case
    // drops everything through the first line feed, that is, the header line.
    const Case cases[] = {
        {"garbage value line", strText + "\"x\"=q:zzz\n", true},
        {"bad key line drops its values", strText + "[\"Broken\n\"v\"=s:\"1\"\n", true},
        {"cut-off last line", strText + "[\"Cut\"]", true},
        {"number out of range", strText + "[\"N\"]\n\"n\"=d:99999999999\n", true},
        {"binary noise", std::string("\x00\xff\x01[\"\n\"\\", 6), false},
        {"no header", strText.substr(strText.find('\n') + 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // The file is replaced beneath a store that stays open, so the reads that follow must
        // reflect the file's present content and not what the store saw earlier.
        WriteAll(reg.HivePath(HIVE_CURRENT_USER), c.strText);
        std::string str;
        EXPECT_EQ(reg.GetString(HIVE_CURRENT_USER, "Good", "a", str), c.bGoodSurvives);
        EXPECT_FALSE(reg.KeyExists(HIVE_CURRENT_USER, "Broken"));
        EXPECT_FALSE(reg.KeyExists(HIVE_CURRENT_USER, "Cut"));
        uint32_t dw = 0;
        EXPECT_FALSE(reg.GetDword(HIVE_CURRENT_USER, "N", "n", dw));
        // The next change keeps the damaged file beside the rewritten hive.
        ASSERT_TRUE(reg.CreateKey(HIVE_CURRENT_USER, "After"));
        // The += operator on a path appends text without a separator, giving
        // HKEY_CURRENT_USER.reg.damaged in the same folder.
        fs::path pathKeep = reg.HivePath(HIVE_CURRENT_USER);
        pathKeep += ".damaged";
        EXPECT_EQ(ReadAll(pathKeep), c.strText);
        EXPECT_TRUE(reg.KeyExists(HIVE_CURRENT_USER, "After"));
        // Each case must produce its own kept copy, so the previous one is removed first.
        fs::remove(pathKeep);
    }
}

TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    CRegistry reg(m_pathRoot);
    // The key has to exist before the threads start, as setting a value does not create it.
    ASSERT_TRUE(reg.CreateKey(HIVE_LOCAL_MACHINE, "Counts"));
    // Each thread uses a store of its own, so the two can meet only at the shared hive file. The
    // names differ by thread and index, from w1_0 to w2_24. If one save overwrote the other's, the
    // final count would fall below 2 * 25 = 50.
    auto fnWriter = [&](int nWhich) {
        CRegistry mine(m_pathRoot);
        for (int i = 0; i < 25; ++i)
            mine.SetDword(HIVE_LOCAL_MACHINE, "Counts",
                          "w" + std::to_string(nWhich) + "_" + std::to_string(i), uint32_t(i));
    };
    std::thread a(fnWriter, 1), b(fnWriter, 2);
    a.join();
    b.join();
    EXPECT_EQ(reg.EnumValues(HIVE_LOCAL_MACHINE, "Counts").size(), 50u);
}

TEST(RegistryPaths, ProductKeyAndItsSettingsSection) {
    // Profiles written by earlier versions are found only under these keys.
    EXPECT_STREQ(platform::kProductKey.data(), "Software\\Vetrel Software\\LORIN");
    EXPECT_STREQ(platform::kSettingsKey.data(), "Software\\Vetrel Software\\LORIN\\Settings");
    // The size includes the terminating zero: 30 characters plus one make 31. That is why data()
    // can be used as a C string, and why the whole view must not be pasted into a longer key.
    EXPECT_EQ(platform::kProductKey.size(), sizeof "Software\\Vetrel Software\\LORIN");
}

TEST(RegistryPaths, SplitHivePathTakesOnlyALeadingPrefix) {
    struct Case {
        const char* pszLine;
        bool bOk;
        RegHive nHive;
        const char* pszKey;
    };
    // A trailing backslash stays in the key part. An unknown hive, a leading space, or a hive name
    // without the backslash after it is refused.
    const Case cases[] = {
        {"HKEY_CLASSES_ROOT\\.tavo", true, HIVE_CLASSES_ROOT, ".tavo"},
        {"HKEY_CURRENT_USER\\Software\\Vetrel Software", true, HIVE_CURRENT_USER,
         "Software\\Vetrel Software"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\X\\", true, HIVE_LOCAL_MACHINE, "SOFTWARE\\X\\"},
        {"HKEY_USERS\\x", false, HIVE_CLASSES_ROOT, ""},
        {" HKEY_CLASSES_ROOT\\x", false, HIVE_CLASSES_ROOT, ""},
        {"HKEY_CURRENT_USER", false, HIVE_CLASSES_ROOT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        RegHive nHive = HIVE_CLASSES_ROOT;
        std::string strKey;
        ASSERT_EQ(SplitHivePath(c.pszLine, nHive, strKey), c.bOk);
        if (c.bOk) {
            EXPECT_EQ(nHive, c.nHive);
            EXPECT_EQ(strKey, c.pszKey);
            // Prefix and key joined give back the input exactly, so splitting neither loses nor
            // normalises anything.
            EXPECT_EQ(std::string(RegHivePrefix(nHive)) + strKey, c.pszLine);
        }
    }
}

TEST(RegistryPaths, DefaultRootFollowsXdgConfigHomeThenHome) {
    const char* pszConfig = std::getenv("XDG_CONFIG_HOME");
    const char* pszHome = std::getenv("HOME");
    // The values are copied because later setenv calls may invalidate what getenv returned. The
    // pointers serve afterwards just to tell whether a variable was set.
    std::string strConfig = pszConfig ? pszConfig : "", strHome = pszHome ? pszHome : "";

    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    setenv("HOME", "/somewhere/home", 1);
    EXPECT_EQ(DefaultRegistryRoot(), fs::path("/somewhere/config/tavo/registry"));
    setenv("XDG_CONFIG_HOME", "relative", 1); // ignored, as the XDG rules say
    EXPECT_EQ(DefaultRegistryRoot(), fs::path("/somewhere/home/.config/tavo/registry"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(DefaultRegistryRoot(), fs::path("/somewhere/home/.config/tavo/registry"));
    unsetenv("HOME");
    EXPECT_TRUE(DefaultRegistryRoot().empty());
    // With neither variable usable the default root is empty, and a change then fails instead of
    // landing in some relative folder.
    EXPECT_FALSE(CRegistry().CreateKey(HIVE_CURRENT_USER, "X"));

    // Both variables are unset at this point, so one that was absent at the start needs no further
    // action.
    if (pszConfig)
        setenv("XDG_CONFIG_HOME", strConfig.c_str(), 1);
    if (pszHome)
        setenv("HOME", strHome.c_str(), 1);
}

} // namespace
