// The document type with the desktop and in the registry store.
#include "platform/Registry.h"
#include "shell/DesktopRegistration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a missing file shows up as a failed content
// check in the tests below.
QByteArray Read(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DesktopRegistration, WritesWhenMissingOrElsewhereOnly) {
    QTemporaryDir dir;
    // The folder "data" does not exist yet, so the first registration has to create it together
    // with the subfolders read below.
    const std::string strHome = dir.filePath(QStringLiteral("data")).toStdString();
    EXPECT_EQ(RegisterDocumentType("/opt/tavo/bin/tavo", strHome, false), REG_WRITTEN);
    const QDir home(QString::fromStdString(strHome));
    const QByteArray entry = Read(home.filePath(QStringLiteral("applications/tavo.desktop")));
    EXPECT_TRUE(entry.contains("Exec=\"/opt/tavo/bin/tavo\" %f\n"));
    EXPECT_TRUE(entry.contains("MimeType=application/x-tavo-document;\n"));
    const QByteArray mime = Read(home.filePath(QStringLiteral("mime/packages/tavo-document.xml")));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.tavo\"/>"));
    EXPECT_TRUE(mime.contains("<comment>TAVO Document</comment>"));
    EXPECT_TRUE(Read(home.filePath(QStringLiteral("icons/hicolor/scalable/apps/tavo.svg")))
                    .startsWith("<svg"));

    // The calls share one data home, so their order matters: the same program path finds its own
    // entry and writes nothing, while a different path makes the entry stale and has it written
    // again.
    EXPECT_EQ(RegisterDocumentType("/opt/tavo/bin/tavo", strHome, false), REG_UP_TO_DATE);
    EXPECT_EQ(RegisterDocumentType("/home/u/tavo/build/bin/tavo", strHome, false), REG_WRITTEN);
    EXPECT_TRUE(Read(home.filePath(QStringLiteral("applications/tavo.desktop")))
                    .contains("Exec=\"/home/u/tavo/build/bin/tavo\" %f"));

    // Nowhere to write, or a program path that is not absolute: nothing happens.
    EXPECT_EQ(RegisterDocumentType("/opt/tavo/bin/tavo", "", false), REG_SKIPPED);
    // The data home is usable here, so the relative program path alone causes the skip.
    EXPECT_EQ(RegisterDocumentType("tavo", strHome, false), REG_SKIPPED);
}

TEST(DesktopRegistration, ExecLineQuotesThePathAsOneArgument) {
    // Two layers of escaping meet in the expected lines. Inside the quotes a dollar sign,
    // backquote, quote or backslash takes a backslash, and each backslash is then doubled for the
    // desktop file's string value. So $ gets two backslashes in front, and one backslash in the
    // path becomes four. A percent sign is doubled because a single one starts a field code such
    // as %f.
    const struct {
        const char* pszPath;
        const char* pszLine;
    } kCases[] = {
        {"/opt/tavo/tavo", "\"/opt/tavo/tavo\" %f"},
        {"/home/a b/tavo", "\"/home/a b/tavo\" %f"},
        {"/x/$HOME`id`/tavo", "\"/x/\\\\$HOME\\\\`id\\\\`/tavo\" %f"},
        {"/x/\"q\"/tavo", "\"/x/\\\\\"q\\\\\"/tavo\" %f"},
        {"/x/100%/tavo", "\"/x/100%%/tavo\" %f"},
        {"/x/a\\b/tavo", "\"/x/a\\\\\\\\b/tavo\" %f"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(DesktopExecLine(c.pszPath), c.pszLine) << c.pszPath;
}

TEST(DesktopRegistration, DataHomeIsTheUsersNeverASystemFolder) {
    // The environment belongs to the whole process, so both values are kept here and written back
    // at the end for whatever runs later.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME"), home = qgetenv("HOME");
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(GetUserDataHome(), "/srv/data");
    // A relative XDG_DATA_HOME is ignored and the folder is built from HOME instead. With HOME
    // gone as well the result is empty, which RegisterDocumentType answers with REG_SKIPPED.
    qputenv("XDG_DATA_HOME", "relative");
    qputenv("HOME", "/home/u");
    EXPECT_EQ(GetUserDataHome(), "/home/u/.local/share");
    qunsetenv("HOME");
    EXPECT_EQ(GetUserDataHome(), "");
    qputenv("XDG_DATA_HOME", xdg);
    qputenv("HOME", home);
}

TEST(DocumentKeys, NameTheTypeItsIconAndCommands) {
    QTemporaryDir dir;
    // Rooted in the temporary folder, so the keys stay out of the store that a default-constructed
    // registry opens.
    platform::CRegistry registry(dir.filePath(QStringLiteral("registry")).toStdString());
    ASSERT_TRUE(RegisterDocumentKeys(registry, "/opt/tavo/bin/tavo"));
    // The extension key only names the type; the title, icon and commands hang under that type's
    // own key. The commands quote the program and every argument, so paths with spaces stay whole.
    const struct {
        const char* pszKey;
        const char* pszValue;
    } kKeys[] = {
        {".tavo", "TAVO.Document"},
        {"TAVO.Document", "TAVO Document"},
        {"TAVO.Document\\DefaultIcon", "/opt/tavo/bin/tavo,0"},
        {"TAVO.Document\\shell\\open\\command", "\"/opt/tavo/bin/tavo\" \"%1\""},
        {"TAVO.Document\\shell\\print\\command", "\"/opt/tavo/bin/tavo\" /p \"%1\""},
        {"TAVO.Document\\shell\\printto\\command",
         "\"/opt/tavo/bin/tavo\" /pt \"%1\" \"%2\" \"%3\" \"%4\""},
    };
    for (const auto& k : kKeys) {
        std::string strValue;
        EXPECT_TRUE(registry.GetString(platform::HIVE_CLASSES_ROOT, k.pszKey, "", strValue))
            << k.pszKey;
        EXPECT_EQ(strValue, k.pszValue);
    }
}

} // namespace
