/*
 * Runs RunLauncher on a launcher file that carries a shell script in place of the uninstaller,
 * inside a throwaway home. SetUp builds that file anew for each test. The script writes its own
 * path and its arguments to a note and exits with 3, so the note tells whether, from where and how
 * it was started, and the return value tells whether its result came through. The scripted user
 * interface supplies the answer to the question and gathers the error texts.
 */
#include "TempHome.h"
#include "installer/EmbeddedResources.h"
#include "platform/CodePage.h"
#include "uninstaller/Launcher.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace setup;
namespace fs = std::filesystem;
using testhome::ReadFile;

namespace {

class CTestLauncherUi : public ILauncherUi {
public:
    bool Confirm() override {
        // Counted before the preset answer is given, so a test can tell "never asked" from "asked
        // and agreed".
        ++m_nAsked;
        return m_bYes;
    }
    void Error(const std::string& strText) override { m_errors.push_back(strText); }
    bool m_bYes = true;
    int m_nAsked = 0;
    std::vector<std::string> m_errors;
};

// A launcher file carrying, in place of the uninstaller, a script that notes
// its arguments and where it runs from.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pathInstall = m_home.Home() / "my programs" / "TAVO";
        fs::create_directories(m_pathInstall);
        m_pathNote = m_home.Top() / "note";
        testhome::WriteFile(m_home.Top() / "bare", "launcher program bytes");
        // The shell's printf reuses its format for each argument, so a silent start notes
        // path|--silent|folder|. Exit code 3 differs from the 0 and 1 that the launcher returns by
        // itself in these tests.
        std::string strScript =
            "#!/bin/sh\nprintf '%s|' \"$0\" \"$@\" > '" + m_pathNote.string() + "'\nexit 3\n";
        ASSERT_TRUE(WriteWithResources(m_home.Top() / "bare", {{RES_UNINSTALLER, strScript}},
                                       m_pathInstall / "uninstall"));
    }
    testhome::CTempHome m_home;
    fs::path m_pathInstall, m_pathNote;
    CTestLauncherUi m_ui;
};

TEST_F(LauncherTest, StartsTheCopyFromAPrivateFolderWithTheFolderIntact) {
    EXPECT_EQ(RunLauncher(m_ui, m_pathInstall / "uninstall", m_pathInstall, true),
              3);                // the uninstaller's result
    EXPECT_EQ(m_ui.m_nAsked, 0); // silent: Yes without asking
    std::string strNote = ReadFile(m_pathNote);
    size_t nBar = strNote.find('|');
    fs::path pathCopy = strNote.substr(0, nBar);
    EXPECT_EQ(strNote.substr(nBar + 1), "--silent|" + m_pathInstall.string() + "|");
    EXPECT_EQ(pathCopy.filename(), "zyq_uninstall");
    EXPECT_EQ(pathCopy.parent_path().parent_path(), m_home.Tmp());
    // A search backwards from position 0 can match only at the start, so this tests the prefix and
    // leaves the rest of the name free.
    EXPECT_EQ(pathCopy.parent_path().filename().string().rfind("tavo-uninstall-", 0), 0u);
    struct stat st;
    ASSERT_EQ(stat(pathCopy.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(pathCopy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(m_ui.m_errors.empty());
}

TEST_F(LauncherTest, EachLaunchWritesAFreshCopy) {
    RunLauncher(m_ui, m_pathInstall / "uninstall", m_pathInstall, true);
    std::string strFirst = ReadFile(m_pathNote);
    RunLauncher(m_ui, m_pathInstall / "uninstall", m_pathInstall, true);
    // The note is overwritten and both runs pass the same arguments, so the two notes can differ
    // only in the path of the copy.
    EXPECT_NE(ReadFile(m_pathNote), strFirst);
}

TEST_F(LauncherTest, NoChangesNothing) {
    m_ui.m_bYes = false;
    auto before = m_home.Snapshot();
    // Not silent, so the question is put. A No ends with 0, not with an error code.
    EXPECT_EQ(RunLauncher(m_ui, m_pathInstall / "uninstall", m_pathInstall, false), 0);
    EXPECT_EQ(m_ui.m_nAsked, 1);
    EXPECT_FALSE(fs::exists(m_pathNote));
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
    EXPECT_EQ(m_home.Snapshot(), before);
}

TEST_F(LauncherTest, MissingUninstallerIsAnInternalError) {
    testhome::WriteFile(m_pathInstall / "plain", "no resources");
    EXPECT_EQ(RunLauncher(m_ui, m_pathInstall / "plain", m_pathInstall, true), 1);
    EXPECT_EQ(m_ui.m_errors, std::vector<std::string>{platform::Utf8ToCp1251(
                                 "Внутренная ошибка.\nДеинсталяция невозможна.")});
    EXPECT_TRUE(fs::is_empty(m_home.Tmp())); // its folder is taken away again
}

TEST_F(LauncherTest, ChangedLauncherStartsNothing) {
    std::string strBytes = testhome::ReadFile(m_pathInstall / "uninstall");
    strBytes[strBytes.find("printf")] = 'P'; // one byte of the carried program
    testhome::WriteFile(m_pathInstall / "changed", strBytes);
    EXPECT_EQ(RunLauncher(m_ui, m_pathInstall / "changed", m_pathInstall, true), 1);
    EXPECT_EQ(m_ui.m_errors, std::vector<std::string>{platform::Utf8ToCp1251(
                                 "Внутренная ошибка.\nДеинсталяция невозможна.")});
    // The shell creates the note by its redirection even when the command name is broken, so a
    // missing note proves that the script was not started.
    EXPECT_FALSE(fs::exists(m_pathNote));
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
}

TEST_F(LauncherTest, NoTemporaryFolderIsASystemError) {
    setenv("TMPDIR", (m_home.Top() / "read-only").c_str(), 1);
    fs::create_directories(m_home.Top() / "read-only");
    // Readable and enterable but not writable, so no private folder can be made inside it.
    fs::permissions(m_home.Top() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    if (access((m_home.Top() / "read-only").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running as root: every folder is writable";
    EXPECT_EQ(RunLauncher(m_ui, m_pathInstall / "uninstall", m_pathInstall, true), 1);
    EXPECT_EQ(m_ui.m_errors, std::vector<std::string>{platform::Utf8ToCp1251(
                                 "Системная ошибка.\nДеинсталяция невозможна.")});
}

} // namespace
