// Recovery copies on disk: this program's own copy is never offered as left
// behind; the copy of a program that ended without cleaning up is, with the
// document's path and name exactly as they were, whatever bytes they hold.
#include "model/Doc.h"
#include "model/RecoveryCopy.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class RecoveryCopyTest : public testing::Test {
protected:
    void SetUp() override {
        std::string strTemplate = (fs::temp_directory_path() / "tavo-recovery-XXXXXX").string();
        ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
        m_dir = strTemplate;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(RecoveryCopyTest, OwnCopyIsNotLeftAndAnEndedProgramsCopyIsWithItsNames) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const fs::path folder = m_dir / "state" / "tavo" / "recovery";
    CRecoveryCopy own(folder);
    CDoc doc;
    doc.OnNewDocument();
    ASSERT_TRUE(own.Write(doc, "Без названия"));
    EXPECT_TRUE(own.Exists());
    EXPECT_TRUE(own.FindLeftCopies().empty());

    // Names with the bytes the info file escapes.
    const std::string strPath = "/home/u/100% titr\nation\r.tavo";
    const std::string strName = "100% titr\nation\r.tavo";
    EXPECT_EXIT(
        {
            CRecoveryCopy left(folder);
            CDoc other;
            other.OnNewDocument();
            other.SetPathName(strPath);
            std::_Exit(left.Write(other, strName) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    const std::vector<CRecoveryEntry> entries = own.FindLeftCopies();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].m_strDocPath, strPath);
    EXPECT_EQ(entries[0].m_strDocName, strName);
    EXPECT_NE(entries[0].m_copyPath, own.GetCopyPath());
    CDoc restored;
    EXPECT_TRUE(restored.OnOpenDocument(entries[0].m_copyPath.string()));

    own.Remove();
    EXPECT_FALSE(own.Exists());
    CRecoveryCopy::Discard(entries[0]);
    EXPECT_TRUE(own.FindLeftCopies().empty());
    EXPECT_TRUE(fs::is_empty(folder)) << "no temporary file left behind";
}

} // namespace
