/*
 * Runs the uninstaller on logs in a throwaway home and checks what it removes, keeps, asks, shows
 * and reports. A fixture test creates files, registry keys and shared counts, writes a log of
 * tagged sections and calls Uninstall; the scripted user interface feeds in the answers and
 * records the calls. The outcome flags, the messages, the report and often a snapshot of the home
 * are then compared with what is expected. The round trip tests at the end take their log from a
 * real installer run, once undisturbed and once with the uninstall killed part-way.
 */
#include "SetupFixture.h"
#include "installer/SharedFiles.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "uninstaller/Uninstaller.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>

#include <sys/wait.h>
#include <unistd.h>

using namespace setup;
namespace fs = std::filesystem;
using platform::HIVE_CLASSES_ROOT;
using platform::HIVE_CURRENT_USER;
using platform::HIVE_LOCAL_MACHINE;
using testhome::ReadFile;
using testhome::WriteFile;

namespace {

// The literals here are UTF-8, while messages and report come in code page 1251, so an expected
// text is converted before it is compared byte for byte.
std::string Ansi(const char* psz) {
    return platform::Utf8ToCp1251(psz);
}

// Keeps the calls in the order they come, so that tests can compare whole lists: a missing, extra
// or repeated question or message fails them. OpenReport only notes the path and starts no viewer.
class CTestUninstallerUi : public IUninstallerUi {
public:
    void ShowEntry(const std::string& str) override { m_shown.push_back(str); }
    SharedAnswer AskRemoveShared(const std::string& strPath) override {
        m_asked.push_back(strPath);
        // With no scripted answer left the reply is No, which keeps the file. The question is
        // already recorded by then, so a test that expects none still notices it.
        if (m_answers.empty())
            return SHARED_NO;
        SharedAnswer n = m_answers.front();
        m_answers.pop_front();
        return n;
    }
    void Message(const std::string& strText, const std::string&, platform::MsgIcon) override {
        m_messages.push_back(strText);
    }
    void OpenReport(const fs::path& path) override { m_opened = path; }
    std::deque<SharedAnswer> m_answers;
    std::vector<std::string> m_shown, m_asked, m_messages;
    fs::path m_opened;
};

// WriteLog puts this line at the head of each log. It does not count as an entry:
// EntriesAreShownInFileOrderEvenBeforeAnyTag sees only the lines after it.
const std::string kFirst =
    ";Do not delete and edit this file. It's necessary for the uninstall program.\r\n";

class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pathInstall = m_home.Home() / "opt" / "TAVO";
        fs::create_directories(m_pathInstall);
        // The report folder lies beside the home, not in it, so a written report does not show up
        // as a change when snapshots of the home are compared.
        fs::create_directories(m_home.Top() / "report");
    }
    void WriteLog(const std::string& strBody) {
        WriteFile(m_pathInstall / "Uninstall.log", kFirst + strBody);
    }
    // Makes a new CUninstaller for each call, but on the same registry and the same user
    // interface. In a test that calls it more than once, registry changes and recorded messages
    // therefore add up.
    CUninstallOutcome Uninstall() {
        CUninstaller un(m_reg, m_home.Top() / "report");
        return un.Run(AnsiPath(m_pathInstall), m_ui);
    }
    std::string Report() const { return ReadFile(m_home.Top() / "report" / kReportName); }
    // Turns a path relative to the home into the absolute spelling used both for log lines and for
    // the names of the shared counts; the two must match for a count to be found.
    std::string P(const char* pszRel) const { return AnsiPath(m_home.Home() / pszRel); }
    // A shared count is a number stored under the file's own path as value name, so the key has to
    // be there first.
    void Count(const std::string& strPath, uint32_t n) {
        m_reg.CreateKey(HIVE_LOCAL_MACHINE, kSharedDllsKey);
        m_reg.SetDword(HIVE_LOCAL_MACHINE, kSharedDllsKey, strPath, n);
    }
    // A false result stands for a count that is gone, as opposed to one that was lowered, whose
    // new value is read into n.
    bool HasCount(const std::string& strPath, uint32_t& n) const {
        return m_reg.GetDword(HIVE_LOCAL_MACHINE, kSharedDllsKey, strPath, n);
    }

    testhome::CTempHome m_home;
    fs::path m_pathInstall;
    platform::CRegistry m_reg;
    CTestUninstallerUi m_ui;
};

TEST_F(UninstallerTest, LogWithOnlyHomeRemovesNothingAndSucceeds) {
    WriteLog("[HOME]\r\n");
    CUninstallOutcome outcome = Uninstall();
    EXPECT_TRUE(outcome.Complete());
    EXPECT_EQ(m_ui.m_messages,
              std::vector<std::string>{Ansi("Программа Lorin v.1. удалена полностью.\n")});
    EXPECT_TRUE(outcome.m_pathReport.empty());
    EXPECT_FALSE(fs::exists(m_home.Top() / "report" / kReportName));
    // No line names the log, so it stays. EntriesAreShownInFileOrderEvenBeforeAnyTag lists it and
    // sees it go.
    EXPECT_TRUE(fs::exists(m_pathInstall / "Uninstall.log"));
}

TEST_F(UninstallerTest, MissingLogSaysSoAndRemovesNothing) {
    WriteFile(m_home.Home() / "keep", "x");
    CUninstallOutcome outcome = Uninstall();
    EXPECT_FALSE(outcome.m_bLogRead);
    // Comparing the whole list also shows that the closing message about a finished removal does
    // not follow.
    EXPECT_EQ(m_ui.m_messages, std::vector<std::string>{Ansi("Невозможно открыть файл ") +
                                                        P("opt/TAVO/Uninstall.log")});
    EXPECT_TRUE(fs::exists(m_home.Home() / "keep"));
}

TEST_F(UninstallerTest, SharedCountAboveOneIsDecrementedWithoutAQuestion) {
    WriteFile(m_home.Home() / ".local/lib" / "a.so", "lib");
    // A count of 2 means another user of the file remains: the run brings it down to 1 and leaves
    // the file alone.
    Count(P(".local/lib/a.so"), 2);
    WriteLog("[SYSTEM]\r\n" + P(".local/lib/a.so") + "\r\n");
    EXPECT_TRUE(Uninstall().Complete());
    uint32_t n = 0;
    ASSERT_TRUE(HasCount(P(".local/lib/a.so"), n));
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(m_ui.m_asked.empty());
    EXPECT_TRUE(fs::exists(m_home.Home() / ".local/lib" / "a.so"));
}

TEST_F(UninstallerTest, YesToAllRemovesLaterSharedFilesWithoutAsking) {
    setenv("TAVO_TEST_CONTROL_LOG", (m_home.Top() / "calls").c_str(), 1);
    fs::create_directories(m_home.Home() / ".local/lib");
    // A copy of a real library, not just some bytes, so that an attempt to load it could succeed
    // and be noticed through the file named in the variable above.
    fs::copy_file(TAVO_TEST_CONTROL, m_home.Home() / ".local/lib" / "ctl.so");
    WriteFile(m_home.Home() / ".local/lib" / "b.so", "lib");
    WriteFile(m_home.Home() / ".local/lib" / "c.so", "lib");
    // A count of 1 marks the log's program as the last user, which is the case in which the
    // question is asked.
    for (const char* psz : {".local/lib/ctl.so", ".local/lib/b.so", ".local/lib/c.so"})
        Count(P(psz), 1);
    WriteLog("[ActiveX]\r\n" + P(".local/lib/ctl.so") + "\r\n[SYSTEM]\r\n" + P(".local/lib/b.so") +
             "\r\n" + P(".local/lib/c.so") + "\r\n");
    // One answer for three files. The first question uses it up, and it has to carry over from the
    // [ActiveX] section into [SYSTEM]; if it were forgotten, the empty queue would answer No and
    // b.so would stay.
    m_ui.m_answers = {SHARED_YES_ALL};
    EXPECT_TRUE(Uninstall().Complete());
    EXPECT_EQ(m_ui.m_asked, std::vector<std::string>{P(".local/lib/ctl.so")});
    EXPECT_TRUE(fs::is_empty(m_home.Home() / ".local/lib"));
    // The control named by the log is never loaded to unregister itself.
    EXPECT_FALSE(fs::exists(m_home.Top() / "calls"));
    EXPECT_TRUE(m_reg.EnumValues(HIVE_LOCAL_MACHINE, kSharedDllsKey).empty());
    unsetenv("TAVO_TEST_CONTROL_LOG");
}

TEST_F(UninstallerTest, SharedAnswersNoAndNoToAllKeepFilesAndCounts) {
    for (const char* psz :
         {".local/lib/a.so", ".local/lib/b.so", ".local/lib/c.so", ".local/lib/d.so"}) {
        WriteFile(m_home.Home() / psz, "lib");
        Count(P(psz), 1);
    }
    WriteLog("[SYSTEM]\r\n" + P(".local/lib/a.so") + "\r\n" + P(".local/lib/b.so") + "\r\n" +
             P(".local/lib/c.so") + "\r\n" + P(".local/lib/d.so") + "\r\n");
    // a.so gets No, b.so Yes and c.so No to all. The plain No holds for a.so alone, otherwise b.so
    // would not be asked about.
    m_ui.m_answers = {SHARED_NO, SHARED_YES, SHARED_NO_ALL};
    // Files kept by the user's own choice are not a problem, so the outcome is still complete.
    EXPECT_TRUE(Uninstall().Complete());
    EXPECT_EQ(m_ui.m_asked.size(), 3u); // d.so takes the remembered answer
    uint32_t n = 0;
    EXPECT_TRUE(fs::exists(m_home.Home() / ".local/lib/a.so"));
    EXPECT_TRUE(HasCount(P(".local/lib/a.so"), n));
    EXPECT_FALSE(fs::exists(m_home.Home() / ".local/lib/b.so"));
    EXPECT_FALSE(HasCount(P(".local/lib/b.so"), n));
    EXPECT_TRUE(fs::exists(m_home.Home() / ".local/lib/c.so"));
    EXPECT_TRUE(fs::exists(m_home.Home() / ".local/lib/d.so"));
}

TEST_F(UninstallerTest, SharedFileWithoutCountStaysAndAControlIsNeverLoaded) {
    WriteFile(m_home.Home() / ".local/lib" / "uncounted.so", "lib");
    // These bytes cannot be loaded as a library. The file is removed all the same, without a
    // problem, because removal does not depend on loading it.
    WriteFile(m_home.Home() / ".local/lib" / "fake.so", "not a library");
    Count(P(".local/lib/fake.so"), 1);
    WriteLog("[ActiveX]\r\n" + P(".local/lib/uncounted.so") + "\r\n" + P(".local/lib/fake.so") +
             "\r\n");
    // The single answer goes to fake.so. uncounted.so has no count, so it is kept without a
    // question and without being reported.
    m_ui.m_answers = {SHARED_YES};
    CUninstallOutcome outcome = Uninstall();
    EXPECT_TRUE(outcome.Complete());
    EXPECT_TRUE(fs::exists(m_home.Home() / ".local/lib" / "uncounted.so"));
    EXPECT_FALSE(fs::exists(m_home.Home() / ".local/lib" / "fake.so"));
    EXPECT_EQ(m_ui.m_asked, std::vector<std::string>{P(".local/lib/fake.so")});
}

TEST_F(UninstallerTest, FolderWithAUserFileIsReportedUnderFolders) {
    WriteFile(m_pathInstall / "tavo", "p");
    WriteFile(m_pathInstall / "SAMPLES" / "mine.tavo", "the user's own document");
    // The inner folder is listed before the outer one. SAMPLES still holds the user's document and
    // stays, and because it stays its parent is not empty either, so both lines end up in the
    // report.
    WriteLog("[HOME]\r\n" + P("opt/TAVO/tavo") + "\r\n" + P("opt/TAVO/Uninstall.log") +
             "\r\n[DIRS]\r\n" + P("opt/TAVO/SAMPLES") + "\r\n" + P("opt/TAVO") + "\r\n");
    CUninstallOutcome outcome = Uninstall();
    EXPECT_TRUE(outcome.m_bFileProblem);
    EXPECT_FALSE(outcome.m_bRegistryProblem);
    // The first line of the message is the same as after a run without problems; a line for the
    // kind of problem and the offer of the report follow it.
    EXPECT_EQ(m_ui.m_messages,
              std::vector<std::string>{
                  Ansi("Программа Lorin v.1. удалена полностью.\n"
                       "Есть проблемы с удалением файлов или каталогов.\n"
                       "Нажмите кнопу OK, чтобы вывести список проблем деинсталяции.")});
    // Folders have a heading of their own, different from the one for files in
    // BothKindsGiveBothHeadingsOnceEach.
    EXPECT_EQ(
        Report(),
        Ansi("Следующие файлы, каталоги или ключи рееста не удалось удалить:\r\n\r\n"
             "Некоторые каталоги нельзя удалить. Возможно они содержат файлы, неустанавливаемые с "
             "программой. Удалите их вручную.\r\n") +
            P("opt/TAVO/SAMPLES") + "\r\n" + P("opt/TAVO") + "\r\n");
    EXPECT_EQ(m_ui.m_opened, m_home.Top() / "report" / kReportName);
    EXPECT_EQ(ReadFile(m_pathInstall / "SAMPLES" / "mine.tavo"), "the user's own document");
    EXPECT_FALSE(fs::exists(m_pathInstall / "tavo"));
}

TEST_F(UninstallerTest, KeyWithSubkeysIsReportedUnderRegistryOnly) {
    // Creating the deep path also creates the keys above it, so TAVO.Document gets a subkey that
    // no log line names.
    m_reg.CreateKey(HIVE_CLASSES_ROOT, "TAVO.Document\\shell\\open");
    m_reg.CreateKey(HIVE_CLASSES_ROOT, ".tavo");
    // A key is not removed together with its subkeys: the first one stays and is reported, while
    // the second has none and goes.
    WriteLog("[REGISTRY]\r\nHKEY_CLASSES_ROOT\\TAVO.Document\r\nHKEY_CLASSES_ROOT\\.tavo\r\n");
    CUninstallOutcome outcome = Uninstall();
    EXPECT_FALSE(outcome.m_bFileProblem);
    EXPECT_TRUE(outcome.m_bRegistryProblem);
    EXPECT_EQ(m_ui.m_messages,
              std::vector<std::string>{
                  Ansi("Программа Lorin v.1. удалена полностью.\n"
                       "Есть проблемы с очисткой реестра.\n"
                       "Нажмите кнопу OK, чтобы вывести список проблем деинсталяции.")});
    EXPECT_EQ(Report(),
              Ansi("Следующие файлы, каталоги или ключи рееста не удалось удалить:\r\n\r\n"
                   "Есть проблемы с удалением ключей реестра. Следующие записи некорректны:\r\n"
                   "HKEY_CLASSES_ROOT\\TAVO.Document\r\n"));
    EXPECT_TRUE(m_reg.KeyExists(HIVE_CLASSES_ROOT, "TAVO.Document\\shell\\open"));
    EXPECT_FALSE(m_reg.KeyExists(HIVE_CLASSES_ROOT, ".tavo"));
}

TEST_F(UninstallerTest, BothKindsGiveBothHeadingsOnceEach) {
    // None of the gone files was ever created, so each is a file problem. The [HOME] section comes
    // twice, with a registry problem in between, to show what happens to a file problem that is
    // met after the registry heading.
    WriteLog("[HOME]\r\n" + P("gone1") + "\r\n" + P("gone2") +
             "\r\n[REGISTRY]\r\nHKEY_USERS\\x\r\n[HOME]\r\n" + P("gone3") + "\r\n");
    CUninstallOutcome outcome = Uninstall();
    EXPECT_TRUE(outcome.m_bFileProblem && outcome.m_bRegistryProblem);
    // The position found must equal the length of the first line, so the joint sentence for both
    // kinds follows it directly.
    EXPECT_EQ(m_ui.m_messages.back().find(
                  Ansi("Есть проблемы с удалением файлов или каталогов и очисткой реестра.\n")),
              Ansi("Программа Lorin v.1. удалена полностью.\n").size());
    const std::string strFiles =
        Ansi("Некоторые файлы не удалены. Возможно они заняты и их следует удалить вручную.");
    // A heading is written once, at the first problem of its kind, and the entries follow in log
    // order. gone3 therefore stands after the registry line, with no second heading for files.
    EXPECT_EQ(Report(),
              Ansi("Следующие файлы, каталоги или ключи рееста не удалось удалить:\r\n\r\n") +
                  strFiles + "\r\n" + P("gone1") + "\r\n" + P("gone2") + "\r\n\r\n" +
                  Ansi("Есть проблемы с удалением ключей реестра. Следующие записи некорректны:") +
                  "\r\nHKEY_USERS\\x\r\n" + P("gone3") + "\r\n");
}

TEST_F(UninstallerTest, CompanyKeyStaysWhileItHasASubkey) {
    struct Case {
        const char* pszWhat;
        bool bOtherProduct;
        const char* pszLine;
    };
    // The last two cases name the same key, with and without a final backslash, and must end
    // alike.
    const Case cases[] = {
        {"another product remains", true, "HKEY_CURRENT_USER\\Software\\Vetrel Software"},
        {"nothing remains", false, "HKEY_CURRENT_USER\\Software\\Vetrel Software"},
        {"with a final backslash", false, "HKEY_CURRENT_USER\\Software\\Vetrel Software\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN");
        if (c.bOtherProduct)
            m_reg.CreateKey(HIVE_CURRENT_USER, "Software\\Vetrel Software\\Other");
        WriteLog(
            std::string("[REGISTRY]\r\nHKEY_CURRENT_USER\\Software\\Vetrel Software\\LORIN\r\n") +
            c.pszLine + "\r\n");
        // Complete in the first case too: a company key kept alive by another product is left
        // without a report, unlike the document key in KeyWithSubkeysIsReportedUnderRegistryOnly.
        EXPECT_TRUE(Uninstall().Complete());
        EXPECT_FALSE(m_reg.KeyExists(HIVE_CURRENT_USER, "Software\\Vetrel Software\\LORIN"));
        EXPECT_EQ(m_reg.KeyExists(HIVE_CURRENT_USER, "Software\\Vetrel Software"), c.bOtherProduct);
        // Clears the branch between cases; otherwise the key of the other product would keep the
        // company key alive in the second case.
        m_reg.DeleteTree(HIVE_CURRENT_USER, "Software");
    }
    // A company key that is gone already cannot be opened: a problem.
    WriteLog("[REGISTRY]\r\nHKEY_CURRENT_USER\\Software\\Vetrel Software\r\n");
    EXPECT_TRUE(Uninstall().m_bRegistryProblem);
}

TEST_F(UninstallerTest, LinksAreRemovedNotFollowedAndUnlistedFilesStay) {
    fs::create_directories(m_home.Home() / "precious");
    WriteFile(m_home.Home() / "precious" / "data", "keep me");
    fs::create_symlink(m_home.Home() / "precious" / "data", m_pathInstall / "file-link");
    fs::create_symlink(m_home.Home() / "precious", m_pathInstall / "dir-link");
    WriteFile(m_pathInstall / "unlisted", "x");
    // The last line has no line break after it and is not obeyed, so a path cut short at the end
    // of a log removes nothing. The text line before it stands in [DIRS] but is no path. dir-link
    // is listed under both tags, and its [HOME] line is the one that takes the link away.
    WriteLog("[HOME]\r\n" + P("opt/TAVO/file-link") + "\r\n" + P("opt/TAVO/dir-link") + "\r\n" +
             P("precious") + "\r\n[DIRS]\r\n" + P("opt/TAVO/dir-link") + "\r\n" + P("opt/TAVO") +
             "\r\n" + "before the last line break\r\n" + P("opt/TAVO/unlisted"));
    CUninstallOutcome outcome = Uninstall();
    // symlink_status looks at the link itself. A plain exists would follow it and answer for the
    // target instead.
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_pathInstall / "file-link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(m_pathInstall / "dir-link")));
    // Intact data behind both links shows that only the links went.
    EXPECT_EQ(ReadFile(m_home.Home() / "precious" / "data"), "keep me");
    EXPECT_TRUE(fs::exists(m_pathInstall / "unlisted")); // on the unterminated last line
    EXPECT_TRUE(outcome.m_bFileProblem); // "precious" is a folder under [HOME]; the install folder
                                         // is not empty
    EXPECT_NE(Report().find(P("precious") + "\r\n"), std::string::npos);
}

TEST_F(UninstallerTest, EntriesAreShownInFileOrderEvenBeforeAnyTag) {
    // The stray line belongs to no section: it is shown, but nothing is done for it and it is no
    // problem, as the complete outcome proves. The tag itself is not shown.
    WriteLog("stray\r\n[HOME]\r\n" + P("opt/TAVO/Uninstall.log") + "\r\n");
    EXPECT_TRUE(Uninstall().Complete());
    EXPECT_EQ(m_ui.m_shown, (std::vector<std::string>{"stray", P("opt/TAVO/Uninstall.log")}));
    EXPECT_FALSE(fs::exists(m_pathInstall / "Uninstall.log"));
}

// A folder of the log replaced by a link is never walked through, and a link
// standing where a listed folder was stays: each is reported.
TEST_F(UninstallerTest, LinksInPlaceOfListedFoldersAreNeitherFollowedNorRemoved) {
    WriteFile(m_home.Home() / "docs" / "a.tavo", "the user's document");
    WriteFile(m_home.Home() / "other" / "index.html", "the user's page");
    WriteFile(m_home.Home() / "dotfiles" / "local" / "keep", "x");
    fs::create_symlink(m_home.Home() / "docs", m_pathInstall / "SAMPLES");
    fs::create_symlink(m_home.Home() / "other", m_pathInstall / "help");
    // Here a folder of the home itself is a link to a place elsewhere in the home, and the log
    // lists it as a folder.
    fs::create_symlink(m_home.Home() / "dotfiles" / "local", m_home.Home() / ".local");
    // Both files exist, but only by way of a link in the middle of the path. Following it would
    // delete the user's own files.
    const std::vector<std::string> files = {P("opt/TAVO/SAMPLES/a.tavo"),
                                            P("opt/TAVO/help/index.html")};
    // These stand under [DIRS] only. In LinksAreRemovedNotFollowedAndUnlistedFilesStay the link to
    // a folder goes because a [HOME] line names it.
    const std::vector<std::string> folders = {P("opt/TAVO/SAMPLES"), P("opt/TAVO/help"),
                                              P(".local")};
    std::string strLog = "[HOME]\r\n";
    for (const std::string& str : files)
        strLog += str + "\r\n";
    strLog += "[DIRS]\r\n";
    for (const std::string& str : folders)
        strLog += str + "\r\n";
    WriteLog(strLog);
    // Taken after the log is written, so the later comparison covers the links, the files behind
    // them and the log alike.
    auto before = m_home.Snapshot();
    CUninstallOutcome outcome = Uninstall();
    EXPECT_TRUE(outcome.m_bFileProblem);
    EXPECT_EQ(m_home.Snapshot(), before);
    EXPECT_TRUE(fs::is_symlink(m_home.Home() / ".local"));
    for (const std::string& str : files)
        EXPECT_NE(Report().find(str + "\r\n"), std::string::npos) << str;
    for (const std::string& str : folders)
        EXPECT_NE(Report().find(str + "\r\n"), std::string::npos) << str;
}

// Only clean absolute lines inside the places the installer writes are obeyed.
TEST_F(UninstallerTest, LinesOutsideThePlacesOrNotCleanAreRefused) {
    WriteFile(m_home.Home() / "x", "the user's");
    WriteFile(m_home.Home() / "notes.txt", "the user's");
    WriteFile(m_pathInstall / "tavo", "program");
    fs::create_directories(m_home.Home() / "empty");
    const fs::path pathBefore = fs::current_path();
    // Makes the relative line opt/TAVO/tavo name the real program file, so that only a refusal can
    // save it. The current folder belongs to the whole process and is put back at the end.
    fs::current_path(m_home.Home());
    const std::string I = P("opt/TAVO");
    // Several lines would reach something real if they were tidied up first: /./tavo and //tavo
    // lead to the program file, and /../../empty goes up from opt/TAVO to the empty folder in the
    // home. The one with a length of 8 is /tavo, a zero byte and zz (5 + 1 + 2); cut at the zero
    // byte it would name the program file too. The lines made by P are well-formed but lie outside
    // the allowed places, and P("") is the home itself.
    const std::vector<std::pair<LogSection, std::string>> lines = {
        {LOG_HOME, I + "/../../../x"},
        {LOG_HOME, I + "/./tavo"},
        {LOG_HOME, I + "//tavo"},
        {LOG_HOME, std::string("opt/TAVO/tavo")},
        {LOG_HOME, I + std::string("/tavo\0zz", 8)},
        {LOG_HOME, P("notes.txt")},
        {LOG_DIRS, I + "/../../empty"},
        {LOG_DIRS, P("empty")},
        {LOG_DIRS, P("")},
        {LOG_SYSTEM, P("notes.txt")},
    };
    for (const auto& [nSection, strLine] : lines) {
        SCOPED_TRACE(strLine);
        // With a count of 1 and a Yes waiting, nothing but the refusal of its place keeps the
        // shared file. The answer is set in each turn, so no turn depends on what an earlier one
        // used up.
        if (nSection == LOG_SYSTEM)
            Count(strLine, 1);
        m_ui.m_answers = {SHARED_YES};
        WriteLog(std::string(LogSectionTag(nSection)) + "\r\n" + strLine + "\r\n");
        // The log lies in the home and is rewritten in each turn, so the snapshot has to come
        // after it.
        auto before = m_home.Snapshot();
        EXPECT_TRUE(Uninstall().m_bFileProblem);
        EXPECT_EQ(m_home.Snapshot(), before);
        // A refused line is reported as it stands, including the bytes after a zero byte.
        EXPECT_NE(Report().find(strLine + "\r\n"), std::string::npos);
    }
    fs::current_path(pathBefore);
}

// Install and uninstall in a home like a user's leave it exactly as it was.
TEST(InstallRoundTrip, HomeIsExactlyAsBefore) {
    testhome::CTempHome home;
    // These folders are there before the install, so an uninstall that took them for its own would
    // fail the last comparison.
    fs::create_directories(home.Home() / ".config");
    fs::create_directories(home.Home() / ".local" / "share");
    fs::create_directories(home.Home() / "Desktop");
    WriteFile(home.Home() / "Desktop" / "notes.txt", "mine");
    WriteFile(home.Top() / "shared.so", "shared library");
    auto before = home.Snapshot();

    platform::CRegistry reg;
    testhome::CTestInstallerUi installUi;
    testhome::CPayloadRecipe recipe;
    recipe.m_sharedFiles = {{"SYSTEM/shared.so", (home.Top() / "shared.so").string()}};
    recipe.m_bSetupOptions = false;
    CInstaller installer(testhome::MakePayload(home.Top() / "work", recipe),
                         platform::GetXdgPlaces(false), reg);
    CInstallOutcome installed = installer.Run(installUi);
    ASSERT_TRUE(installed.Complete());
    EXPECT_TRUE(fs::exists(home.Home() / "Desktop" / "Lorin v.1.desktop"));
    // Guards the final comparison: if the install had changed nothing, that one would hold without
    // any uninstall.
    EXPECT_NE(home.Snapshot(), before);

    fs::create_directories(home.Top() / "report");
    CTestUninstallerUi ui;
    // Needed for the shared file: an empty queue answers No, which would leave the file in the
    // home.
    ui.m_answers = {SHARED_YES};
    CUninstaller un(reg, home.Top() / "report");
    CUninstallOutcome outcome = un.Run(installed.m_strInstallFolder, ui);
    EXPECT_TRUE(outcome.Complete()) << ReadFile(home.Top() / "report" / kReportName);
    EXPECT_EQ(home.Snapshot(), before);
}

} // namespace

namespace {

// Ends the process, as a kill would, when the uninstaller reaches entry nKillAt.
class CKilledUi : public CTestUninstallerUi {
public:
    explicit CKilledUi(int nKillAt) : m_nKillAt(nKillAt) {}
    void ShowEntry(const std::string&) override {
        // The count goes up before the comparison, so 1 means the very first entry. SIGKILL cannot
        // be caught, so no destructor or other clean-up runs in the process.
        if (++m_nSeen == m_nKillAt)
            raise(SIGKILL);
    }

private:
    int m_nKillAt, m_nSeen = 0;
};

// An uninstall killed part-way is finished by the next run: the log, which
// goes last, is still there, and what the first run removed is no problem.
TEST(InstallRoundTrip, UninstallKilledHalfwayIsFinishedByTheNextRun) {
    // Each number must be within the count of entries this recipe's log shows. With a larger one
    // the child would finish, reach _exit(0) and fail the signal check below.
    for (int nKillAt : {1, 4, 9, 14, 16, 17}) {
        SCOPED_TRACE(nKillAt);
        testhome::CTempHome home;
        fs::create_directories(home.Home() / ".config");
        fs::create_directories(home.Home() / ".local" / "share");
        auto before = home.Snapshot();
        platform::CRegistry reg;
        testhome::CTestInstallerUi installUi;
        testhome::CPayloadRecipe recipe;
        recipe.m_bSetupOptions = false;
        CInstaller installer(testhome::MakePayload(home.Top() / "work", recipe),
                             platform::GetXdgPlaces(false), reg);
        CInstallOutcome installed = installer.Run(installUi);
        ASSERT_TRUE(installed.Complete());
        fs::create_directories(home.Top() / "report");

        // The uninstaller runs in a child so that the kill spares the test. What the child changed
        // in its memory is lost to the parent; what it changed on disk stays for the second run.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CKilledUi ui(nKillAt);
            CUninstaller(reg, home.Top() / "report").Run(installed.m_strInstallFolder, ui);
            // Ends the child at once, without the destructors and exit handlers of the copied test
            // process and without going on into the parent's half of the test.
            _exit(0);
        }
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        // Makes sure the run was really cut off by this signal and did not finish or fail in some
        // other way.
        ASSERT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL);
        EXPECT_TRUE(fs::exists(FsPath(installed.m_strInstallFolder + "/Uninstall.log")));
        // Something of the install is still there, so the second run has work left to do.
        EXPECT_NE(home.Snapshot(), before);

        CTestUninstallerUi ui;
        CUninstallOutcome outcome =
            CUninstaller(reg, home.Top() / "report").Run(installed.m_strInstallFolder, ui);
        EXPECT_TRUE(outcome.Complete()) << ReadFile(home.Top() / "report" / kReportName);
        // The second run reads the same log from its start, and together the two must leave the
        // home as an undisturbed uninstall would.
        EXPECT_EQ(home.Snapshot(), before);
    }
}

} // namespace
