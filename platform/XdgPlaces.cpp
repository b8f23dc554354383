/*
 * Resolves the installer's folders from environment variables, whose values count as unset here
 * when they are relative. An empty path stands for an unknown place and is handed on from helper
 * to helper, so a caller must test a field before joining a name to it. The environment and the
 * user-dirs file are read anew on each call and nothing is cached. GetXdgPlaces only works out
 * names; MakePrivateTempFolder is the one that creates a folder.
 */
#include "platform/XdgPlaces.h"

#include "platform/Registry.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path AbsoluteEnv(const char* pszName) {
    const char* psz = std::getenv(pszName);
    if (!psz || !*psz)
        return {};
    fs::path path(psz);
    return path.is_absolute() ? path : fs::path();
}

fs::path XdgDir(const char* pszName, const fs::path& pathHome, const char* pszDefault) {
    fs::path path = AbsoluteEnv(pszName);
    // The default must stay a relative path: joining an absolute one with / would discard
    // pathHome.
    if (path.empty() && !pathHome.empty())
        path = pathHome / pszDefault;
    return path;
}

// XDG_DESKTOP_DIR="$HOME/Desktop" in user-dirs.dirs: a quoted path, absolute
// or starting with $HOME.
fs::path DesktopFromUserDirs(const fs::path& pathConfig, const fs::path& pathHome) {
    if (pathConfig.empty())
        return {};
    // A file that cannot be opened makes the first getline fail, so the result is empty and
    // GetXdgPlaces falls back to its next choice.
    std::ifstream in(pathConfig / "user-dirs.dirs");
    std::string strLine;
    const std::string strKey = "XDG_DESKTOP_DIR=\"";
    while (std::getline(in, strLine)) {
        if (strLine.compare(0, strKey.size(), strKey) != 0)
            continue;
        size_t nEnd = strLine.rfind('"');
        // The key is 17 characters long with its opening quote at index 16, so rfind giving 16
        // means that the closing quote is missing.
        if (nEnd <= strKey.size() - 1)
            return {};
        std::string strValue = strLine.substr(strKey.size(), nEnd - strKey.size());
        if (strValue.compare(0, 5, "$HOME") == 0) {
            if (pathHome.empty())
                return {};
            // "$HOME/Desktop" leaves "/Desktop" here; with its slash kept, the join below would
            // yield "/Desktop" itself instead of a folder under pathHome.
            std::string strRest = strValue.substr(5);
            while (!strRest.empty() && strRest.front() == '/')
                strRest.erase(0, 1);
            return strRest.empty() ? pathHome : pathHome / strRest;
        }
        fs::path path(strValue);
        return path.is_absolute() ? path : fs::path();
    }
    return {};
}

} // namespace

fs::path XdgHome() {
    return AbsoluteEnv("HOME");
}

fs::path XdgDataHome() {
    return XdgDir("XDG_DATA_HOME", XdgHome(), ".local/share");
}

fs::path XdgConfigHome() {
    return XdgDir("XDG_CONFIG_HOME", XdgHome(), ".config");
}

fs::path XdgStateHome() {
    return XdgDir("XDG_STATE_HOME", XdgHome(), ".local/state");
}

CXdgPlaces GetXdgPlaces() {
    return GetXdgPlaces(::geteuid() == 0);
}

CXdgPlaces GetXdgPlaces(bool bSystemWide) {
    CXdgPlaces places;
    places.m_bSystemWide = bSystemWide;
    fs::path pathHome = XdgHome();
    fs::path pathData = XdgDataHome();
    fs::path pathConfig = XdgConfigHome();

    if (bSystemWide) {
        places.m_pathProgramFiles = "/opt";
        places.m_pathPrograms = "/usr/local/share/applications";
        places.m_pathSystem = "/usr/local/lib";
        places.m_pathMime = "/usr/local/share/mime";
    } else {
        // The two bases are tested apart: with HOME unset but XDG_DATA_HOME absolute, the menu and
        // MIME places are filled while the other two stay empty.
        if (!pathHome.empty()) {
            places.m_pathProgramFiles = pathHome / ".local/opt";
            places.m_pathSystem = pathHome / ".local/lib";
        }
        if (!pathData.empty()) {
            places.m_pathPrograms = pathData / "applications";
            places.m_pathMime = pathData / "mime";
        }
    }
    places.m_pathDesktop = AbsoluteEnv("XDG_DESKTOP_DIR");
    if (places.m_pathDesktop.empty())
        places.m_pathDesktop = DesktopFromUserDirs(pathConfig, pathHome);
    if (places.m_pathDesktop.empty() && !pathHome.empty())
        places.m_pathDesktop = pathHome / "Desktop";
    places.m_pathRegistry = DefaultRegistryRoot();
    return places;
}

fs::path MakePrivateTempFolder(const std::string& strPrefix) {
    fs::path pathBase = AbsoluteEnv("TMPDIR");
    std::error_code ec;
    if (pathBase.empty() || !fs::is_directory(pathBase, ec))
        pathBase = "/tmp";
    // mkdtemp needs the six trailing X's and overwrites them in place, so the template is a
    // writable string that afterwards holds the real name.
    std::string strTemplate = (pathBase / (strPrefix + "XXXXXX")).string();
    if (!::mkdtemp(strTemplate.data())) // mkdtemp makes it owner-only (0700)
        return {};
    return strTemplate;
}

} // namespace platform
