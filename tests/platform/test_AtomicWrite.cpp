/*
 * Checks that replacing a file through WriteFileAtomically is all or nothing: the name holds
 * either the new content or the old, and no temporary file stays behind. Each test works in a
 * directory of its own, made in SetUp and removed in TearDown, so counting its entries reveals
 * leftovers. The failures are real ones from the system: a missing parent, a directory at the
 * target name, and a size limit hit while writing.
 */
#include "platform/AtomicWrite.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AtomicWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X at the end and overwrites them in this buffer, so m_dir can be
        // taken from it only after the call.
        std::string str = (fs::temp_directory_path() / "tavo-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(str.data()), nullptr);
        m_dir = str;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    size_t Entries() const {
        return size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }
    fs::path m_dir;
};

TEST_F(AtomicWriteTest, WritesAndReplacesLeavingNoTemporaryFile) {
    const fs::path path = m_dir / "hive.reg";
    ASSERT_TRUE(platform::WriteFileAtomically(path, "first", 0600));
    EXPECT_EQ(Read(path), "first");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::WriteFileAtomically(path, std::string(100000, 'x')));
    EXPECT_EQ(Read(path), std::string(100000, 'x'));
    EXPECT_EQ(Entries(), 1u);
}

// A link standing at the name is replaced by the file; what it pointed at is
// not written through.
TEST_F(AtomicWriteTest, LinkAtTheNameIsReplacedNotFollowed) {
    const fs::path pathOther = m_dir / "other", pathLink = m_dir / "link";
    std::ofstream(pathOther) << "the user's";
    fs::create_symlink(pathOther, pathLink);
    ASSERT_TRUE(platform::WriteFileAtomically(pathLink, "new"));
    EXPECT_FALSE(fs::is_symlink(pathLink));
    EXPECT_EQ(Read(pathLink), "new");
    EXPECT_EQ(Read(pathOther), "the user's");
}

// The mode of a new file, and of a replaced one with and without bKeepMode.
TEST_F(AtomicWriteTest, KeepModeTakesTheOldFilesPermissions) {
    struct Case {
        bool bExisting;
        unsigned nOldMode;
        bool bKeepMode;
        fs::perms expected;
    };
    using P = fs::perms;
    // A new file has no mode to keep and gets the 0600 passed in. The last row shows that an old
    // file without write permission is replaced too and stays read-only.
    const Case aCases[] = {
        {false, 0, true, P::owner_read | P::owner_write},
        {true, 0640, true, P::owner_read | P::owner_write | P::group_read},
        {true, 0640, false, P::owner_read | P::owner_write},
        {true, 0400, true, P::owner_read},
    };
    // Fixed for the test so that the expected modes do not depend on the caller's mask; 022 takes
    // no bit away from 0600, 0640 or 0400.
    const mode_t nOldMask = ::umask(022);
    int nCase = 0;
    for (const Case& c : aCases) {
        const fs::path path = m_dir / ("mode" + std::to_string(nCase++));
        if (c.bExisting) {
            std::ofstream(path) << "old";
            fs::permissions(path, fs::perms(c.nOldMode));
        }
        // Starts at -1, so the 0 expected below proves that success writes the value.
        int nErrno = -1;
        EXPECT_TRUE(platform::WriteFileAtomically(path, "new", 0600, c.bKeepMode, nErrno));
        EXPECT_EQ(nErrno, 0);
        EXPECT_EQ(Read(path), "new");
        EXPECT_EQ(fs::status(path).permissions() & P::all, c.expected) << nCase;
    }
    ::umask(nOldMask);
}

TEST_F(AtomicWriteTest, ErrnoOfTheFailingStep) {
    int nErrno = 0;
    EXPECT_FALSE(platform::WriteFileAtomically(m_dir / "no" / "file", "x", 0644, false, nErrno));
    EXPECT_EQ(nErrno, ENOENT);
    fs::create_directory(m_dir / "folder");
    EXPECT_FALSE(platform::WriteFileAtomically(m_dir / "folder", "x", 0644, true, nErrno));
    EXPECT_EQ(nErrno, EISDIR);
    EXPECT_EQ(Entries(), 1u); // the temporary file went again
}

TEST_F(AtomicWriteTest, FailureKeepsTheOldFileAndSaysWhich) {
    std::string strError;
    EXPECT_FALSE(platform::WriteFileAtomically(m_dir / "no" / "file", "x", 0644, &strError));
    EXPECT_NE(strError.find((m_dir / "no" / "file").string()), std::string::npos) << strError;

    // A file-size limit stands for a full disk: the write fails part-way.
    const fs::path path = m_dir / "kept";
    std::ofstream(path) << "old";
    // The limit and the ignored signal apply to the child alone; the test process keeps its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write fail
        // with an error that the function has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &lim);
        // 65536 bytes cannot fit under the 4096 limit, so the call must return false, giving 3.
        // _exit skips the exit handlers inherited from the test process.
        _exit(platform::WriteFileAtomically(path, std::string(65536, 'y')) ? 0 : 3);
    }
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus));
    EXPECT_EQ(WEXITSTATUS(nStatus), 3);
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(Entries(), 1u); // "kept" alone, no temporary file
}

} // namespace
