// The built install_zyq and the uninstall it installs, run as a user would
// run them without windows, in a private home.
#include "TempHome.h"
#include "installer/SetupText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. posix_spawn hands it to the child, so the setenv
// and unsetenv calls in the tests below reach the programs they start.
extern char** environ;

namespace fs = std::filesystem;
using testhome::ReadFile;

namespace {

// Runs a program with stdout and stderr into files; returns its exit code,
// -1 when it could not start, died of a signal or was killed for taking
// longer than timeout.
int RunProgram(const std::vector<std::string>& args, const fs::path& pathOut,
               const fs::path& pathErr,
               std::chrono::milliseconds timeout = std::chrono::minutes(2)) {
    // These actions run in the child before the program is loaded, so the test's own stdout and
    // stderr stay as they are. O_TRUNC empties both files first; afterwards they hold the output
    // of that run alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, pathOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, pathErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The pointers borrow the strings in args, which outlive the call. posix_spawn does not search
    // PATH, so args needs at least one element, and the first must be the program's location.
    std::vector<char*> argv;
    for (const std::string& s : args)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    int nSpawn = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn != 0)
        return -1;
    int nStatus = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With WNOHANG, waitpid returns 0 while the child still runs; the loop looks again after 10 ms
    // and leaves with nStatus filled in once the child has ended.
    while (waitpid(pid, &nStatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this wait is short; it collects the child so that no
            // zombie stays. ADD_FAILURE fails the test without leaving it, and the -1 then reaches
            // the caller's own check.
            waitpid(pid, &nStatus, 0);
            ADD_FAILURE() << args[0] << " did not end within " << timeout.count() << " ms";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(TAVO_INSTALLER))
            GTEST_SKIP() << "install_zyq is not built";
        // A home like a user's: the folders a desktop session makes.
        fs::create_directories(m_home.Home() / ".config");
        fs::create_directories(m_home.Home() / ".local" / "share");
        fs::create_directories(m_home.Home() / "Desktop");
        // Taken after the folders are made, so an uninstall that also removed an empty Desktop or
        // .config would show as a difference.
        m_before = m_home.Snapshot();
        m_out = m_home.Top() / "out";
        m_err = m_home.Top() / "err";
    }
    // The extra options follow the fixed ones: {"--no-samples"} gives --user --silent
    // --no-samples. The output of the run before is overwritten.
    int Install(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {TAVO_INSTALLER, "--user", "--silent"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(args, m_out, m_err);
    }
    fs::path Installed() const { return m_home.Home() / ".local" / "opt" / "TAVO"; }

    testhome::CTempHome m_home;
    std::map<std::string, std::string> m_before;
    fs::path m_out, m_err;
};

TEST_F(EndToEnd, InstalledProgramsRunAndUninstallLeavesTheHomeAsBefore) {
    ASSERT_EQ(Install(), 0) << ReadFile(m_err);
    EXPECT_EQ(ReadFile(m_err),
              "install_zyq: "
              "\xd0\x9f\xd0\xbe\xd0\xb7\xd0\xb4\xd1\x80\xd0\xb0\xd0\xb2\xd0\xbb\xd1\x8f"
              "\xd0\xb5\xd0\xbc!: "
              "\xd0\xa3\xd1\x81\xd1\x82\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xba\xd0\xb0 "
              "\xd0\xb7\xd0\xb0\xd0\xb2\xd0\xb5\xd1\x80\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb0."
              "\n"); // "Поздравляем!: Установка завершена."
    for (const char* psz : {"tavo", "tavo-cli", "tavo-cli-plot", "tavo-cli-export", "libzolv.so", "uninstall", "WWW.html",
                            "Uninstall.log", "SAMPLES/acetic-acid-titration.tavo"})
        EXPECT_TRUE(fs::exists(Installed() / psz)) << psz;
    EXPECT_FALSE(fs::exists(Installed() / "setup.log"));
    EXPECT_TRUE(fs::exists(m_home.Home() / "Desktop"));
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));

    // The installed desktop program answers --version without a display.
    for (const char* pszVar : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        unsetenv(pszVar);
    ASSERT_EQ(RunProgram({(Installed() / "tavo").string(), "--version"}, m_out, m_err,
                         std::chrono::seconds(30)),
              0)
        << ReadFile(m_err);
    EXPECT_EQ(ReadFile(m_out), std::string("tavo ") + TAVO_VERSION + "\n");
    EXPECT_EQ(ReadFile(m_err), "");

    // A sample calculation with the installed tavo-cli, which finds its
    // solver library beside it.
    fs::path pathReport = m_home.Top() / "acetic.txt";
    ASSERT_EQ(RunProgram({(Installed() / "tavo-cli").string(), "report",
                          (Installed() / "SAMPLES/acetic-acid-titration.tavo").string(), "-o",
                          pathReport.string()},
                         m_out, m_err),
              0)
        << ReadFile(m_err);
    EXPECT_GT(fs::file_size(pathReport), 100u);
    fs::remove(pathReport);
    // The help pages and the shortcut that opens them.
    if (fs::exists(fs::path(TAVO_SOURCE_DIR) / "resources/help/ru/index.html")) {
        EXPECT_TRUE(fs::exists(Installed() / "help" / "index.html"));
        std::string strEntry = ReadFile(
            m_home.Home() / ".local/share/applications/Lorin" /
            "\xd0\xa1\xd0\xbf\xd1\x80\xd0\xb0\xd0\xb2\xd0\xba\xd0\xb0.desktop"); // "Справка"
        EXPECT_NE(strEntry.find("URL=file://" + (Installed() / "help/index.html").string()),
                  std::string::npos)
            << strEntry;
    }

    ASSERT_EQ(RunProgram({(Installed() / "uninstall").string(), "--silent"}, m_out, m_err), 0)
        << ReadFile(m_err);
    EXPECT_NE(ReadFile(m_err).find("zyq_uninstall: "), std::string::npos);
    EXPECT_EQ(m_home.Snapshot(), m_before);
    EXPECT_TRUE(fs::is_empty(m_home.Tmp())); // the uninstaller's copy and its folder are gone
}

// With the desktop's MIME tool on PATH, the database it writes goes with the
// uninstall when the install made its folder, and is rebuilt when it was there.
TEST_F(EndToEnd, DesktopDatabaseToolLeavesNoTrace) {
    setenv("PATH", "/usr/bin:/bin", 1);
    // The order matters: the second round creates .local/share/mime itself and leaves it behind,
    // so the round that needs a home without it has to come first.
    for (bool bDatabaseThere : {false, true}) {
        SCOPED_TRACE(bDatabaseThere ? "database there" : "no database");
        if (bDatabaseThere) {
            fs::create_directories(m_home.Home() / ".local/share/mime/packages");
            RunProgram(
                {"/usr/bin/update-mime-database", (m_home.Home() / ".local/share/mime").string()},
                m_out, m_err);
        }
        // m_before from SetUp knows nothing of the database, so the state to return to is taken
        // anew in each round.
        auto before = m_home.Snapshot();
        ASSERT_EQ(Install(), 0) << ReadFile(m_err);
        ASSERT_EQ(RunProgram({(Installed() / "uninstall").string(), "--silent"}, m_out, m_err), 0)
            << ReadFile(m_err);
        EXPECT_EQ(m_home.Snapshot(), before);
    }
}

TEST_F(EndToEnd, LaunchingTwiceFindsNoLogTheSecondTime) {
    ASSERT_EQ(Install({"--no-samples"}), 0) << ReadFile(m_err);
    EXPECT_FALSE(fs::exists(Installed() / "SAMPLES"));
    fs::path pathLauncher = m_home.Top() / "uninstall";
    fs::copy_file(Installed() / "uninstall",
                  pathLauncher); // the first run removes the installed one
    ASSERT_EQ(RunProgram({(Installed() / "uninstall").string(), "--silent"}, m_out, m_err), 0)
        << ReadFile(m_err);
    // This copy runs outside the install folder, so the folder is passed as an argument. The log
    // went with the first uninstall; the second run has to end with 1, name the log it could not
    // open and change nothing.
    EXPECT_EQ(RunProgram({pathLauncher.string(), "--silent", Installed().string()}, m_out, m_err),
              1);
    std::string strCannotOpen = "\xd0\x9d\xd0\xb5\xd0\xb2\xd0\xbe\xd0\xb7\xd0\xbc\xd0\xbe\xd0\xb6"
                                "\xd0\xbd\xd0\xbe "; // "Невозможно
                                                     // "
    EXPECT_NE(ReadFile(m_err).find(strCannotOpen), std::string::npos) << ReadFile(m_err);
    EXPECT_NE(ReadFile(m_err).find((Installed() / "Uninstall.log").string()), std::string::npos);
    fs::remove(pathLauncher);
    EXPECT_EQ(m_home.Snapshot(), m_before);
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
}

TEST_F(EndToEnd, PrefixWithSpacesAndABadPrefix) {
    fs::path pathBase = m_home.Home() / "my programs";
    fs::create_directories(pathBase);
    // Taken again because "my programs" was made after SetUp. The base folder belongs to the user,
    // so the uninstall may remove TAVO inside it but not the base itself.
    m_before = m_home.Snapshot();
    ASSERT_EQ(Install({"--prefix", pathBase.string()}), 0) << ReadFile(m_err);
    ASSERT_TRUE(fs::exists(pathBase / "TAVO" / "tavo-cli"));
    ASSERT_EQ(RunProgram({(pathBase / "TAVO" / "uninstall").string(), "--silent"}, m_out, m_err), 0)
        << ReadFile(m_err);
    EXPECT_EQ(m_home.Snapshot(), m_before);

    // A base folder given with --prefix has to exist already. The installer refuses it with 1 and
    // must not create it or write anything else to the home.
    EXPECT_EQ(Install({"--prefix", (m_home.Home() / "missing").string()}), 1);
    EXPECT_NE(ReadFile(m_err).find("Path isn't correct. Use other install path."),
              std::string::npos);
    EXPECT_EQ(m_home.Snapshot(), m_before);
    // An unknown option gives 2, which a script can tell from a failed installation, 1.
    EXPECT_EQ(RunProgram({TAVO_INSTALLER, "--bogus"}, m_out, m_err), 2);
}

} // namespace

namespace {

bool Contains(const std::string& str, const std::string& strPart) {
    return str.find(strPart) != std::string::npos;
}

const char kDone[] =
    "\xd0\xa3\xd1\x81\xd1\x82\xd0\xb0\xd0\xbd\xd0\xbe\xd0\xb2\xd0\xba\xd0\xb0 "
    "\xd0\xb7\xd0\xb0\xd0\xb2\xd0\xb5\xd1\x80\xd1\x88\xd0\xb5\xd0\xbd\xd0\xb0."; // "Установка
                                                                                 // завершена."

// The user's files in a folder setup is pointed at are never taken: a fresh
// install refuses the folder, naming the file; a reinstall keeps a file that
// stands in its way under a new name; the uninstall leaves them all.
TEST_F(EndToEnd, TheUsersFilesAreNeverTakenOrDeleted) {
    const fs::path pathTaken = m_home.Home() / "TAVO";
    testhome::WriteFile(pathTaken / "notes.txt", "my notes");
    testhome::WriteFile(pathTaken / "results" / "run1.csv", "1,2,3");
    testhome::WriteFile(pathTaken / "tavo", "my own tavo");
    auto before = m_home.Snapshot();
    EXPECT_EQ(Install({"--prefix", m_home.Home().string()}), 1);
    EXPECT_TRUE(Contains(ReadFile(m_err), (pathTaken / "tavo").string())) << ReadFile(m_err);
    EXPECT_FALSE(Contains(ReadFile(m_err), kDone));
    EXPECT_EQ(m_home.Snapshot(), before);
    fs::remove_all(pathTaken);

    // An installed copy the user added to, with the samples folder turned
    // into a link to the user's documents.
    ASSERT_EQ(Install(), 0) << ReadFile(m_err);
    testhome::WriteFile(Installed() / "Plug-ins" / "mine" / "plugin.so", "my plug-in");
    testhome::WriteFile(Installed() / "mine.tavo", "my document");
    testhome::WriteFile(m_home.Home() / "docs" / "acetic-acid-titration.tavo", "my own sample");
    fs::remove_all(Installed() / "SAMPLES");
    fs::create_symlink(m_home.Home() / "docs", Installed() / "SAMPLES");
    ASSERT_EQ(Install(), 0) << ReadFile(m_err);
    EXPECT_TRUE(Contains(ReadFile(m_err), (Installed() / "SAMPLES.user").string()))
        << ReadFile(m_err);
    EXPECT_TRUE(fs::is_symlink(Installed() / "SAMPLES.user"));
    EXPECT_TRUE(fs::is_directory(fs::symlink_status(Installed() / "SAMPLES")));

    ASSERT_EQ(RunProgram({(Installed() / "uninstall").string(), "--silent"}, m_out, m_err), 1);
    EXPECT_EQ(ReadFile(Installed() / "Plug-ins" / "mine" / "plugin.so"), "my plug-in");
    EXPECT_EQ(ReadFile(Installed() / "mine.tavo"), "my document");
    EXPECT_EQ(ReadFile(m_home.Home() / "docs" / "acetic-acid-titration.tavo"), "my own sample");
    EXPECT_TRUE(fs::is_symlink(Installed() / "SAMPLES.user"));
    EXPECT_FALSE(fs::exists(Installed() / "tavo"));
    EXPECT_FALSE(fs::exists(Installed() / "SAMPLES"));
}

// A relative prefix is made absolute before anything is written: the log and
// the menu name the real place, and an uninstall started anywhere removes it.
TEST_F(EndToEnd, RelativePrefixIsMadeAbsolute) {
    fs::create_directories(m_home.Home() / "apps");
    m_before = m_home.Snapshot();
    const fs::path pathBefore = fs::current_path();
    fs::current_path(m_home.Home());
    const int nInstalled = Install({"--prefix", "apps"});
    fs::current_path(pathBefore);
    ASSERT_EQ(nInstalled, 0) << ReadFile(m_err);
    const fs::path pathInstalled = m_home.Home() / "apps" / "TAVO";
    const std::string strLog = ReadFile(pathInstalled / "Uninstall.log");
    EXPECT_TRUE(Contains(strLog, "\r\n" + (pathInstalled / "tavo").string() + "\r\n")) << strLog;
    EXPECT_FALSE(Contains(strLog, "\r\napps/"));
    EXPECT_TRUE(
        Contains(ReadFile(m_home.Home() / ".local/share/applications/Lorin/Lorin v.1.desktop"),
                 "Exec=\"" + (pathInstalled / "tavo").string() + "\""));

    // A folder of the same relative name where the uninstall is started.
    const fs::path pathDecoy = m_home.Top() / "apps" / "TAVO" / "tavo";
    testhome::WriteFile(pathDecoy, "not the installed one");
    fs::current_path(m_home.Top());
    const int nRemoved =
        RunProgram({(pathInstalled / "uninstall").string(), "--silent"}, m_out, m_err);
    fs::current_path(pathBefore);
    EXPECT_EQ(nRemoved, 0) << ReadFile(m_err);
    EXPECT_EQ(ReadFile(pathDecoy), "not the installed one");
    EXPECT_EQ(m_home.Snapshot(), m_before);
    fs::remove_all(m_home.Top() / "apps");
}

// A disk that fills up part-way (a file-size limit stands for it): the run
// says why, removes what it wrote, and never says it is done.
TEST_F(EndToEnd, FullDiskUndoesTheInstallAndSaysWhy) {
    if (!fs::exists("/usr/bin/prlimit"))
        GTEST_SKIP() << "prlimit is not installed";
    for (const char* pszLimit : {"1000000", "4000000"}) {
        SCOPED_TRACE(pszLimit);
        struct sigaction ignore = {}, old = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &old); // the limit then gives EFBIG, as a full disk ENOSPC
        const int nExit = RunProgram({"/usr/bin/prlimit", std::string("--fsize=") + pszLimit, "--",
                                      TAVO_INSTALLER, "--user", "--silent"},
                                     m_out, m_err);
        sigaction(SIGXFSZ, &old, nullptr);
        EXPECT_EQ(nExit, 1) << ReadFile(m_err);
        EXPECT_FALSE(Contains(ReadFile(m_err), kDone)) << ReadFile(m_err);
        EXPECT_TRUE(
            Contains(ReadFile(m_err),
                     "\xd0\x9f\xd1\x80\xd0\xb8\xd1\x87\xd0\xb8\xd0\xbd\xd0\xb0")) // "Причина"
            << ReadFile(m_err);
        EXPECT_EQ(m_home.Snapshot(), m_before);
        EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
    }
}

// A changed byte anywhere in what the installer carries is found before the
// first byte is written.
TEST_F(EndToEnd, DamagedInstallerWritesNothing) {
    const fs::path pathCopy = m_home.Top() / "install_zyq";
    const std::string strGood = ReadFile(TAVO_INSTALLER);
    ASSERT_GT(strGood.size(), 100000u);
    for (double dAt : {0.5, 0.9, 0.999}) {
        SCOPED_TRACE(dAt);
        std::string strBad = strGood;
        const size_t nAt = size_t(double(strBad.size()) * dAt);
        for (size_t i = nAt; i < nAt + 3; ++i)
            strBad[i] = char(strBad[i] ^ 0x5a);
        testhome::WriteFile(pathCopy, strBad);
        fs::permissions(pathCopy, fs::perms::owner_all);
        EXPECT_EQ(RunProgram({pathCopy.string(), "--user", "--silent"}, m_out, m_err), 1);
        EXPECT_TRUE(Contains(ReadFile(m_err), pathCopy.string())) << ReadFile(m_err);
        EXPECT_FALSE(Contains(ReadFile(m_err), kDone));
        EXPECT_EQ(m_home.Snapshot(), m_before);
    }
    fs::remove(pathCopy);
}

// Installed twice into a home without the desktop's folders, uninstalled
// once: the home is as it was, the MIME database and ~/.config included.
TEST_F(EndToEnd, TwoInstallsAndOneUninstallLeaveTheHomeAsItWas) {
    setenv("PATH", "/usr/bin:/bin", 1);
    fs::remove_all(m_home.Home() / ".config");
    fs::remove_all(m_home.Home() / ".local");
    m_before = m_home.Snapshot();
    ASSERT_EQ(Install(), 0) << ReadFile(m_err);
    ASSERT_EQ(Install(), 0) << ReadFile(m_err);
    ASSERT_EQ(RunProgram({(Installed() / "uninstall").string(), "--silent"}, m_out, m_err), 0)
        << ReadFile(m_err);
    EXPECT_EQ(m_home.Snapshot(), m_before);
}

} // namespace
