/*
 * Feeds the installer's text code literal input and compares the results exactly: the uninstall
 * log as written and as parsed, the tagged preinstall text, the install path taken from it, and
 * the folder, line and encoding helpers. Only the log writer test touches the disk, inside a
 * temporary home; the others pass strings straight to free functions. Letters outside ASCII are
 * spelled as byte escapes, so the expectations do not depend on the encoding of the source. CR LF
 * is the only line end that counts in the log and in the line splitter.
 */
#include "TempHome.h"
#include "installer/InstallLog.h"
#include "installer/Preinstall.h"
#include "installer/SetupText.h"

#include <gtest/gtest.h>

using namespace setup;
namespace fs = std::filesystem;

namespace {

TEST(InstallLog, WriterWritesCp1251LinesWithCrLf) {
    testhome::CTempHome home;
    fs::path path = home.Home() / "Uninstall.log";
    // Different old content makes the exact comparison below fail if Create appended to the file
    // or kept any of it.
    testhome::WriteFile(path, "older log that must go");
    CInstallLogWriter log;
    ASSERT_TRUE(log.Create(path));
    log.WriteSection(LOG_HOME);
    log.WriteLine("/opt/\xd2\xc0\xc2\xce/tavo"); // cp1251 bytes as given
    // Close comes before the read, and a failure reported here ends the test instead of showing up
    // as a puzzling text mismatch.
    ASSERT_TRUE(log.Close());
    EXPECT_EQ(testhome::ReadFile(path),
              ";Do not delete and edit this file. It's necessary for the uninstall program.\r\n"
              "[HOME]\r\n/opt/\xd2\xc0\xc2\xce/tavo\r\n");

    // The parent folder does not exist, so Create has to fail rather than make it.
    CInstallLogWriter none;
    EXPECT_FALSE(none.Create(home.Home() / "missing-folder" / "Uninstall.log"));
    none.WriteLine("x"); // no file, no harm
    EXPECT_FALSE(none.IsOpen());
}

TEST(InstallLog, ReaderTakesOnlyTerminatedLinesAndTagsAnywhere) {
    const std::string strLog =
        ";Do not delete and edit this file. It's necessary for the uninstall program.\r\n"
        "before any tag\r\n"
        "\r\n"
        "[SYSTEM]\r\n"
        "/lib/a.so\r\n"
        "  [HOME] with more text\r\n"
        ";a comment inside\r\n"
        "/opt/TAVO/tavo\r\n"
        "[DIRS]\r\n"
        "/opt/TAVO\r\n"
        "x [DIRS] [ActiveX]\r\n" // [ActiveX] is tested first
        "/lib/ctl.so\r\n"
        "[REGISTRY]\r\n"
        "HKEY_CLASSES_ROOT\\.tavo\r\n"
        "HKEY_CURRENT_USER\\Software\\Vetrel Software"; // no CR LF: not a line
    // Of the fourteen terminated lines, five only switch the section, two are comments and one is
    // empty, which leaves six entries. A tag counts even with text around it, and that text is
    // dropped with the tag line.
    std::vector<CLogEntry> entries = ParseInstallLog(strLog);
    const std::vector<std::pair<LogSection, std::string>> expected = {
        {LOG_NONE, "before any tag"}, {LOG_SYSTEM, "/lib/a.so"},
        {LOG_HOME, "/opt/TAVO/tavo"}, {LOG_DIRS, "/opt/TAVO"},
        {LOG_ACTIVEX, "/lib/ctl.so"}, {LOG_REGISTRY, "HKEY_CLASSES_ROOT\\.tavo"},
    };
    // Stops on a wrong count, because the loop below indexes entries up to expected.size().
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(entries[i].m_nSection, expected[i].first) << i;
        EXPECT_EQ(entries[i].m_strText, expected[i].second) << i;
    }
    EXPECT_TRUE(ParseInstallLog("[HOME]\r\n/a\n/b\r").empty()); // LF alone ends no line
}

TEST(Preinstall, FieldsStopAtTheFirstMissingOrEmptyTag) {
    struct Case {
        const char* pszWhat;
        std::string strText;
        const char *pszDescription, *pszLicense, *pszPath;
    };
    // A field is taken only when the tag after it is found, so "no license tag" loses even its
    // description, while "no path tag" keeps "D\r\n" and loses the license. Description and
    // license keep their final CR LF; the path ends before it.
    const Case cases[] = {
        {"all three",
         "[DESCRIPTION]\r\nHello\r\nworld\r\n[LICENSE]\r\nFree\r\n[PATH]\r\n%Program "
         "Files%\\TAVO\r\nrest",
         "Hello\r\nworld\r\n", "Free\r\n", "%Program Files%\\TAVO"},
        {"path to the end of the file", "[DESCRIPTION]\r\nD\r\n[LICENSE]\r\nL\r\n[PATH]\r\nC:\\X",
         "D\r\n", "L\r\n", "C:\\X"},
        {"no license tag", "[DESCRIPTION]\r\nD\r\n[PATH]\r\nC:\\X\r\n", "", "", ""},
        {"license right after description",
         "[DESCRIPTION]\r\n[LICENSE]\r\nL\r\n[PATH]\r\nC:\\X\r\n", "", "", ""},
        {"path right after license", "[DESCRIPTION]\r\nD\r\n[LICENSE]\r\n[PATH]\r\nC:\\X\r\n",
         "D\r\n", "", ""},
        {"no description tag", "[LICENSE]\r\nL\r\n[PATH]\r\nC:\\X\r\n", "", "", ""},
        {"no path tag", "[DESCRIPTION]\r\nD\r\n[LICENSE]\r\nL\r\n", "D\r\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CPreinstall pre = ParsePreinstall(c.strText);
        EXPECT_EQ(pre.m_strDescription, c.pszDescription);
        EXPECT_EQ(pre.m_strLicense, c.pszLicense);
        EXPECT_EQ(pre.m_strPathLine, c.pszPath);
    }
}

TEST(Preinstall, PathLineSetsBaseAndFolderName) {
    struct Case {
        const char* pszLine;
        const char *pszBase, *pszName;
    };
    const Case cases[] = {
        {"%Program Files%\\TAVO", "/home/u/.local/opt", "TAVO"}, // the place stays
        {"%Program Files%\\Vetrel\\TAVO", "/home/u/.local/opt", "Vetrel/TAVO"},
        {"C:\\Programs\\TAVO", "C:\\Programs", "TAVO"}, // drive, folder, last name
        {"/srv/apps/TAVO", "/srv/apps", "TAVO"},
        {"/TAVO", "/home/u/.local/opt", "TAVO"}, // empty base part: base stays
        {"TAVO", "/home/u/.local/opt", ""},      // no separator: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        // Both strings are made anew for each row because the call edits them in place; a row that
        // must change nothing then shows these starting values.
        std::string strBase = "/home/u/.local/opt", strName;
        ApplyPreinstallPath(c.pszLine, strBase, strName);
        EXPECT_EQ(strBase, c.pszBase);
        EXPECT_EQ(strName, c.pszName);
    }
}

TEST(SetupText, JoinFolderDoesNotDoubleTheSeparator) {
    EXPECT_EQ(JoinFolder("/opt", "TAVO"), "/opt/TAVO");
    EXPECT_EQ(JoinFolder("/opt/", "TAVO"), "/opt/TAVO");
    EXPECT_EQ(JoinFolder("C:\\", "TAVO"), "C:\\TAVO");
    bool bComplete = false;
    // "a" and the empty line after it are terminated and make the 2; "b" has no CR LF, so it is
    // not counted and clears the flag.
    EXPECT_EQ(SplitCrLfLines("a\r\n\r\nb", &bComplete).size(), 2u);
    EXPECT_FALSE(bComplete);
    // The flag is still false from the call above, so finding it true shows that the splitter sets
    // it for empty text, where nothing is left unterminated.
    EXPECT_TRUE(SplitCrLfLines("", &bComplete).empty());
    EXPECT_TRUE(bComplete);
}

TEST(SetupText, PathsConvertBetweenCp1251AndTheFileSystem) {
    // Each of these letters is one byte in cp1251 and two in UTF-8, for example D2 becomes D0 A2.
    // The folder need not exist, since only the text of the path is converted.
    fs::path path = FsPath("/opt/\xd2\xc0\xc2\xce");
    EXPECT_EQ(path.string(), "/opt/\xd0\xa2\xd0\x90\xd0\x92\xd0\x9e"); // UTF-8 of the same letters
    EXPECT_EQ(AnsiPath(path), "/opt/\xd2\xc0\xc2\xce");
}

} // namespace
