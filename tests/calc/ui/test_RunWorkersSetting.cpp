// The worker count below the pages of the calculation parameters sheet: a
// setting of the program kept in the user's profile, not of the document.
#include "DialogFixtures.h"

#include "calc/ui/RunSettingsPS.h"
#include "calc/RunWorkers.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

using namespace calctest;
using calcui::CRunSettingsPS;

namespace {

// Follows the worker count through three places: the value stored in the registry, the field of
// the sheet and the count in force in the process. A sheet reads the stored value when it opens;
// OK checks the field, then stores and applies the number, while Escape does neither. The sheets
// get a registry kept in a temporary folder, so the tests never touch the user's own profile. The
// count in force belongs to the whole process and is put back to 0 around each test.
class RunWorkersSetting : public testing::Test {
protected:
    void SetUp() override {
        calcui::RunSettingsLastPage() = 0;
        // A fatal failure in SetUp makes the test body be skipped, so nothing runs without the
        // folder.
        ASSERT_TRUE(m_root.isValid());
        SetRunWorkers(0);
    }
    // Later tests in the same program would otherwise run with the count left here.
    void TearDown() override { SetRunWorkers(0); }

    // Every call gives a new object on the same folder. The folder is not created here, so its
    // existence later tells whether anything was written.
    platform::CRegistry Registry() const {
        return platform::CRegistry(m_root.filePath(QStringLiteral("registry")).toStdString());
    }

    // The caller's document must outlive the sheet returned.
    std::unique_ptr<CRunSettingsPS> Open(CDialogDoc& doc) {
        auto pSheet = std::make_unique<CRunSettingsPS>(doc.Doc(), nullptr, Registry());
        pSheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pSheet.get()));
        return pSheet;
    }

    static void Ok(CRunSettingsPS& sheet) { Click(Control<QPushButton>(&sheet, 1)); }

    QTemporaryDir m_root;
    platform::CMessageRecorder m_messages;
};

TEST_F(RunWorkersSetting, FieldShowsTheStoredCount) {
    // With nothing stored the field shows 0. The limit 256 is shown as it is, but 999 falls back
    // to 0 and is not cut down to 256.
    const struct {
        bool bStore;
        uint32_t dwStored;
        const char* pszShown;
    } aCases[] = {{false, 0, "0"}, {true, 6, "6"}, {true, 256, "256"}, {true, 999, "0"}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszShown);
        platform::CRegistry reg = Registry();
        // The rows share one registry folder, so the previous row's value must go first.
        reg.DeleteTree(platform::HIVE_CURRENT_USER, kRunWorkersKey);
        if (c.bStore) {
            ASSERT_TRUE(reg.CreateKey(platform::HIVE_CURRENT_USER, kRunWorkersKey));
            ASSERT_TRUE(reg.SetDword(platform::HIVE_CURRENT_USER, kRunWorkersKey,
                                     kRunWorkersValue, c.dwStored));
        }
        CDialogDoc doc;
        auto pSheet = Open(doc);
        EXPECT_EQ(pSheet->WorkersField()->text(), QString::fromLatin1(c.pszShown));
        // Shown whatever page the sheet is on.
        EXPECT_TRUE(pSheet->WorkersField()->isVisible());
    }
}

TEST_F(RunWorkersSetting, BadCountIsRefusedWithTheFocusOnIt) {
    const char* const pszRange = "Введите целое число от 0 до 256.";
    // -1 can stand for a refusal because it lies below the range of counts. The long row of nines
    // doesn't fit even in 64 bits and must be refused like any other bad entry; blanks around 3
    // are ignored.
    const struct {
        const char* pszText;
        int nAccepted; ///< -1 when refused
    } aCases[] = {{"257", -1}, {"-1", -1}, {"abc", -1}, {"", -1},  {"2.5", -1},
                  {"99999999999999999999", -1}, {"256", 256}, {" 3 ", 3}, {"0", 0}};
    // The order of the rows matters: an accepted row leaves its count in the registry, and refused
    // rows expect to read 0 there, so they come first.
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string("\"") + c.pszText + "\"");
        SetRunWorkers(0);
        m_messages.m_entries.clear();
        CDialogDoc doc;
        auto pSheet = Open(doc);
        Retype(pSheet->WorkersField(), QString::fromLatin1(c.pszText));
        Ok(*pSheet);
        if (c.nAccepted >= 0) {
            EXPECT_EQ(pSheet->result(), QDialog::Accepted);
            EXPECT_TRUE(m_messages.m_entries.empty());
            EXPECT_EQ(GetRunWorkers(), c.nAccepted);
            continue;
        }
        EXPECT_TRUE(pSheet->isVisible());
        ASSERT_EQ(m_messages.m_entries.size(), 1u);
        EXPECT_EQ(m_messages.m_entries[0].strText, W(pszRange));
        EXPECT_EQ(m_messages.m_entries[0].nIcon, platform::MSG_ICON_EXCLAMATION);
        EXPECT_EQ(QApplication::focusWidget(), pSheet->WorkersField());
        EXPECT_EQ(pSheet->WorkersField()->selectedText(), pSheet->WorkersField()->text());
        // Nothing of the sheet was applied.
        EXPECT_TRUE(doc.Hints().empty());
        EXPECT_FALSE(doc.Doc().IsModified());
        EXPECT_EQ(GetRunWorkers(), 0);
        EXPECT_EQ(ReadRunWorkersSetting(Registry()), 0);
    }
}

TEST_F(RunWorkersSetting, OkStoresAndAppliesTheCountCancelDoesNot) {
    {
        // The block destroys this sheet and its document before the next case starts.
        CDialogDoc doc;
        auto pSheet = Open(doc);
        Retype(pSheet->WorkersField(), QStringLiteral("5"));
        QTest::keyClick(pSheet.get(), Qt::Key_Escape);
        EXPECT_EQ(pSheet->result(), QDialog::Rejected);
        EXPECT_EQ(GetRunWorkers(), 0);
        // An unchanged or cancelled count leaves the profile unwritten.
        EXPECT_FALSE(std::filesystem::exists(Registry().Root()));
    }
    {
        CDialogDoc doc;
        auto pSheet = Open(doc);
        // OK with the field untouched: the count equals what was read, so there is nothing to
        // store.
        Ok(*pSheet);
        EXPECT_FALSE(std::filesystem::exists(Registry().Root()));
    }
    CDialogDoc doc;
    auto pSheet = Open(doc);
    Retype(pSheet->WorkersField(), QStringLiteral("7"));
    // The field is the sheet's, not a page's: it stays when another page is shown.
    QTabBar* pBar = pSheet->Tabs()->tabBar();
    QTest::mouseClick(pBar, Qt::LeftButton, {}, pBar->tabRect(2).center());
    ASSERT_EQ(pSheet->Tabs()->currentIndex(), 2);
    EXPECT_EQ(pSheet->WorkersField()->text(), QStringLiteral("7"));
    Ok(*pSheet);
    EXPECT_EQ(pSheet->result(), QDialog::Accepted);
    EXPECT_EQ(GetRunWorkers(), 7);
    // Read back through a new registry object, so the number comes from the store and not from the
    // sheet.
    EXPECT_EQ(ReadRunWorkersSetting(Registry()), 7);

    // A new sheet on the same registry starts from the stored count.
    auto pAgain = Open(doc);
    EXPECT_EQ(pAgain->WorkersField()->text(), QStringLiteral("7"));
}

TEST_F(RunWorkersSetting, TheCountAloneLeavesTheDocumentAsOkDoes) {
    // OK writes back the active page whatever the count; the count adds
    // nothing of its own to the document.
    CDialogDoc plain, counted;
    // Two equal documents are accepted, one with the count left alone and one with it changed.
    // They are compared with each other, so the test doesn't depend on what OK itself does to a
    // document.
    auto pPlain = Open(plain);
    Ok(*pPlain);
    auto pCounted = Open(counted);
    Retype(pCounted->WorkersField(), QStringLiteral("12"));
    Ok(*pCounted);
    // Makes sure the count really took effect; otherwise the two runs would be the same and the
    // comparison would prove nothing.
    ASSERT_EQ(GetRunWorkers(), 12);
    EXPECT_EQ(counted.Hints(), plain.Hints());
    EXPECT_EQ(counted.Doc().IsModified(), plain.Doc().IsModified());
}

} // namespace
