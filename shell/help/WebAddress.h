// The program's web page: the address kept in the user's profile, or, when it
// is unset, the page WWW.html beside the program (the build places one beside
// the program too).
#pragma once

#include "platform/ProductKey.h"

#include <QString>
#include <QUrl>

namespace platform {
class CRegistry;
}

/// Where the profile keeps the address: entry "WebAddress" of the profile's
/// section "Settings" (HKEY_CURRENT_USER), UTF-8 or code page 1251.
inline constexpr const char* kWebAddressKey = platform::kSettingsKey.data();
inline constexpr char kWebAddressValue[] = "WebAddress";

/// The web address setting of the user's profile, empty when unset.
QString GetProfileWebAddress();
/// The same from the given registry store.
QString GetProfileWebAddress(const platform::CRegistry& registry);

/// Where the program's web page is. strAddress is the profile setting; only
/// an http or https address counts as set. strAppDir is the program's folder.
/// An empty URL when there is nothing to open.
QUrl ResolveWebPage(const QString& strAddress, const QString& strAppDir);

/// ResolveWebPage for this program: profile, program folder.
QUrl ProgramWebPage();

/// Text of the About box's link: the address when it is set, otherwise the
/// name of the web command.
QString WebLinkText(const QString& strAddress);

/// Opens a URL the desktop's way. Replaceable for tests; returns the previous
/// opener.
using PFN_OPENURL = bool (*)(const QUrl& url);
PFN_OPENURL SetUrlOpener(PFN_OPENURL pfnOpener);
bool OpenUrl(const QUrl& url);

/// Opens url and tells the user when it cannot: no page to open, or no
/// browser of the desktop took it. False then.
bool OpenWebPage(const QUrl& url);

/// The command "LORIN на web": OpenWebPage(ProgramWebPage()).
bool OpenProgramWebPage();
