// Where the program's web page is: the address of the profile when it is a
// web address, else WWW.html beside the program; and what the user is told
// when there is none or no browser takes it.
#include "shell/help/WebAddress.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE can only stand in a function that returns void, and a failure there leaves Touch
// alone, not the test that called it. The file is closed when it goes out of scope, so the page is
// complete on disk before the caller resolves anything.
void Touch(const QString& strPath) {
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
}

} // namespace

// The page exists for every row, so a refused address shows up as the page's own URL and cannot be
// mistaken for an empty result.
TEST(WebAddress, ProfileAddressFallsBackToThePageBesideTheProgram) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    const QString strPage = appDir.filePath(QStringLiteral("WWW.html"));
    Touch(strPage);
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
        EXPECT_EQ(ResolveWebPage(QString::fromUtf8(c.pszAddress), appDir.path()), c.expected)
            << c.pszAddress;
    }
}

TEST(WebAddress, WithoutThePageOrAnAddressThereIsNothingToOpen) {
    QTemporaryDir appDir;
    ASSERT_TRUE(appDir.isValid());
    EXPECT_TRUE(ResolveWebPage(QString(), appDir.path()).isEmpty());
    EXPECT_TRUE(ResolveWebPage(QStringLiteral("file:///etc/passwd"), appDir.path()).isEmpty());
    EXPECT_TRUE(ResolveWebPage(QString(), QString()).isEmpty());
}

// WebLinkText gets no program folder, so its text depends on the address alone: a refused address
// reads the same as an absent one.
TEST(WebAddress, LinkTextIsTheAddressOrTheCommandName) {
    EXPECT_EQ(WebLinkText(QStringLiteral(" https://tavo.example.org/ ")),
              QStringLiteral("https://tavo.example.org/"));
    EXPECT_EQ(WebLinkText(QString()), QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL));
    EXPECT_EQ(WebLinkText(QStringLiteral("file:///etc/passwd")),
              QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL));
}

TEST(WebAddress, AddressComesFromTheProfile) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Declared after root, so the registry is destroyed before its folder is removed.
    platform::CRegistry registry(root.path().toStdString());
    EXPECT_TRUE(GetProfileWebAddress(registry).isEmpty());

    ASSERT_TRUE(registry.CreateKey(platform::HIVE_CURRENT_USER, kWebAddressKey));
    // The seven bytes after the slash are not valid UTF-8, as F1 would need a byte from 80 to BF
    // after it. They must be read as code page 1251, one byte for each letter of the word expected
    // below.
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
// The openers are plain functions and cannot capture a local counter, so they share this one; the
// test sets it to zero for each case.
int g_nOpened = 0;
bool CountOpen(const QUrl&) {
    ++g_nOpened;
    return true;
}
// Counts the call before refusing, which tells a browser that failed from one that was never
// asked.
bool NoBrowser(const QUrl&) {
    ++g_nOpened;
    return false;
}
} // namespace

TEST(WebAddress, TheUserIsToldWhenThereIsNoPageOrNoBrowser) {
    // Nothing hands the recorder to OpenWebPage; it has to exist before the calls for their
    // messages to land in m_entries.
    platform::CMessageRecorder messages;
    const QUrl urlPage(QStringLiteral("https://tavo.example.org/"));
    struct Case {
        PFN_OPENURL pfnOpener;
        QUrl url;
        bool bOpened;
        const char* pszMessage; ///< null: nothing said
    };
    const Case cases[] = {
        {&CountOpen, urlPage, true, nullptr},
        {&CountOpen, QUrl(), false, res::TXT_WEB_NO_PAGE},
        {&NoBrowser, urlPage, false, res::TXT_WEB_NO_BROWSER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszMessage != nullptr ? c.pszMessage : "opened");
        messages.m_entries.clear();
        g_nOpened = 0;
        // The previous opener is put back right after the call and before the checks, because a
        // failing ASSERT leaves the test at once and would otherwise keep the stub installed for
        // later tests.
        PFN_OPENURL pfnOld = SetUrlOpener(c.pfnOpener);
        EXPECT_EQ(OpenWebPage(c.url), c.bOpened);
        SetUrlOpener(pfnOld);
        EXPECT_EQ(g_nOpened, c.url.isValid() ? 1 : 0); // nothing to open is not handed on
        if (c.pszMessage == nullptr) {
            EXPECT_TRUE(messages.m_entries.empty());
            continue;
        }
        ASSERT_EQ(messages.m_entries.size(), 1u);
        // Messages are recorded in code page 1251, so the UTF-8 text is converted before
        // comparing. The address put in place of %1 is plain ASCII and reads the same in both.
        std::string strExpected = platform::Utf8ToCp1251(c.pszMessage);
        if (const size_t nAt = strExpected.find("%1"); nAt != std::string::npos)
            strExpected.replace(nAt, 2, "https://tavo.example.org/");
        EXPECT_EQ(messages.m_entries[0].strText, strExpected);
        EXPECT_EQ(messages.m_entries[0].nIcon, platform::MSG_ICON_EXCLAMATION);
    }
}
