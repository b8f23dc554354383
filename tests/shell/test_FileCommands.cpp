// The file commands: the unsaved-changes question, opening, saving, the
// results report, the recent files and files dropped on the window.
#include "ShellFixture.h"

#include "model/Report.h"
#include "shell/QtTextsRu.h"
#include "shell/RecentFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using namespace shelltest;

namespace {

// Place only builds a path in the test's folder and creates nothing. Read returns an empty array
// when the file cannot be opened.
class FileCommands : public ShellTest {
protected:
    QString Place(const char* pszName) { return m_places.filePath(QString::fromUtf8(pszName)); }
    QByteArray Read(const QString& strPath) {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(FileCommands, UnsavedChangesAreAskedAboutBeforeNew) {
    // Cancel keeps the changed document, No replaces it without saving, and Yes saves it first and
    // then replaces it.
    const struct {
        int nReply;
        bool bReplaced;
        bool bSaved;
    } kCases[] = {
        {platform::MSG_IDCANCEL, false, false},
        {platform::MSG_IDNO, true, false},
        {platform::MSG_IDYES, true, true},
    };
    ASSERT_TRUE(Start());
    const QString strSaved = Place("asked.tavo");
    // The document has no path yet, so Yes has to ask for one, as kind 1. Any other kind gets an
    // empty path and could not produce the file.
    Frame().SetPathDialog(
        [&](int nKind, const QString&) { return nKind == 1 ? strSaved : QString(); });
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nReply);
        // Removed for each case, so that the file's existence tells what this reply did and not an
        // earlier one.
        QFile::remove(strSaved);
        Doc().m_system.SetTitle(W("изменено").c_str());
        Doc().SetModifiedFlag(MODIFIED_NAMES);
        m_messages.m_entries.clear();
        m_messages.m_nReply = c.nReply;
        Frame().ExecuteCommand(57600);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0], "Сохранить изменения в документе Без названия?");
        EXPECT_EQ(m_messages.m_entries[0].nButtons, platform::MSG_YESNOCANCEL);
        // The changed title is the mark of the old document: it must still be there after Cancel
        // and be gone after the other two replies.
        EXPECT_EQ(std::string(Doc().m_system.m_szTitle) == W("изменено"), !c.bReplaced);
        EXPECT_EQ(QFile::exists(strSaved), c.bSaved);
        // Resets the document directly, without the question. After Cancel the changed document is
        // still open and would carry over into the next case.
        Doc().OnNewDocument();
    }
}

// Each attempt to close asks once, hence two messages. Cancel makes close() return false and
// leaves the window visible; No lets it close with the changes unsaved.
TEST_F(FileCommands, ClosingAsksToo) {
    ASSERT_TRUE(Start());
    Doc().SetModifiedFlag(MODIFIED_DATA);
    m_messages.m_nReply = platform::MSG_IDCANCEL;
    Frame().show();
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Frame().isVisible());
    m_messages.m_nReply = platform::MSG_IDNO;
    EXPECT_TRUE(Frame().close());
    EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(FileCommands, DocumentThatFailsToOpenLeavesTheOpenOneAsItWas) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    // A copy taken before the failing open; the title in the document is a buffer that a
    // half-finished load could overwrite.
    const std::string strTitle = Doc().m_system.m_szTitle;
    const QString strDamaged = Place("damaged.tavo");
    QFile file(strDamaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(64, '\x7f'));
    file.close();
    Frame().SetPathDialog([&](int, const QString&) { return strDamaged; });
    // True says that the command was carried out, not that the file opened; the failure shows in
    // the message alone.
    EXPECT_TRUE(Frame().ExecuteCommand(57601));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(std::string(Doc().m_system.m_szTitle), strTitle);
    EXPECT_EQ(Doc().GetPathName(), Sample("copper-glycine.tavo"));
    // The document keeps its title in code page 1251, so it is converted before being compared
    // with the text in the tree.
    EXPECT_EQ(Tree().topLevelItem(0)->text(0),
              QString::fromStdString(platform::Cp1251ToUtf8(strTitle)));
    // The one entry is the sample given at the start: a file that fails to open must not enter the
    // recent list.
    EXPECT_EQ(m_app.GetRecentFiles().GetSize(), 1);
}

TEST_F(FileCommands, SaveResultsWritesTheReportUnderTheSuggestedName) {
    // The name has two dots on purpose. Only the last suffix is replaced, so run.1.tavo suggests
    // run.1.txt and not run.txt.
    const QString strDoc = Place("run.1.tavo");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("copper-glycine.tavo")), strDoc));
    ASSERT_TRUE(Start({strDoc}));
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    QString strSuggested;
    int nKind = -1;
    Frame().SetPathDialog([&](int nAsked, const QString& strDefault) {
        nKind = nAsked;
        strSuggested = strDefault;
        return strDefault;
    });
    ASSERT_TRUE(Frame().ExecuteCommand(32810));
    EXPECT_EQ(nKind, 2);
    EXPECT_EQ(strSuggested, Place("run.1.txt"));
    EXPECT_EQ(Read(Place("run.1.txt")).toStdString(), FormatReport(Doc().m_system));

    // A file that cannot be created: message 118 with its name.
    const QString strBad = Place("no-such-folder/out.txt");
    Frame().SetPathDialog([&](int, const QString&) { return strBad; });
    ASSERT_TRUE(Frame().ExecuteCommand(32810));
    ASSERT_EQ(Messages().size(), 1u);
    // rfind with position 0 finds a match only at the very start, so this checks the beginning of
    // the message and leaves the text after the line break open.
    EXPECT_EQ(Messages()[0].rfind("Нарушение доступа к файлу " + strBad.toStdString() + "\n", 0),
              0u);
}

TEST_F(FileCommands, FileDialogsAreTitledForTheirCommandInRussian) {
    ASSERT_TRUE(Start({QString::fromStdString(Sample("copper-glycine.tavo"))}));
    // The export command stays disabled until there are results, so the run must come before the
    // table of commands is gone through.
    ASSERT_TRUE(Frame().ExecuteCommand(32771));
    FinishRun();
    Frame().SetPathDialog(nullptr); // Qt's own dialog
    // The format dialog stays replaced, so that command 33060 goes straight to the file dialog;
    // with CSV chosen, that dialog has the CSV filter alone.
    Frame().SetExportDialog([](int& nFormat, int& nTable) {
        nFormat = 0; // CSV
        nTable = 0;
        return true;
    });
    const struct {
        unsigned nCommand;
        const char* pszTitle;
        std::vector<const char*> filters;
    } cases[] = {
        {57601,
         "Открыть",
         {"Документы TAVO (*.tavo *.tvt)", "Файлы TAVO (*.tavo)", "Текстовая форма TAVO (*.tvt)"}},
        {57604, "Сохранить как", {"Файлы TAVO (*.tavo)", "Текстовая форма TAVO (*.tvt)"}},
        {32810, "Сохранить результаты", {"Текстовые файлы (*.txt)"}},
        {33060, "Экспорт результатов", {"CSV, UTF-8 (*.csv)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nCommand);
        QString strTitle;
        QStringList filters;
        // Queued before the command, since the file dialog blocks inside ExecuteCommand. If no
        // file dialog is found, the title and filters stay empty and the checks below fail.
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            strTitle = pDlg->windowTitle();
            filters = pDlg->nameFilters();
            // Rejecting lets the command return without opening or writing anything, so the
            // document and its results remain for the next row.
            pDlg->reject();
        });
        Frame().ExecuteCommand(c.nCommand);
        EXPECT_EQ(strTitle, QString::fromUtf8(c.pszTitle));
        QStringList wanted;
        for (const char* psz : c.filters)
            wanted.append(QString::fromUtf8(psz));
        EXPECT_EQ(filters, wanted);
    }
}

TEST(QtTextsRu, TheFileDialogsTypeColumnSpeaksRussian) {
    CQtTextsRu texts;
    QCoreApplication::installTranslator(&texts);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QFileIconProvider provider;
    EXPECT_EQ(provider.type(QFileInfo(folder.path())), QString::fromUtf8("Папка"));
    // The same provider answers in English once the translator is gone, so the text is looked up
    // at each call. Removing it also keeps the Russian texts out of later tests, and must happen
    // before the local object is destroyed.
    QCoreApplication::removeTranslator(&texts);
    EXPECT_EQ(provider.type(QFileInfo(folder.path())), QStringLiteral("Folder"));
}

TEST_F(FileCommands, SaveAsAddsTheExtensionAndTheRecentEntry) {
    ASSERT_TRUE(Start());
    Frame().SetPathDialog([&](int, const QString& strDefault) {
        // A document that was never saved is suggested under its default title with the .tavo
        // suffix. The answer "plain" has no suffix and must become plain.tavo.
        EXPECT_EQ(strDefault, U("Без названия.tavo"));
        return Place("plain");
    });
    ASSERT_TRUE(Frame().ExecuteCommand(57604));
    EXPECT_TRUE(QFile::exists(Place("plain.tavo")));
    EXPECT_EQ(Frame().windowTitle(), U("plain.tavo - Lorin"));
    ASSERT_EQ(m_app.GetRecentFiles().GetSize(), 1);
    // Command 57616 is the first recent entry. Its text starts with "&1 ", where the ampersand
    // makes the digit the menu's access key, and shows the path with the platform's separators.
    const QAction* pRecent = Frame().GetAction(57616);
    ASSERT_NE(pRecent, nullptr);
    EXPECT_EQ(pRecent->text(), U("&1 ") + QDir::toNativeSeparators(Place("plain.tavo")));
}

TEST(RecentFileList, KeepsFourNewestFirstAcrossStarts) {
    QTemporaryDir dir;
    auto pProfile = CreateRegistryProfile(dir.filePath(QStringLiteral("registry")).toStdString(),
                                          "Vetrel Software", "LORIN");
    CRecentFileList list(pProfile.get());
    // After four paths the list is d, c, b, a. Adding b again moves it to the front without a
    // duplicate: b, d, c, a. Adding e then pushes out the oldest: e, b, d, c.
    for (const char* pszPath : {"/a.tavo", "/b.tavo", "/c.tavo", "/d.tavo", "/b.tavo", "/e.tavo"})
        list.Add(pszPath);
    list.WriteList();
    CRecentFileList again(pProfile.get());
    again.ReadList();
    ASSERT_EQ(again.GetSize(), 4);
    const char* const kWant[] = {"/e.tavo", "/b.tavo", "/d.tavo", "/c.tavo"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again[i], kWant[i]);
    EXPECT_EQ(pProfile->GetProfileString("Recent File List", "File1", ""), "/e.tavo");
    // Three entries remain, so WriteList must also clear the fourth one stored earlier; if it
    // stayed, File4 would still return a path instead of the default "none".
    again.Remove(0);
    again.WriteList();
    EXPECT_EQ(pProfile->GetProfileString("Recent File List", "File4", "none"), "none");
}

// The path was never created. Opening it has to fail with one message and take the entry off the
// list, which leaves the list empty.
TEST_F(FileCommands, StaleRecentEntryIsReportedAndDropped) {
    ASSERT_TRUE(Start());
    m_app.GetRecentFiles().Add(Place("gone.tavo").toStdString());
    Frame().OnDocumentChanged();
    EXPECT_FALSE(Frame().OpenRecentFile(0));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(m_app.GetRecentFiles().GetSize(), 0);
}

TEST_F(FileCommands, DroppedFilesOpenOneAfterAnother) {
    ASSERT_TRUE(Start());
    const QString strFirst = Place("first.tavo");
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(Sample("acetic-acid-titration.tavo")), strFirst));
    const QString strSecond = QString::fromStdString(Sample("copper-glycine.tavo"));
    // Both events hold only a pointer to this object, so it must outlive them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(strFirst), QUrl::fromLocalFile(strSecond)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Frame(), &drop);
    // Files are opened in the order of the drop, so the last one stays open. In the recent list
    // the newest comes first, which puts the first file at index 1.
    EXPECT_EQ(Doc().GetPathName(), strSecond.toStdString());
    ASSERT_EQ(m_app.GetRecentFiles().GetSize(), 2);
    EXPECT_EQ(m_app.GetRecentFiles()[1], strFirst.toStdString());
}

} // namespace
