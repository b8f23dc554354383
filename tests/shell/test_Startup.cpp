// Start-up: the command line, the program folder, the first window.
#include "ShellFixture.h"

#include "calc/RunWorkers.h"
#include "platform/Registry.h"
#include "resources/CommandIds.h"
#include "shell/ProgramCommands.h"
#include "shell/plugins/PluginHost.h"
#include "views/ui/R1View.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStackedWidget>

#include <filesystem>

using namespace shelltest;

namespace {

// Starts the application inside the test process, through the fixture or through separate CApp
// objects, and checks what a start leaves behind: the tree, the window, the messages, the exit
// code and the stored settings. The plug-in loader and the worker count outlive a single CApp, so
// the tests that set them put them back. The last test runs the built program as a child process
// instead, because it needs an environment without a display.
class Startup : public ShellTest {};

TEST_F(Startup, NoArgumentOpensANewDocumentWithTheInformationView) {
    ASSERT_TRUE(Start());
    // Asserted, as the root item is used right after it.
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    QTreeWidgetItem* pRoot = Tree().topLevelItem(0);
    EXPECT_EQ(pRoot->text(0), U("Без названия"));
    ASSERT_EQ(pRoot->childCount(), 6);
    // The order matters as well as the names: each child is compared with the entry at its own
    // index.
    const char* const kNodes[] = {"Компонентная матрица", "Матрица плана", "Объемы и pX",
                                  "Равновесные концентрации", "Графики", "Твердые фазы"};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(pRoot->child(k)->text(0), U(kNodes[k])) << k;
    EXPECT_TRUE(pRoot->isExpanded());
    EXPECT_EQ(Tree().currentItem(), pRoot);
    // View 0 is the information view, which belongs to the root item and to none of its six
    // children.
    EXPECT_EQ(Tree().GetShownView(), 0);
    EXPECT_NE(qobject_cast<CR1View*>(Tree().GetView(0)), nullptr);
    // The property of the parent widget tells which page is in front, so this checks what is
    // displayed and not only what the tree reports.
    EXPECT_EQ(Tree().GetView(0)->parentWidget()->property("currentIndex"), 0);
    EXPECT_EQ(Frame().windowTitle(), U("Без названия - Lorin"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Startup, DocumentPathOpensIt) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    EXPECT_EQ(Doc().GetPathName(), Sample("copper-glycine.tavo"));
    // The title is kept in the document in code page 1251, while the tree shows Unicode text.
    EXPECT_EQ(Tree().topLevelItem(0)->text(0),
              QString::fromStdString(platform::Cp1251ToUtf8(Doc().m_system.m_szTitle)));
    EXPECT_GT(Doc().m_system.m_nPoints, 1);
    // The title bar has the file name alone; the recent files list below keeps the full path.
    EXPECT_EQ(Frame().windowTitle(), U("copper-glycine.tavo - Lorin"));
    ASSERT_EQ(m_app.GetRecentFiles().GetSize(), 1);
    EXPECT_EQ(m_app.GetRecentFiles()[0], Sample("copper-glycine.tavo"));
}

TEST_F(Startup, DocumentThatCannotBeOpenedEndsTheProgramWithoutAWindow) {
    const QString strDamaged = m_places.filePath(QStringLiteral("damaged.tavo"));
    QFile file(strDamaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a document");
    // Closed before the application reads it, so that the text is on disk.
    file.close();
    // One file exists but has the wrong content, the other doesn't exist at all. Both must end the
    // start in the same way.
    const struct {
        QString strPath;
    } kCases[] = {{strDamaged}, {m_places.filePath(QStringLiteral("missing.tavo"))}};
    for (const auto& c : kCases) {
        // Each case gets its own application object, with a profile in the test's folder, so a
        // start that fails doesn't touch the fixture's.
        CApp app;
        app.m_bShowWindow = false;
        app.m_bRegisterDocumentType = false;
        app.SetProfile(CreateRegistryProfile(
            m_places.filePath(QStringLiteral("registry")).toStdString(), "V", "L"));
        // Cleared for each case, or the second would count the first one's message as well.
        m_messages.m_entries.clear();
        // A failed start returns false, leaves no main window and sets exit code 1 after a single
        // message.
        EXPECT_FALSE(app.InitInstance("/opt/tavo/bin/tavo", {c.strPath}));
        EXPECT_EQ(app.GetMainWnd(), nullptr);
        EXPECT_EQ(app.GetExitCode(), 1);
        ASSERT_EQ(m_messages.m_entries.size(), 1u) << c.strPath.toStdString();
        // A path that couldn't be opened must not get into the recent files.
        EXPECT_EQ(app.GetRecentFiles().GetSize(), 0);
    }
}

// The separator stays at the end of the folder, so a file name can be appended directly. A path
// without any separator gives an empty folder.
TEST_F(Startup, ProgramFolderIsThePathUpToItsLastSlash) {
    const struct {
        const char* pszPath;
        const char* pszDir;
    } kCases[] = {
        {"/usr/local/bin/tavo", "/usr/local/bin/"},
        {"C:\\Program Files\\Lorin\\tavo.exe", "C:\\Program Files\\Lorin\\"},
        {"dir\\sub/tavo", "dir\\"}, // a backslash wins over a later slash
        {"tavo", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CApp::GetAppDir(c.pszPath), c.pszDir) << c.pszPath;
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_app.m_strAppDir, "/opt/tavo/bin/");
}

TEST_F(Startup, PluginStepRunsBeforeTheWindowIsShownWithTheDocumentReady) {
    int nCalls = 0;
    bool bDocumentReady = false;
    // The loader refers to this test's local variables, so it has to be removed before the test
    // returns.
    CApp::SetPluginLoader([&](CMainFrame& frame) {
        ++nCalls;
        // Ready means that the document already has species while the frame is still hidden.
        bDocumentReady = frame.GetDocument().m_system.m_nSpecies > 0 && !frame.isVisible();
    });
    // The result is kept and asserted only after the loader is removed; an assertion here would
    // return with the loader still set.
    const bool bStarted = Start();
    CApp::SetPluginLoader(nullptr);
    ASSERT_TRUE(bStarted);
    EXPECT_EQ(nCalls, 1);
    EXPECT_TRUE(bDocumentReady);
}

// The frame holds no rule of its own for a plug-in command: its state is the
// host's, and carrying it out runs the plug-in's item.
TEST_F(Startup, PluginCommandsInTheFrameFollowTheirHost) {
    QTemporaryDir program;
    // A plug-in sits in a folder of its own below "Plug-ins" in the program folder, so the fixture
    // is copied there under the name plugin.so.
    const std::filesystem::path plugins =
        std::filesystem::path(program.path().toStdString()) / "Plug-ins" / "a";
    std::filesystem::create_directories(plugins);
    std::filesystem::copy_file(std::filesystem::path(TAVO_PLUGIN_FIXTURES_DIR) / "first.so",
                               plugins / "plugin.so");
    // Uses the temporary folder as the program folder, so only the copied fixture is found.
    CApp::SetPluginLoader(
        [&](CMainFrame& frame) { InstallProgramCommands(frame, program.path().toStdString()); });
    const bool bStarted = Start();
    CApp::SetPluginLoader(nullptr);
    ASSERT_TRUE(bStarted);
    const auto* pHost = Frame().findChild<CPluginHost*>();
    ASSERT_NE(pHost, nullptr);
    // The two actions are indexed next, so their number is asserted.
    ASSERT_EQ(pHost->GetActions().size(), 2u);
    // Command numbers are read from the host's actions and not assumed.
    const unsigned nFirst = pHost->GetActions()[0]->data().toUInt();
    const unsigned nSecond = pHost->GetActions()[1]->data().toUInt();

    EXPECT_TRUE(Frame().GetCommandState(nFirst).m_bEnabled);
    EXPECT_FALSE(Frame().GetCommandState(res::ID_PLUGIN_LAST).m_bEnabled) << "no item has it";
    Doc().m_system.m_hDoneEvent->Reset(); // as while a calculation runs
    // Compared with the host's own answer, so the test holds the frame to the host's rule without
    // repeating that rule.
    EXPECT_EQ(Frame().GetCommandState(nFirst).m_bEnabled, pHost->IsCommandEnabled());
    // While the event is reset the command must be refused, leaving the plan as it was for the
    // check below.
    EXPECT_FALSE(Frame().ExecuteCommand(nSecond));
    // Ends the pretended calculation; without it the command that follows would be refused too.
    Doc().m_system.m_hDoneEvent->Set();

    ASSERT_TRUE(Frame().ExecuteCommand(nSecond));
    EXPECT_EQ(Doc().m_system.m_pPlan[0], 101); // the fixture's second item writes base + 1
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(Startup, RegistersTheDocumentTypeInTheUsersPlaces) {
    m_app.m_bShowWindow = false;
    // Unlike the tests with their own CApp, this one doesn't turn the document type's registration
    // off, since that is what it checks.
    ASSERT_TRUE(m_app.InitInstance("/opt/tavo/bin/tavo", {}));
    // The test's own places stand in for the user's (see the test main).
    const QString strDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    EXPECT_TRUE(QFile::exists(strDataHome + QStringLiteral("/applications/tavo.desktop")));
    EXPECT_TRUE(QFile::exists(strDataHome + QStringLiteral("/mime/packages/tavo-document.xml")));
    platform::CRegistry registry;
    std::string strType;
    EXPECT_TRUE(registry.GetString(platform::HIVE_CLASSES_ROOT, ".tavo", "", strType));
    EXPECT_EQ(strType, "TAVO.Document");
    // rfind from position 0 finds a match only at the start, so the registry must lie under the
    // test's configuration folder.
    EXPECT_EQ(registry.Root().string().rfind(qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(), 0), 0u);
}

TEST_F(Startup, AppliesTheStoredWorkerCountOfRuns) {
    platform::CRegistry registry; // the test's own profile (see the test main)
    const struct {
        bool bStore;
        uint32_t dwStored;
        int nApplied;
    } kCases[] = {{true, 3, 3}, {true, 1, 1}, {true, 5000, 0}, {false, 0, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dwStored);
        // Removes what the case before stored; the last case relies on finding no value.
        registry.DeleteTree(platform::HIVE_CURRENT_USER, kRunWorkersKey);
        if (c.bStore) {
            ASSERT_TRUE(registry.CreateKey(platform::HIVE_CURRENT_USER, kRunWorkersKey));
            ASSERT_TRUE(registry.SetDword(platform::HIVE_CURRENT_USER, kRunWorkersKey,
                                          kRunWorkersValue, c.dwStored));
        }
        // No case expects 7, so a start that leaves the count alone can't pass.
        SetRunWorkers(7); // what an earlier setting left
        CApp app;
        app.m_bShowWindow = false;
        app.m_bRegisterDocumentType = false;
        // Built on the same registry root the value was just written to, so the application reads
        // this case's setting.
        app.SetProfile(CreateRegistryProfile(registry.Root(), "Vetrel Software", "LORIN"));
        ASSERT_TRUE(app.InitInstance("/opt/tavo/bin/tavo", {}));
        EXPECT_EQ(GetRunWorkers(), c.nApplied);
    }
    registry.DeleteTree(platform::HIVE_CURRENT_USER, kRunWorkersKey);
    // The count belongs to the process, so it is put back for the tests that follow.
    SetRunWorkers(0);
}

// The program itself, without a display: --version and --help answer, a
// plain start says there is no display and ends.
TEST(Program, AnswersWithoutADisplay) {
    // The child gets a copy of the environment without these variables. QT_QPA_PLATFORM goes too,
    // because a platform such as offscreen would let the program start without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* pszVar : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(pszVar));
    const struct {
        QStringList args;
        int nExit;
        const char* pszOut;
        const char* pszErr;
    } kCases[] = {
        {{QStringLiteral("--version")}, 0, "tavo 0.1\n", ""},
        {{QStringLiteral("--help")}, 0, "Использование: tavo [ДОКУМЕНТ.tavo]", ""},
        {{}, 2, "", "tavo: нет графического дисплея"},
    };
    for (const auto& c : kCases) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAVO_PROGRAM), c.args);
        // Waits up to 20 seconds. The exit code and the output mean something only once the
        // process has ended.
        ASSERT_TRUE(process.waitForFinished(20000));
        // A crash is told apart from an ordinary exit, since the exit code is valid only for the
        // latter.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.nExit) << c.args.join(' ').toStdString();
        const std::string strOut = process.readAllStandardOutput().toStdString();
        const std::string strErr = process.readAllStandardError().toStdString();
        // Only the beginning is compared, so the help text may go on after its first line.
        EXPECT_EQ(strOut.rfind(c.pszOut, 0), 0u) << strOut;
        EXPECT_EQ(strErr.rfind(c.pszErr, 0), 0u) << strErr;
    }
}

} // namespace
