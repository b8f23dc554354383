// Recovery copies in the program: kept while there are unsaved changes,
// gone after a save or an orderly end, and, when a plug-in command takes the
// program down (a crash, exit(), a command that never returns and is killed),
// offered at the next start with the edits in it.
#include "ShellFixture.h"

#include "model/DocFile.h"
#include "model/RecoveryCopy.h"
#include "shell/ProgramCommands.h"
#include "shell/RecoveryKeeper.h"
#include "shell/RecoveryOffer.h"
#include "shell/plugins/PluginHost.h"

#include <QAction>
#include <QDateTime>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

namespace {

using namespace shelltest;
namespace fs = std::filesystem;

// Follows a recovery copy from its writing to its removal or its offer at a later start. One test
// works on a running application and lets its keeper write and remove the copy. The others let a
// forked child process end without cleaning up, then look from the parent at what it left in the
// shared folder and start the application there. An edited constant serves as the mark: where it
// is found again, the edits have survived.
constexpr double kEditedLgK = 9.25;
constexpr int kEditedSpecies = 5; // a complex of the copper-glycine sample

class Recovery : public ShellTest {
protected:
    fs::path Folder() const { return m_places.filePath(QStringLiteral("recovery")).toStdString(); }
    // Searches with a fresh object, as another start of the program would, so that the result does
    // not depend on the state of the application under test.
    std::vector<CRecoveryEntry> LeftCopies() const {
        return CRecoveryCopy(Folder()).FindLeftCopies();
    }
    // lgK of the edited species in the document file at path.
    static double EditedLgK(const fs::path& path) {
        CSystem sys;
        CGraphics graphics;
        // A file that cannot be loaded gives 0, which differs from the edited 9.25, so the
        // comparison in the caller fails.
        if (LoadDocumentFile(path.string(), sys, graphics) != DOC_OK)
            return 0;
        // The system stores natural logarithms: 9.25 is kept as about 21.299, and dividing by ln
        // 10 gives 9.25 back.
        return sys.m_pLnK[kEditedSpecies] / TAVO_LN10;
    }
};

TEST_F(Recovery, CopyIsKeptWhileModifiedAndGoesOnSaveAndAtTheEnd) {
    ASSERT_TRUE(Start({U(Sample("copper-glycine.tavo").c_str())}));
    CRecoveryKeeper& keeper = *m_app.GetRecoveryKeeper();
    CRecoveryCopy& copy = *m_app.GetRecoveryCopy();
    EXPECT_TRUE(keeper.GetTimer().isActive());
    EXPECT_GE(keeper.GetTimer().interval(), 60 * 1000) << "every few minutes";
    EXPECT_FALSE(keeper.Update()) << "nothing unsaved, no copy";
    EXPECT_FALSE(copy.Exists());

    ASSERT_TRUE(Doc().SetSpeciesLgK(kEditedSpecies, kEditedLgK, nullptr));
    // Shortens the real timer instead of calling Update(), so that the way from its tick to the
    // written file is tested as well.
    keeper.GetTimer().setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(copy.Exists(), 5000);
    EXPECT_DOUBLE_EQ(EditedLgK(copy.GetCopyPath()), kEditedLgK);
    // The owner has full rights and nobody else has any, as the copies hold the user's documents.
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(LeftCopies().empty()) << "a running program's copy is not offered";

    const QString strSaved = m_places.filePath(QStringLiteral("saved.tavo"));
    // Answers the path question with a fixed name, so no dialog opens.
    Frame().SetPathDialog([&](int, const QString&) { return strSaved; });
    ASSERT_TRUE(Frame().DoFileSaveAs());
    EXPECT_FALSE(copy.Exists()) << "removed on save";

    ASSERT_TRUE(Doc().SetSpeciesLgK(kEditedSpecies, 1, nullptr));
    // Writes a copy again after the save has removed the first; without it the check after
    // ExitInstance would prove nothing.
    ASSERT_TRUE(keeper.Update());
    m_app.ExitInstance();
    EXPECT_FALSE(copy.Exists()) << "removed at an orderly end";
}

// Whether a child died other than by a clean exit 0 (a sanitizer reports a
// crash with a status of its own).
bool DiedAbnormally(int nStatus) {
    // A signal and a nonzero status both count. The child uses exit status 0 to report that its
    // set-up failed or that the item returned, so those cases fail the test.
    return !(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
}

TEST_F(Recovery, APluginCommandThatTakesTheProgramDownLeavesTheEditsToRestore) {
    // In this style the child is forked and goes on from the present state. It therefore works in
    // the same temporary folders as the parent, which can read its copy afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    QTemporaryDir program;
    const fs::path plugins = fs::path(program.path().toStdString()) / "Plug-ins" / "hostile";
    fs::create_directories(plugins);
    fs::copy_file(fs::path(TAVO_PLUGIN_FIXTURES_DIR) / "hostile.so", plugins / "plugin.so");
    // The items of the hostile fixture that the program cannot survive.
    const struct {
        const char* pszItem;
        int nAction;
    } kFatal[] = {{"Crash", 4}, {"Exit", 5}, {"Hang", 6}};

    const std::time_t tBefore = std::time(nullptr);
    for (const auto& fatal : kFatal) {
        SCOPED_TRACE(fatal.pszItem);
        // The application is started in the child only, so the parent's m_app is still unused for
        // the restart below. The alarm ends the hanging item after 3 seconds, since SIGALRM kills
        // a process that does not handle it.
        EXPECT_EXIT(
            {
                CApp::SetPluginLoader([&](CMainFrame& frame) {
                    InstallProgramCommands(frame, program.path().toStdString());
                });
                if (!Start({U(Sample("copper-glycine.tavo").c_str())}))
                    std::_Exit(0);
                Doc().SetSpeciesLgK(kEditedSpecies, kEditedLgK, nullptr);
                auto* pHost = Frame().findChild<CPluginHost*>();
                if (pHost == nullptr || pHost->GetActions().size() != 7)
                    std::_Exit(0);
                QAction* pItem = pHost->GetActions()[fatal.nAction];
                if (pItem->text() != U(fatal.pszItem))
                    std::_Exit(0);
                alarm(3); // the user kills a program that hangs
                pItem->trigger();
                std::_Exit(0);
            },
            DiedAbnormally, "");
        // The child is gone by now, so its copy counts as left behind, unlike that of a running
        // program.
        const std::vector<CRecoveryEntry> left = LeftCopies();
        ASSERT_EQ(left.size(), 1u);
        EXPECT_DOUBLE_EQ(EditedLgK(left[0].m_copyPath), kEditedLgK);
        EXPECT_EQ(left[0].m_strDocPath, Sample("copper-glycine.tavo"));
        EXPECT_EQ(left[0].m_strDocName, "copper-glycine.tavo");
        EXPECT_GE(left[0].m_nWrittenTime, tBefore);
        EXPECT_LE(left[0].m_nWrittenTime, std::time(nullptr));
        // Each copy but the last is discarded, so every round finds exactly one and the restart
        // still has one to offer.
        if (&fatal != &kFatal[std::size(kFatal) - 1])
            CRecoveryCopy::Discard(left[0]);
    }

    // The next start offers the last one: it names the document and the time.
    std::vector<std::string> asked;
    m_app.SetRecoveryQuestion([&](const CRecoveryEntry& entry) {
        asked.push_back(RecoveryQuestionText(entry).toStdString());
        return RECOVERY_RESTORE;
    });
    ASSERT_TRUE(Start());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("«copper-glycine.tavo»"), std::string::npos) << asked[0];
    const std::string strWhen =
        QDateTime::fromSecsSinceEpoch(tBefore).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    EXPECT_NE(asked[0].find(strWhen), std::string::npos) << asked[0];
    EXPECT_DOUBLE_EQ(Doc().m_system.m_pLnK[kEditedSpecies] / TAVO_LN10, kEditedLgK);
    EXPECT_TRUE(Doc().IsModified()) << "the edits are still not saved";
    // The restored document keeps the path of the original file, not that of the recovery copy it
    // was read from.
    EXPECT_EQ(Doc().GetPathName(), Sample("copper-glycine.tavo"));
    EXPECT_TRUE(LeftCopies().empty()) << "this run's own copy holds the work now";
    EXPECT_TRUE(m_app.GetRecoveryCopy()->Exists());
}

TEST_F(Recovery, DeleteRemovesACopyAndClosingTheQuestionKeepsIt) {
    // The child ends with _Exit, which runs no destructors, so the copy object cannot tidy up
    // after itself. The exit status tells whether the copy was written.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A copy left by a program that ended without cleaning up.
    EXPECT_EXIT(
        {
            CRecoveryCopy copy(Folder());
            CDoc doc;
            doc.OnNewDocument();
            std::_Exit(copy.Write(doc, "Без названия") ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    ASSERT_EQ(LeftCopies().size(), 1u);
    // The question reads this variable by reference when it is asked, so the value set last before
    // a start is the answer given.
    int nAnswer = RECOVERY_LATER;
    int nAsked = 0;
    m_app.SetRecoveryQuestion([&](const CRecoveryEntry& entry) {
        ++nAsked;
        // A document that was never saved has no path, so the entry carries only its name.
        EXPECT_EQ(entry.m_strDocPath, "");
        return nAnswer;
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(nAsked, 1);
    // The copy was not taken over, so the program begins with an ordinary unchanged document.
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_EQ(LeftCopies().size(), 1u) << "kept for the next start";

    CApp second;
    second.m_bShowWindow = false;
    second.m_bRegisterDocumentType = false;
    // Points at the same folder as the first application, which is how the second one finds the
    // copy that was kept. Its settings go to a separate place.
    second.m_recoveryFolder = Folder();
    nAnswer = RECOVERY_DELETE;
    second.SetRecoveryQuestion([&](const CRecoveryEntry&) {
        ++nAsked;
        return nAnswer;
    });
    second.SetProfile(CreateRegistryProfile(
        m_places.filePath(QStringLiteral("registry2")).toStdString(), "Vetrel Software", "LORIN"));
    ASSERT_TRUE(second.InitInstance("/opt/tavo/bin/tavo", {}));
    EXPECT_EQ(nAsked, 2);
    EXPECT_TRUE(LeftCopies().empty());
}

} // namespace
