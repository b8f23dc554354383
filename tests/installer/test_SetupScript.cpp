/*
 * Runs short literal setup scripts in a private home folder and checks what they leave on disk, in
 * the registry, in the install log and in the script state. The fixture points one CScriptState at
 * its own folders, registry, log and list of created places; RunSetupScript reads its settings
 * from that state and writes its findings back into it, so each test inspects both the state and
 * the files. The log text can be read only after the log is closed, which makes it a last step for
 * logging. The closing test calls WriteShortcut directly, without a script, to check how paths and
 * titles are escaped.
 */
#include "TempHome.h"
#include "installer/SetupScript.h"
#include "installer/SetupText.h"
#include "installer/Shortcut.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace setup;
namespace fs = std::filesystem;
using platform::HIVE_CLASSES_ROOT;
using platform::HIVE_CURRENT_USER;
using platform::HIVE_LOCAL_MACHINE;

namespace {

// A script run against folders in a private home.
class SetupScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pathInstall = m_home.Home() / "opt" / "TAVO";
        fs::create_directories(m_pathInstall);
        fs::create_directories(m_home.Home() / "apps");
        fs::create_directories(m_home.Home() / "Desktop");
        testhome::WriteFile(m_pathInstall / "tavo", "#!/bin/sh\n");
        fs::permissions(m_pathInstall / "tavo", fs::perms::owner_all);
        m_state.m_strInstallFolder = AnsiPath(m_pathInstall);
        m_state.m_strProgramsFolder = AnsiPath(m_home.Home() / "apps");
        m_state.m_strDesktopFolder = AnsiPath(m_home.Home() / "Desktop");
        m_state.m_pRegistry = &m_reg;
        m_state.m_pLog = &m_log;
        m_state.m_pCreated = &m_created;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a
        // log that did not open.
        ASSERT_TRUE(m_log.Create(m_home.Home() / "log"));
    }
    // Closing the log first puts all its text on disk, so call this only when nothing more is to
    // be logged. For a file "note\r\na\r\n" the result is "a\r\n".
    std::string LogText() {
        m_log.Close();
        std::string str = testhome::ReadFile(m_home.Home() / "log");
        return str.substr(str.find("\r\n") + 2); // after the comment line
    }
    std::string Home() const { return m_home.Home().string(); }

    // Must stay the first member: m_reg's initializer calls m_home.Home(), and members are built
    // in order of declaration. It is also destroyed last, after the registry and the log that live
    // inside its folder.
    testhome::CTempHome m_home;
    fs::path m_pathInstall;
    platform::CRegistry m_reg{m_home.Home() / "reg"};
    CInstallLogWriter m_log;
    CCreatedPlaces m_created;
    // Holds plain pointers to the registry, log and list above, so it is declared after them and
    // goes away before them.
    CScriptState m_state;
};

TEST_F(SetupScriptTest, LinksMakeShortcutsByTitleAndTheFirstGoesToTheDesktop) {
    // Spaces around the star are not part of the target or the title, and a line without a star
    // makes no shortcut. The script is cp1251: its byte E2 is the letter that UTF-8 writes as D0
    // B2, which is why the file name below differs from the script text.
    const std::string strScript = "[NAMES]\r\nProgramGroup=Lorin\r\n[LINKS]\r\n"
                                  "tavo    *    Lorin v.1\r\n"
                                  "no star on this line\r\n"
                                  "WWW.html*Lorin \xe2 WWW\r\n";
    ASSERT_TRUE(RunSetupScript(strScript, m_state));
    fs::path pathGroup = m_home.Home() / "apps" / "Lorin";
    EXPECT_EQ(m_state.m_strGroupFolder, AnsiPath(pathGroup));
    ASSERT_TRUE(fs::is_regular_file(pathGroup / "Lorin v.1.desktop"));
    std::string strEntry = testhome::ReadFile(pathGroup / "Lorin v.1.desktop");
    EXPECT_NE(strEntry.find("Type=Application\n"), std::string::npos) << strEntry;
    EXPECT_NE(strEntry.find("Exec=\"" + (m_pathInstall / "tavo").string() + "\" %f\n"),
              std::string::npos)
        << strEntry;
    EXPECT_NE(strEntry.find("MimeType=application/x-tavo-document;\n"), std::string::npos);
    EXPECT_NE(strEntry.find("Name=Lorin v.1\n"), std::string::npos);
    // A page is a link the desktop opens; its title is UTF-8 in the entry.
    fs::path pathWww = pathGroup / "Lorin \xd0\xb2 WWW.desktop";
    ASSERT_TRUE(fs::is_regular_file(pathWww));
    EXPECT_NE(testhome::ReadFile(pathWww).find("Type=Link\nName=Lorin \xd0\xb2 WWW\n"),
              std::string::npos);
    EXPECT_NE(
        testhome::ReadFile(pathWww).find("URL=file://" + (m_pathInstall / "WWW.html").string()),
        std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(m_home.Home() / "Desktop" / "Lorin v.1.desktop"));
    EXPECT_FALSE(fs::exists(m_home.Home() / "Desktop" / "Lorin \xd0\xb2 WWW.desktop"));

    // The whole log is compared, so order counts: the group shortcut, its desktop copy, then the
    // next link. Log paths are cp1251, hence the raw byte E2 in the last one.
    EXPECT_EQ(LogText(), AnsiPath(pathGroup / "Lorin v.1.desktop") + "\r\n" +
                             AnsiPath(m_home.Home() / "Desktop" / "Lorin v.1.desktop") + "\r\n" +
                             AnsiPath(pathGroup) + "/Lorin \xe2 WWW.desktop\r\n");
    EXPECT_EQ(m_state.m_strExeName, "tavo");
    EXPECT_EQ(m_state.m_recordedFolders, std::vector<std::string>{AnsiPath(pathGroup)});
}

TEST_F(SetupScriptTest, DesktopOptionOffMakesNoCopy) {
    m_state.m_bDesktopShortcut = false;
    ASSERT_TRUE(RunSetupScript("[NAMES]\r\nProgramGroup=Lorin\r\n[LINKS]\r\ntavo * Lorin v.1\r\n",
                               m_state));
    EXPECT_TRUE(fs::is_empty(m_home.Home() / "Desktop"));
}

TEST_F(SetupScriptTest, GroupFolderWithMissingParentsIsRecordedAsACreatedPlace) {
    m_state.m_strProgramsFolder = AnsiPath(m_home.Home() / "share" / "applications");
    ASSERT_TRUE(RunSetupScript("[NAMES]\r\nProgramGroup=Lorin\r\n", m_state));
    EXPECT_TRUE(fs::is_directory(m_home.Home() / "share" / "applications" / "Lorin"));
    // Only the parents that were missing are listed, outermost first. The home folder existed
    // already, and the group folder itself is not in this list.
    EXPECT_EQ(m_created.m_folders,
              (std::vector<std::string>{Home() + "/share", Home() + "/share/applications"}));
}

TEST_F(SetupScriptTest, NoGroupFolderMeansNoShortcutAnywhere) {
    // Without a ProgramGroup line there is no group folder, and this also suppresses the desktop
    // copy although that option is left on. The program's name is still taken from the link.
    ASSERT_TRUE(RunSetupScript("[LINKS]\r\ntavo * Lorin v.1\r\n", m_state));
    EXPECT_EQ(LogText(), "");
    EXPECT_EQ(m_state.m_strExeName, "tavo");
    EXPECT_TRUE(m_state.m_recordedFolders.empty());
}

TEST_F(SetupScriptTest, RegistryLinesCreateKeysAndWriteValues) {
    // A section may appear again later in the script. The names are set before the FOLDER line
    // that uses them, which then gives Software\Vetrel Software\LORIN; the text "junk " before the
    // root's name is skipped.
    const std::string strScript =
        "[REGISTRY]\r\n"
        "PARAMS:Early=before any key\r\n"
        "[NAMES]\r\nCompanyName=Vetrel Software\r\nProductName=LORIN\r\n[REGISTRY]\r\n"
        "FOLDER:HKEY_CLASSES_ROOT\\.tavo\r\n"
        "FOLDER:junk HKEY_CURRENT_USER\\Software\\%CompanyName%\\%ProductName%\r\n"
        "FOLDER:HKEY_USERS\\Unknown\r\n" // no known root: ignored, the current key stays
        "PARAMS:=first default\r\n"
        "PARAMS:no equals sign\r\n"
        "PARAMS:Twice=%SetupPath%|%SetupPath%\r\n"
        "PARAMS:Name=a=b\r\n";
    ASSERT_TRUE(RunSetupScript(strScript, m_state));
    const std::string strKey = "Software\\Vetrel Software\\LORIN";
    std::string str;
    EXPECT_TRUE(m_reg.KeyExists(HIVE_CLASSES_ROOT, ".tavo"));
    EXPECT_TRUE(m_reg.EnumValues(HIVE_CLASSES_ROOT, ".tavo").empty()); // "Early" went nowhere
    ASSERT_TRUE(m_reg.GetString(HIVE_CURRENT_USER, strKey, "", str));
    EXPECT_EQ(str, "no equals sign"); // both forms set the default value, the later wins
    ASSERT_TRUE(m_reg.GetString(HIVE_CURRENT_USER, strKey, "Twice", str));
    // Only the first %SetupPath% in the line is replaced; the second stays as written.
    EXPECT_EQ(str, AnsiPath(m_pathInstall) + "|%SetupPath%");
    ASSERT_TRUE(m_reg.GetString(HIVE_CURRENT_USER, strKey, "Name", str));
    // The line is split at its first equals sign, so "Name=a=b" gives the name "Name" and the
    // value "a=b".
    EXPECT_EQ(str, "a=b");
    // The three are the default value, Twice and Name. They are all in this key because the
    // unknown root in between did not change the current one.
    EXPECT_EQ(m_reg.EnumValues(HIVE_CURRENT_USER, strKey).size(), 3u);
    EXPECT_EQ(m_state.m_recordedKeys, (std::vector<std::string>{"HKEY_CLASSES_ROOT\\.tavo",
                                                                "HKEY_CURRENT_USER\\" + strKey}));
}

TEST_F(SetupScriptTest, ParamsBeforeAnyFolderWritesNothing) {
    ASSERT_TRUE(RunSetupScript("[REGISTRY]\r\nPARAMS:=x\r\nPARAMS:A=b\r\n", m_state));
    EXPECT_TRUE(m_state.m_recordedKeys.empty());
    // The registry's folder does not appear until something is written, so its absence proves that
    // neither line reached the store.
    EXPECT_FALSE(fs::exists(m_home.Home() / "reg"));
}

TEST_F(SetupScriptTest, PlaceholdersReplaceFirstOccurrencesWithKnownValues) {
    // Traced: %ExeName% is empty and gives nothing, the first %CompanyName% gives "C", the second
    // stays, and the empty %ProductName% leaves two dashes side by side before the install path.
    m_state.m_strCompanyName = "C";
    // The product is not known yet: replaced by nothing.
    EXPECT_EQ(ReplacePlaceholders("%ExeName%%CompanyName%-%CompanyName%-%ProductName%-%SetupPath%",
                                  m_state),
              "C-%CompanyName%--" + AnsiPath(m_pathInstall));
    // The result is cut to 1023 characters, even when there is nothing to replace.
    EXPECT_EQ(ReplacePlaceholders(std::string(2000, 'x'), m_state).size(), 1023u);
}

TEST_F(SetupScriptTest, UnterminatedLastLineIsNotRunAndTheScriptIsNotComplete) {
    EXPECT_FALSE(RunSetupScript(
        "[REGISTRY]\r\nFOLDER:HKEY_CLASSES_ROOT\\.tavo\r\nFOLDER:HKEY_CLASSES_ROOT\\Cut", m_state));
    // Complete lines take effect as they are reached and are not undone when the script turns out
    // to be cut short.
    EXPECT_TRUE(m_reg.KeyExists(HIVE_CLASSES_ROOT, ".tavo"));
    EXPECT_FALSE(m_reg.KeyExists(HIVE_CLASSES_ROOT, "Cut"));
    EXPECT_TRUE(RunSetupScript("", m_state));
    // Comments and the empty lines at the end of the shipped script.
    EXPECT_TRUE(RunSetupScript(";[LINKS] in a comment\r\n\r\n\r\n", m_state));
}

TEST_F(SetupScriptTest, ScriptFileIsDeletedAfterItRuns) {
    testhome::WriteFile(m_pathInstall / "setup.log", "[NAMES]\r\nCompanyName=X\r\n");
    EXPECT_TRUE(RunSetupScriptFile(m_state));
    EXPECT_EQ(m_state.m_strCompanyName, "X");
    EXPECT_FALSE(fs::exists(m_pathInstall / "setup.log"));
    EXPECT_FALSE(RunSetupScriptFile(m_state)); // gone: not run
}

} // namespace

namespace {

TEST(Shortcut, ExecQuotesAPathWithTheCharactersTheDesktopReserves) {
    testhome::CTempHome home;
    // One folder name with a space, a dollar sign, a double quote, a backslash and a percent sign,
    // to try every escape in one go.
    fs::path pathFolder = home.Home() / "a b$c\"d\\e%f";
    fs::create_directories(pathFolder);
    testhome::WriteFile(pathFolder / "tavo", "#!/bin/sh\n");
    fs::permissions(pathFolder / "tavo", fs::perms::owner_all);
    ASSERT_TRUE(WriteShortcut(home.Home() / "s.desktop", pathFolder / "tavo", "T", false));
    std::string strEntry = testhome::ReadFile(home.Home() / "s.desktop");
    const std::string strHome = home.Home().string();
    EXPECT_NE(strEntry.find("Exec=\"" + strHome + R"(/a b\\$c\\"d\\\\e%%f/tavo")" + "\n"),
              std::string::npos)
        << strEntry;
    EXPECT_NE(fs::status(home.Home() / "s.desktop").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // A page: a link with the path percent-encoded.
    testhome::WriteFile(pathFolder / "WWW.html", "<html/>");
    ASSERT_TRUE(WriteShortcut(home.Home() / "w.desktop", pathFolder / "WWW.html", "W", false));
    EXPECT_NE(testhome::ReadFile(home.Home() / "w.desktop")
                  .find("URL=file://" + strHome + "/a%20b%24c%22d%5Ce%25f/WWW.html\n"),
              std::string::npos);
    // A title with a line break cannot break the entry.
    ASSERT_TRUE(
        WriteShortcut(home.Home() / "n.desktop", pathFolder / "WWW.html", "one\r\ntwo", false));
    // CR and LF each become one space, hence the two spaces. A raw line break would end the Name
    // value and start a new line of the entry.
    EXPECT_NE(testhome::ReadFile(home.Home() / "n.desktop").find("Name=one  two\n"),
              std::string::npos);
}

} // namespace
