/*
 * Runs the installer class in-process against a throwaway home and checks what it leaves there:
 * files, the uninstall log, registry values and the messages shown. A test may first set the
 * wizard callback, a payload recipe or environment variables; Install() then packs a payload, runs
 * a new installer over it and returns the outcome. Files, registry and recorded messages outlive
 * each run inside one test, so calling Install() twice is a reinstall. Expected paths and texts
 * are built as cp1251 strings, the form in which the log and the messages are compared.
 */
#include "SetupFixture.h"
#include "installer/InstallLog.h"
#include "installer/Installer.h"
#include "installer/SharedFiles.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

using namespace setup;
namespace fs = std::filesystem;
using testhome::ReadFile;

namespace {

// Lets the tests write Russian messages as UTF-8 literals; the recorded ones are compared byte for
// byte in cp1251.
std::string Ansi(const char* psz) {
    return platform::Utf8ToCp1251(psz);
}

// The registry, the UI and the home are new for each test, but shared by the runs within it.
class InstallerTest : public ::testing::Test {
protected:
    // The payload is packed under Top()/work, beside the home and not in it, so Snapshot() never
    // sees it. The places are looked up again on each call, so a variable or folder a test sets up
    // beforehand takes effect.
    CInstallOutcome Install(const testhome::CPayloadRecipe& recipe = {}) {
        CInstaller installer(testhome::MakePayload(m_home.Top() / "work", recipe),
                             platform::GetXdgPlaces(false), m_reg);
        return installer.Run(m_ui);
    }
    // Home path in the log's encoding. Strings built on it can be compared with log lines
    // directly, and go through FsPath() when a file call needs a path.
    std::string H() const { return AnsiPath(m_home.Home()); }
    std::string InstallFolder() const { return H() + "/.local/opt/TAVO"; }
    // ReadFile() gives an empty string when the log cannot be opened, and a "not found" check
    // would then pass by itself. Assert that the install succeeded before checking that something
    // is absent from the log.
    std::string Log() const { return ReadFile(FsPath(InstallFolder() + "/Uninstall.log")); }
    std::string ControlLibrary() const { return TAVO_TEST_CONTROL; }

    // Must stay the first member: members are built in order, so HOME already points into the
    // private folder when the registry is constructed, and it is restored only after the registry
    // is gone.
    testhome::CTempHome m_home;
    platform::CRegistry m_reg; // over the home's config folder
    testhome::CTestInstallerUi m_ui;
};

TEST_F(InstallerTest, InstallIntoAnEmptyHomeWritesTheWholeLog) {
    CInstallOutcome outcome = Install();
    ASSERT_TRUE(outcome.Complete());
    // The whole list is compared, so an extra warning fails the test too.
    EXPECT_EQ(m_ui.m_messages,
              std::vector<std::string>{Ansi("Поздравляем!: Установка завершена.")});
    // The wizard saw the preinstall texts and the place-based defaults.
    EXPECT_EQ(m_ui.m_seen.m_strDescription, "About\r\n");
    EXPECT_EQ(m_ui.m_seen.m_strLicense, "Free\r\n");
    EXPECT_EQ(m_ui.m_seen.m_strBaseFolder, H() + "/.local/opt");
    EXPECT_EQ(m_ui.m_seen.m_strFolderName, "TAVO");

    const std::string I = InstallFolder(), G = H() + "/.local/share/applications/Lorin";
    // The order is part of the check. Shortcuts come before the installed files, each folder comes
    // before its parent (SAMPLES, then TAVO, later .local/opt, then .local), and the registry keys
    // stand in the reverse of the script's order, so LORIN precedes the company key that holds it.
    // Going down the list thus empties a parent before reaching it.
    const std::string strExpected =
        ";Do not delete and edit this file. It's necessary for the uninstall program.\r\n"
        "[HOME]\r\n" +
        G + "/Lorin v.1.desktop\r\n" + G +
        "/\xc4\xe5\xe8\xed\xf1\xf2\xe0\xeb\xeb\xff\xf6\xe8\xff.desktop\r\n" + G +
        "/Lorin \xe2 WWW.desktop\r\n" + H() + "/.local/share/mime/packages/tavo.xml\r\n" + I +
        "/SAMPLES/a.tavo\r\n" + I + "/Uninstall.log\r\n" + I + "/WWW.html\r\n" + I +
        "/libzolv.so\r\n" + I + "/tavo\r\n" + "[DIRS]\r\n" + I + "/SAMPLES\r\n" + I + "\r\n" + G +
        "\r\n" + H() + "/.local/share/mime/packages\r\n" + H() + "/.local/share/applications\r\n" +
        H() + "/.local/share/mime\r\n" + H() + "/.config/tavo/registry\r\n" + H() +
        "/.local/opt\r\n" + H() + "/.local/share\r\n" + H() + "/.config/tavo\r\n" + H() +
        "/.local\r\n" + H() + "/.config\r\n" +
        "[REGISTRY]\r\n"
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tavo\r\n"
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LORIN\r\n"
        "HKEY_CURRENT_USER\\Software\\Vetrel Software\\LORIN\r\n"
        "HKEY_CURRENT_USER\\Software\\Vetrel Software\r\n"
        "HKEY_CLASSES_ROOT\\TAVO.Document\r\n"
        "HKEY_CLASSES_ROOT\\.tavo\r\n";
    EXPECT_EQ(Log(), strExpected);
    // Everything the log lists lies in the home.
    for (const CLogEntry& entry : ParseInstallLog(Log())) {
        // Registry entries are key names and not paths, so they are left out. Searching backwards
        // from position 0 can match only at the start, which makes this a prefix test.
        if (entry.m_nSection != LOG_REGISTRY) {
            EXPECT_EQ(entry.m_strText.rfind(H() + "/", 0), 0u) << entry.m_strText;
        }
    }
    // The script travels in the program folder as setup.log but does not stay there. The
    // SetupOptions file does get installed, though the expected log above has no line for it.
    EXPECT_FALSE(fs::exists(FsPath(I + "/setup.log")));
    EXPECT_TRUE(fs::exists(FsPath(I + "/SetupOptions/hidden.txt")));

    std::string str;
    // These two values show the script's %SetupPath% replaced by the install folder, and the key
    // below shows %ExeName% replaced by tavo.
    ASSERT_TRUE(m_reg.GetString(platform::HIVE_LOCAL_MACHINE,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\LORIN",
                                "UninstallString", str));
    EXPECT_EQ(str, I + "/uninstall");
    ASSERT_TRUE(m_reg.GetString(platform::HIVE_LOCAL_MACHINE,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\tavo", "",
                                str));
    EXPECT_EQ(str, I + "/tavo");
    // Nothing was left in the temporary folder.
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
}

TEST_F(InstallerTest, DesktopCopyWhenTheDesktopExists) {
    fs::create_directories(m_home.Home() / "Work Desk");
    // The private home unsets XDG_DESKTOP_DIR, so the desktop's place has to come from this file,
    // with $HOME expanded and the space kept.
    testhome::WriteFile(m_home.Home() / ".config" / "user-dirs.dirs",
                        "XDG_DESKTOP_DIR=\"$HOME/Work Desk\"\n");
    ASSERT_TRUE(Install().Complete());
    std::string strCopy = H() + "/Work Desk/Lorin v.1.desktop";
    // The desktop copy is logged on the line right after the menu shortcut of the same name.
    EXPECT_NE(Log().find("/Lorin v.1.desktop\r\n" + strCopy + "\r\n"), std::string::npos) << Log();
    EXPECT_TRUE(fs::is_regular_file(FsPath(strCopy)));
}

TEST_F(InstallerTest, SamplesOffRemovesTheFolderBeforeTheWalk) {
    m_ui.m_fnWizard = [](CInstallState& state) {
        // Clears just this one bit, leaving the other options at their defaults. The state is
        // passed by reference, so the change reaches the installer when the callback returns.
        state.m_nOptions &= ~OPT_SAMPLES;
        return true;
    };
    ASSERT_TRUE(Install().Complete());
    // Searches the whole log, so neither a file line nor a folder line may mention the samples.
    EXPECT_EQ(Log().find("SAMPLES"), std::string::npos);
    EXPECT_FALSE(fs::exists(FsPath(InstallFolder() + "/SAMPLES")));
}

TEST_F(InstallerTest, TrailingSlashOnTheBaseIsNotDoubled) {
    // The folder has to exist beforehand: a missing base is accepted only when it is the default
    // place.
    fs::create_directories(m_home.Home() / "apps");
    m_ui.m_fnWizard = [&](CInstallState& state) {
        // With the slash kept, joining must give apps/TAVO and not apps//TAVO, both in the outcome
        // and in every log line.
        state.m_strBaseFolder = H() + "/apps/";
        return true;
    };
    CInstallOutcome outcome = Install();
    ASSERT_TRUE(outcome.Complete());
    EXPECT_EQ(outcome.m_strInstallFolder, H() + "/apps/TAVO");
    EXPECT_NE(ReadFile(m_home.Home() / "apps/TAVO/Uninstall.log")
                  .find("\r\n" + H() + "/apps/TAVO/tavo\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadFile(m_home.Home() / "apps/TAVO/Uninstall.log").find("//"), std::string::npos);
}

TEST_F(InstallerTest, SharedFilesAreCountedAndAnInstalledNewerCopyIsKept) {
    fs::path pathSystem = m_home.Home() / ".local/lib";
    fs::create_directories(pathSystem);
    // An installed copy newer than the payload's: kept, not registered, but counted and logged.
    testhome::WriteFile(pathSystem / "newer.so", "installed and newer");
    // The payload's copy carries its source file's time, so a date one day ahead makes the
    // installed file the newer one.
    fs::last_write_time(pathSystem / "newer.so",
                        fs::file_time_type::clock::now() + std::chrono::hours(24));
    testhome::WriteFile(m_home.Top() / "plain.so", "plain library");
    // The test control library appends a line to this file for each registration call. The file
    // lies outside the home.
    setenv("TAVO_TEST_CONTROL_LOG", (m_home.Top() / "calls").c_str(), 1);

    testhome::CPayloadRecipe recipe;
    // newer.so is the same working library as control.so, so registering it would add a second
    // "register" line. The single line expected below therefore proves it was passed over.
    recipe.m_sharedFiles = {{"ActiveX/control.so", ControlLibrary()},
                            {"ActiveX/newer.so", ControlLibrary()},
                            {"SYSTEM/plain.so", (m_home.Top() / "plain.so").string()}};
    ASSERT_TRUE(Install(recipe).Complete());
    const std::string S = AnsiPath(pathSystem);
    EXPECT_EQ(Log().substr(0, Log().find("[HOME]")),
              ";Do not delete and edit this file. It's necessary for the uninstall "
              "program.\r\n[ActiveX]\r\n" +
                  S + "/control.so\r\n" + S + "/newer.so\r\n[SYSTEM]\r\n" + S + "/plain.so\r\n");
    EXPECT_EQ(ReadFile(m_home.Top() / "calls"), "register\n"); // control.so only
    EXPECT_EQ(ReadFile(pathSystem / "newer.so"), "installed and newer");
    EXPECT_EQ(ReadFile(pathSystem / "plain.so"), "plain library");
    EXPECT_FALSE(fs::exists(FsPath(InstallFolder() + "/ActiveX")));
    EXPECT_FALSE(fs::exists(FsPath(InstallFolder() + "/SYSTEM")));

    std::string strFirstLog = Log();
    // A second install into the same folder: counts 2, the log written anew.
    m_ui.m_messages.clear();
    ASSERT_TRUE(Install(recipe).Complete());
    // Each install adds one to each file's count, whether or not it copied the file: newer.so was
    // never copied and still reaches 2.
    for (const char* pszName : {"control.so", "newer.so", "plain.so"}) {
        uint32_t dwCount = 0;
        EXPECT_TRUE(m_reg.GetDword(platform::HIVE_LOCAL_MACHINE, kSharedDllsKey, S + "/" + pszName,
                                   dwCount));
        EXPECT_EQ(dwCount, 2u) << pszName;
    }
    EXPECT_EQ(ReadFile(m_home.Top() / "calls"),
              "register\n"); // the installed copy is as new: not copied again
    // The places the first install made are no new places the second time,
    // yet the rewritten log keeps them: the last uninstall removes them.
    std::string strLog = Log();
    // Up to [DIRS] the two logs must be identical. The later entries only have to be present as
    // whole lines, in whatever order.
    EXPECT_EQ(strLog.substr(0, strLog.find("[DIRS]")),
              strFirstLog.substr(0, strFirstLog.find("[DIRS]")));
    for (const CLogEntry& entry : ParseInstallLog(strFirstLog))
        EXPECT_NE(strLog.find("\r\n" + entry.m_strText + "\r\n"), std::string::npos)
            << entry.m_strText;
    // The private home does not restore this variable, so the test clears it.
    unsetenv("TAVO_TEST_CONTROL_LOG");
}

TEST_F(InstallerTest, ControlWithoutRegistrationWarnsAndInstallationGoesOn) {
    // Plain text cannot be loaded as a library, so there is no registration function to call.
    testhome::WriteFile(m_home.Top() / "bad.so", "not a library");
    testhome::CPayloadRecipe recipe;
    recipe.m_sharedFiles = {{"ActiveX/bad.so", (m_home.Top() / "bad.so").string()}};
    CInstallOutcome outcome = Install(recipe);
    // The two results differ on purpose: INSTALL_DONE says the run reached its end, while
    // Complete() is false because a system file had trouble. The file is still logged.
    EXPECT_EQ(outcome.m_nResult, INSTALL_DONE);
    EXPECT_FALSE(outcome.Complete());
    EXPECT_EQ(m_ui.m_messages,
              (std::vector<std::string>{Ansi("Warrning!: No all system files do install.\nIt is "
                                             "possible the program will not work."),
                                        Ansi("Поздравляем!: Установка завершена.")}));
    EXPECT_NE(Log().find("[ActiveX]\r\n" + H() + "/.local/lib/bad.so\r\n"), std::string::npos);
}

TEST_F(InstallerTest, UnterminatedScriptListsOnlyTheShortcuts) {
    testhome::CPayloadRecipe recipe;
    // The last line has no CR LF. The finished "Lorin v.1" line still yields its shortcut, while
    // "Cut" yields none, and the installed program files are missing from [HOME].
    recipe.m_strSetupScript =
        "[NAMES]\r\nProgramGroup=Lorin\r\n[LINKS]\r\ntavo * Lorin v.1\r\nWWW.html * Cut";
    CInstallOutcome outcome = Install(recipe);
    EXPECT_EQ(outcome.m_nResult, INSTALL_DONE);
    EXPECT_FALSE(outcome.m_bScriptRan);
    std::string strLog = Log();
    std::string strHome =
        strLog.substr(strLog.find("[HOME]"), strLog.find("[DIRS]") - strLog.find("[HOME]"));
    EXPECT_EQ(strHome, "[HOME]\r\n" + H() +
                           "/.local/share/applications/Lorin/Lorin v.1.desktop\r\n" + H() +
                           "/.local/share/mime/packages/tavo.xml\r\n");
}

TEST_F(InstallerTest, CancelledWizardLeavesNothingAndSaysNothing) {
    // The snapshot covers the home only; the temporary folder lies beside it and is checked
    // separately.
    auto before = m_home.Snapshot();
    m_ui.m_fnWizard = [](CInstallState&) { return false; };
    EXPECT_EQ(Install().m_nResult, INSTALL_CANCELLED);
    EXPECT_TRUE(m_ui.m_messages.empty());
    EXPECT_EQ(m_home.Snapshot(), before);
    EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
}

TEST_F(InstallerTest, MissingArchivesAndBadPathsFail) {
    const std::string strFailure = Ansi("Ошибка: Облом в инсталяторе. Губ бай!");
    // Each case spoils one thing, either the packed payload or the wizard's answer. A null
    // function leaves that side as it normally is.
    struct Case {
        const char* pszWhat;
        std::function<void(CInstallPayload&)> fnBreak;
        std::function<bool(CInstallState&)> fnWizard;
    };
    const Case cases[] = {
        {"no script archive", [](CInstallPayload& p) { p.m_bHavePreinstall = false; }, nullptr},
        {"no program archive", [](CInstallPayload& p) { p.m_bHaveProgram = false; }, nullptr},
        {"damaged program archive",
         [](CInstallPayload& p) { p.m_strProgram.resize(p.m_strProgram.size() / 2); }, nullptr},
        {"no preinstall in its archive",
         [](CInstallPayload& p) {
             // The have-preinstall flag stays as MakePayload() set it, so this differs from the
             // first case, where the archive is marked as absent.
             PackFolder(fs::temp_directory_path() / "no-such", p.m_strPreinstall);
         },
         nullptr},
        {"base folder that does not exist", nullptr,
         [this](CInstallState& s) {
             s.m_strBaseFolder = H() + "/missing";
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_ui.m_messages.clear();
        // Assigning a null function also removes the previous case's callback, and the wizard then
        // simply accepts the defaults.
        m_ui.m_fnWizard = c.fnWizard;
        CInstallPayload payload = testhome::MakePayload(m_home.Top() / "work", {});
        if (c.fnBreak)
            c.fnBreak(payload);
        CInstaller installer(payload, platform::GetXdgPlaces(false), m_reg);
        EXPECT_EQ(installer.Run(m_ui).m_nResult, INSTALL_FAILED);
        // A damaged archive is named as such before anything is written.
        const bool bDamaged = std::string(c.pszWhat) == "damaged program archive";
        // The general failure text comes last in every case; only the damaged archive puts a
        // message of its own before it.
        ASSERT_EQ(m_ui.m_messages.size(), bDamaged ? 2u : 1u);
        EXPECT_EQ(m_ui.m_messages.back(), strFailure);
        if (bDamaged) {
            EXPECT_EQ(m_ui.m_messages[0].rfind(Ansi("Ошибка: Установочный файл поврежден"), 0), 0u);
            // The cases share one home, so this also shows that the two earlier failures left no
            // install folder.
            EXPECT_FALSE(fs::exists(FsPath(InstallFolder())));
        }
        EXPECT_TRUE(fs::is_empty(m_home.Tmp()));
    }
}

TEST_F(InstallerTest, PlaceTheLogCannotNameStopsBeforeAnythingIsWritten) {
    const fs::path pathOdd = m_home.Top() / "家";
    fs::create_directories(pathOdd);
    const std::string strOdd = AnsiPath(pathOdd); // the "?" form shown
    for (const char* pszVariable : {"XDG_DESKTOP_DIR", "XDG_DATA_HOME", "TMPDIR"}) {
        SCOPED_TRACE(pszVariable);
        const char* pszBefore = std::getenv(pszVariable);
        // Copied before setenv() runs, since changing the environment may invalidate the pointer
        // getenv() returned. TMPDIR has a value to put back; a variable that was unset is unset
        // again.
        const std::string strBefore = pszBefore != nullptr ? pszBefore : "";
        setenv(pszVariable, pathOdd.c_str(), 1);
        m_ui.m_messages.clear();
        bool bWizardShown = false;
        // The assignment both records the call and returns true, so a wizard shown by mistake
        // would let the install continue and be noticed.
        m_ui.m_fnWizard = [&](CInstallState&) { return bWizardShown = true; };
        CInstallOutcome outcome = Install();
        if (pszBefore != nullptr)
            setenv(pszVariable, strBefore.c_str(), 1);
        else
            unsetenv(pszVariable);
        EXPECT_EQ(outcome.m_nResult, INSTALL_FAILED);
        EXPECT_FALSE(bWizardShown);
        ASSERT_EQ(m_ui.m_messages.size(), 2u);
        // The first 50 characters end at "code"; the folder's name is looked for separately below.
        EXPECT_EQ(m_ui.m_messages[0].substr(0, 50),
                  "Error: The folder name has characters outside code");
        EXPECT_NE(m_ui.m_messages[0].find(strOdd), std::string::npos);
        EXPECT_EQ(m_ui.m_messages[1], Ansi("Ошибка: Облом в инсталяторе. Губ бай!"));
        // Even the first folder on the way to the default install place must not have been made.
        EXPECT_FALSE(fs::exists(m_home.Home() / ".local"));
        EXPECT_TRUE(fs::is_empty(pathOdd));
    }
}

TEST_F(InstallerTest, PageThreeAcceptsExistingFoldersAndTheDefaultPlace) {
    CInstallState state;
    // Nothing has been installed here, so this folder does not exist yet. It is accepted because
    // it equals the default base, with or without a trailing slash, while the equally missing
    // "elsewhere" is refused.
    state.m_strDefaultBase = H() + "/.local/opt";
    EXPECT_TRUE(state.IsBaseFolderUsable(H()));
    EXPECT_TRUE(state.IsBaseFolderUsable(H() + "/.local/opt")); // made by the install
    EXPECT_TRUE(state.IsBaseFolderUsable(H() + "/.local/opt/"));
    EXPECT_FALSE(state.IsBaseFolderUsable(H() + "/elsewhere"));
    EXPECT_FALSE(state.IsBaseFolderUsable(""));
    testhome::WriteFile(m_home.Home() / "file", "x");
    // Existing is not enough: the path must be a folder.
    EXPECT_FALSE(state.IsBaseFolderUsable(H() + "/file"));
}

} // namespace
