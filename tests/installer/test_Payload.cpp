/*
 * Packs folders into archives in memory, unpacks them again, and appends numbered resources to a
 * program file and reads them back. The archive tests check what a round trip keeps and which
 * members are refused; their hand-made archives come from ArchiveWithMember, because PackFolder
 * would not produce such names. The resource test checks that the program's own bytes stay in
 * front and that damage at the end of the file is reported as false.
 */
#include "TempHome.h"
#include "installer/EmbeddedResources.h"
#include "installer/Payload.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

using namespace setup;
namespace fs = std::filesystem;
using testhome::ReadFile;
using testhome::WriteFile;

namespace {

// Write callback for libarchive; pClient is the string given to archive_write_open. It has to
// return the number of bytes taken, and a string takes the whole block.
la_ssize_t Append(archive*, void* pClient, const void* pBuffer, size_t n) {
    static_cast<std::string*>(pClient)->append(static_cast<const char*>(pBuffer), n);
    return la_ssize_t(n);
}

// An archive with one member of the given name, as a hostile file could hold.
std::string ArchiveWithMember(const char* pszName, bool bSymlinkTo = false,
                              const char* pszLink = "") {
    std::string str;
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_open(a, &str, nullptr, Append, nullptr);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, pszName);
    if (bSymlinkTo) {
        // A link has no body: its target stands in the header, so neither size nor data follows.
        archive_entry_set_mode(e, AE_IFLNK | 0777);
        archive_entry_set_symlink(e, pszLink);
    } else {
        archive_entry_set_mode(e, AE_IFREG | 0644);
        // The size goes into the header, so it must be set before archive_write_header and equal
        // the 4 bytes of "evil" written below.
        archive_entry_set_size(e, 4);
    }
    archive_write_header(a, e);
    if (!bSymlinkTo)
        archive_write_data(a, "evil", 4);
    archive_entry_free(e);
    // Closing writes the last buffered blocks into str, so it has to come before the return.
    archive_write_close(a);
    archive_write_free(a);
    return str;
}

TEST(Payload, PackedFolderUnpacksWithPathsModesAndTimes) {
    testhome::CTempHome home;
    fs::path pathSource = home.Top() / "src", pathTarget = home.Top() / "dst";
    WriteFile(pathSource / "tavo", "program");
    fs::permissions(pathSource / "tavo", fs::perms::owner_all);
    WriteFile(pathSource / "SAMPLES" / "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.tavo",
              "sample");
    fs::create_directories(pathSource / "empty");
    // Two days back, so a file that kept the time of unpacking would be clearly off.
    auto tOld = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(pathSource / "tavo", tOld);
    fs::create_directories(pathTarget);
    WriteFile(pathTarget / "tavo", "older file to replace");

    std::string strArchive, strAgain;
    ASSERT_TRUE(PackFolder(pathSource, strArchive));
    ASSERT_TRUE(PackFolder(pathSource, strAgain));
    EXPECT_EQ(strArchive, strAgain); // the same tree, the same bytes
    // The unpacker may change the working folder while it runs but has to return to it.
    fs::path pathBefore = fs::current_path();
    ASSERT_TRUE(ExtractArchive(strArchive, pathTarget));
    EXPECT_EQ(fs::current_path(), pathBefore);
    EXPECT_EQ(ReadFile(pathTarget / "tavo"), "program");
    EXPECT_NE(fs::status(pathTarget / "tavo").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // The cast drops fractions of a second: a stored time 0.7 s too early still counts as 0, so an
    // archive that keeps whole seconds passes.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(
                  fs::last_write_time(pathTarget / "tavo") - tOld)
                  .count(),
              0);
    EXPECT_EQ(
        ReadFile(pathTarget / "SAMPLES" / "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.tavo"),
        "sample");
    EXPECT_TRUE(fs::is_directory(pathTarget / "empty"));
}

TEST(Payload, HostileMembersAreRefused) {
    testhome::CTempHome home;
    fs::path pathTarget = home.Top() / "inner" / "dst";
    fs::create_directories(pathTarget);
    EXPECT_FALSE(ExtractArchive(ArchiveWithMember("../escaped"), pathTarget));
    EXPECT_FALSE(fs::exists(home.Top() / "inner" / "escaped"));
    // The temporary path behind c_str() lives until the end of the whole expression, long enough
    // for the name to be copied into the archive.
    EXPECT_FALSE(ExtractArchive(ArchiveWithMember((home.Top() / "absolute").c_str()), pathTarget));
    EXPECT_FALSE(fs::exists(home.Top() / "absolute"));
    // A link in the payload may not carry a later member outside (the link
    // gives way to a real folder).
    fs::create_directories(home.Top() / "outside");
    std::string strLink = ArchiveWithMember("link", true, (home.Top() / "outside").c_str());
    ASSERT_TRUE(ExtractArchive(strLink, pathTarget));
    // Either answer is accepted here, refusal or a real folder in place of the link; what counts
    // is that nothing arrives in "outside".
    ExtractArchive(ArchiveWithMember("link/planted"), pathTarget);
    EXPECT_FALSE(fs::exists(home.Top() / "outside" / "planted"));
    EXPECT_FALSE(ExtractArchive("not an archive at all", pathTarget));
    EXPECT_FALSE(ExtractArchive(ArchiveWithMember("x"), home.Top() / "missing-target"));
}

TEST(EmbeddedResources, ResourcesFollowTheProgramAndAreFoundById) {
    testhome::CTempHome home;
    fs::path pathExe = home.Top() / "prog", pathOut = home.Top() / "prog-with";
    // The literal is split because the E of ELF is a hex digit and would join the \x7f escape. The
    // length is 1 + 17 = 18 bytes.
    WriteFile(pathExe, std::string("\x7f"
                                   "ELF program bytes",
                                   18));
    // The explicit length 4 keeps the zero byte, where a plain literal would end after "a".
    std::string strBinary("a\0b\xff", 4);
    ASSERT_TRUE(WriteWithResources(pathExe, {{106, "program archive"}, {108, strBinary}, {103, ""}},
                                   pathOut));
    EXPECT_EQ(ReadFile(pathOut).substr(0, 18), ReadFile(pathExe));
    EXPECT_NE(fs::status(pathOut).permissions() & fs::perms::owner_exec, fs::perms::none);
    std::string str;
    ASSERT_TRUE(ReadEmbeddedResource(pathOut, 106, str));
    EXPECT_EQ(str, "program archive");
    ASSERT_TRUE(ReadEmbeddedResource(pathOut, 108, str));
    EXPECT_EQ(str, strBinary);
    // An empty resource is found and gives an empty string; a missing id, as 109 below, returns
    // false. Callers can tell the two apart.
    ASSERT_TRUE(ReadEmbeddedResource(pathOut, 103, str));
    EXPECT_EQ(str, "");
    EXPECT_FALSE(ReadEmbeddedResource(pathOut, 109, str));
    EXPECT_FALSE(ReadEmbeddedResource(pathExe, 106, str)); // no trailer
    // A trailer pointing past the file is damage, not a crash.
    std::string strDamaged = ReadFile(pathOut);
    // Both changed bytes lie in the last 16 of the file, where the trailer is, so the reader gets
    // an impossible position and has to check it against the file size.
    strDamaged[strDamaged.size() - 16] = '\xff';
    strDamaged[strDamaged.size() - 10] = '\x7f';
    WriteFile(pathOut, strDamaged);
    EXPECT_FALSE(ReadEmbeddedResource(pathOut, 106, str));
}

} // namespace
