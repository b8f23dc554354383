// Where the program's web page is: the address of the profile when it is a
// web address, else WWW.html beside the program, else the README.
#include "shell/help/WebAddress.h"

#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks how a web page is chosen from an address, the program's folder and a README path, and how
// the address is read from the profile, shown as link text and opened. The choice depends on which
// files exist, so the tests build temporary folders and create files in them with Touch. A failed
// assertion in Touch ends only Touch, not the test that called it. The opening tests put a
// counting function in place of the real opener, so no browser starts.
void Touch(const QString& strPath) {
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

TEST(WebAddress, ProfileAddressFallsBackToThePageBesideTheProgram) {
    // Two folders keep the candidates apart. Both files exist for all the cases, so each result
    // that is the page also shows that it goes before the README.
    QTemporaryDir appDir, readmeDir;
    ASSERT_TRUE(appDir.isValid());
    ASSERT_TRUE(readmeDir.isValid());
    const QString strPage = appDir.filePath(QStringLiteral("WWW.html"));
    const QString strReadme = readmeDir.filePath(QStringLiteral("README.md"));
    Touch(strPage);
    Touch(strReadme);
    const QUrl urlPage = QUrl::fromLocalFile(strPage);

    struct Case {
        const char* pszAddress;
        QUrl expected;
    };
    const Case cases[] = {
        {"https://tavo.example.org/", QUrl(QStringLiteral("https://tavo.example.org/"))},
        {"  http://tavo.example.org/lorin  ",
         QUrl(QStringLiteral("http://tavo.example.org/lorin"))},
        {"", urlPage},
        {"   ", urlPage},
        // Only a web address counts: anything else would open a local file
        // or run a handler from a setting.
        {"file:///etc/passwd", urlPage},
        {"javascript:alert(1)", urlPage},
        {"ftp://tavo.example.org/", urlPage},
        {"tavo.example.org", urlPage},
        {"http://", urlPage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveWebPage(QString::fromUtf8(c.pszAddress), appDir.path(), strReadme),
                  c.expected)
            << c.pszAddress;
    }
}

TEST(WebAddress, WithoutThePageABuildTreeOpensTheReadme) {
    QTemporaryDir appDir, readmeDir;
    ASSERT_TRUE(appDir.isValid());
    ASSERT_TRUE(readmeDir.isValid());
    const QString strReadme = readmeDir.filePath(QStringLiteral("README.md"));
    // The README path is given but the file is not there yet. An empty result shows that existence
    // is checked before a path is offered.
    EXPECT_TRUE(ResolveWebPage(QString(), appDir.path(), strReadme).isEmpty());
    Touch(strReadme);
    EXPECT_EQ(ResolveWebPage(QString(), appDir.path(), strReadme), QUrl::fromLocalFile(strReadme));
    // With no program folder the search goes straight on to the README, and with neither path the
    // result is an empty URL.
    EXPECT_EQ(ResolveWebPage(QString(), QString(), strReadme), QUrl::fromLocalFile(strReadme));
    EXPECT_TRUE(ResolveWebPage(QString(), QString(), QString()).isEmpty());
}

TEST(WebAddress, LinkTextIsTheAddressOrTheCommandName) {
    // The caption follows the same rule as the page choice: trimmed web addresses are shown,
    // anything else gets the fixed local caption.
    EXPECT_EQ(WebLinkText(QStringLiteral(" https://tavo.example.org/ ")),
              QStringLiteral("https://tavo.example.org/"));
    EXPECT_EQ(WebLinkText(QString()), QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL));
    EXPECT_EQ(WebLinkText(QStringLiteral("file:///etc/passwd")),
              QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL));
}

TEST(WebAddress, AddressComesFromTheProfile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    platform::CRegistry registry(root.path().toStdString());
    EXPECT_TRUE(GetProfileWebAddress(registry).isEmpty());

    ASSERT_TRUE(registry.CreateKey(platform::HIVE_CURRENT_USER, kWebAddressKey));
    // One byte for each of the seven letters, which is not valid UTF-8, so the reader has to take
    // it as code page 1251.
    ASSERT_TRUE(registry.SetString(platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue,
                                   "https://tavo.example.org/\xf1\xef\xf0\xe0\xe2\xea\xe0"));
    EXPECT_EQ(GetProfileWebAddress(registry), QStringLiteral("https://tavo.example.org/справка"));
    // The program's profile writes UTF-8; that reads the same.
    ASSERT_TRUE(registry.SetString(
        platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue,
        "https://tavo.example.org/\xd1\x81\xd0\xbf\xd1\x80\xd0\xb0\xd0\xb2\xd0\xba\xd0\xb0"));
    EXPECT_EQ(GetProfileWebAddress(registry), QStringLiteral("https://tavo.example.org/справка"));

    // A DWORD under the name is not an address.
    ASSERT_TRUE(
        registry.SetDword(platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue, 7));
    EXPECT_TRUE(GetProfileWebAddress(registry).isEmpty());
}

namespace {
// The opener is a plain function pointer and cannot carry a capture, so the count lives outside
// the function.
int g_nOpened = 0;
bool CountOpen(const QUrl&) {
    ++g_nOpened;
    return true;
}
} // namespace

TEST(WebAddress, NothingToOpenOpensNothing) {
    // The opener is shared by the whole process; the old one is kept and put back at the end for
    // the tests that follow.
    PFN_OPENURL pfnOld = SetUrlOpener(&CountOpen);
    g_nOpened = 0;
    // An empty URL is turned down before the opener is reached, so the count stays 0.
    EXPECT_FALSE(OpenUrl(QUrl()));
    EXPECT_EQ(g_nOpened, 0);
    EXPECT_TRUE(OpenUrl(QUrl(QStringLiteral("https://tavo.example.org/"))));
    EXPECT_EQ(g_nOpened, 1);
    // From the build tree the README is there, so the command has a page.
    EXPECT_TRUE(OpenProgramWebPage());
    EXPECT_EQ(g_nOpened, 2);
    SetUrlOpener(pfnOld);
}
