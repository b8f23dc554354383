/*
 * Turns the address text of the user's profile, or failing that a local page, into a URL and hands
 * it to the desktop. An invalid QUrl means "nothing to open" from ResolveWebPage through to
 * OpenWebPage, which turns it, or a refused open, into a message. The opener is one pointer for
 * the whole process, kept without a lock.
 */
#include "shell/help/WebAddress.h"

#include "shell/help/ShowHelp.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "platform/Registry.h"
#include "resources/FixedTexts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace {

bool OpenWithDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

PFN_OPENURL g_pfnOpener = &OpenWithDesktop;

// Text without a scheme parses as a relative path and has an empty host, so it counts as unset; an
// ftp address with a host fails only at the scheme test.
QUrl WebAddressUrl(const QString& strAddress) {
    const QUrl url(strAddress.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return QUrl();
    const QString strScheme = url.scheme().toLower();
    return strScheme == QLatin1String("http") || strScheme == QLatin1String("https") ? url : QUrl();
}

} // namespace

QString GetProfileWebAddress() {
    return GetProfileWebAddress(platform::CRegistry());
}

QString GetProfileWebAddress(const platform::CRegistry& registry) {
    std::string strAddress;
    if (!registry.GetString(platform::HIVE_CURRENT_USER, kWebAddressKey, kWebAddressValue,
                            strAddress))
        return QString();
    return DecodeText(strAddress.c_str());
}

QUrl ResolveWebPage(const QString& strAddress, const QString& strAppDir) {
    const QUrl urlWeb = WebAddressUrl(strAddress);
    if (urlWeb.isValid())
        return urlWeb;
    // QDir takes an empty path as the working directory, so without this test a page lying there
    // could be opened.
    if (!strAppDir.isEmpty()) {
        const QFileInfo page(QDir(strAppDir), QStringLiteral("WWW.html"));
        if (page.isFile())
            return QUrl::fromLocalFile(page.absoluteFilePath());
    }
    return QUrl();
}

QUrl ProgramWebPage() {
    return ResolveWebPage(GetProfileWebAddress(), QCoreApplication::applicationDirPath());
}

QString WebLinkText(const QString& strAddress) {
    if (WebAddressUrl(strAddress).isValid())
        return strAddress.trimmed();
    return QString::fromUtf8(res::TXT_ABOUT_LINK_LOCAL);
}

PFN_OPENURL SetUrlOpener(PFN_OPENURL pfnOpener) {
    PFN_OPENURL pfnOld = g_pfnOpener;
    // Null restores the desktop opener, so the pointer is never null and OpenUrl calls it
    // untested.
    g_pfnOpener = pfnOpener != nullptr ? pfnOpener : &OpenWithDesktop;
    return pfnOld;
}

bool OpenUrl(const QUrl& url) {
    return url.isValid() && g_pfnOpener(url);
}

bool OpenWebPage(const QUrl& url) {
    if (!url.isValid()) {
        platform::ShowMessage(platform::Utf8ToCp1251(res::TXT_WEB_NO_PAGE),
                              platform::MSG_ICON_EXCLAMATION);
        return false;
    }
    if (OpenUrl(url))
        return true;
    std::string strText = platform::Utf8ToCp1251(res::TXT_WEB_NO_BROWSER);
    // The message is already in code page 1251, so the address is converted before it goes in; a
    // text without the placeholder is shown unchanged.
    if (const size_t nAt = strText.find("%1"); nAt != std::string::npos)
        strText.replace(
            nAt, 2,
            platform::Utf8ToCp1251(url.toDisplayString(QUrl::PreferLocalFile).toStdString()));
    platform::ShowMessage(strText, platform::MSG_ICON_EXCLAMATION);
    return false;
}

bool OpenProgramWebPage() {
    return OpenWebPage(ProgramWebPage());
}
