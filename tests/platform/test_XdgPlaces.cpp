/*
 * Checks the folders GetXdgPlaces derives from environment variables and the user-dirs.dirs file,
 * and the private temporary folders from MakePrivateTempFolder. Each test holds a CEnv around the
 * call, so the result depends on the variables that test names and not on the session running it.
 * The environment belongs to the whole process, so these tests must not run in parallel threads.
 * Tests that need real files create a scratch folder before CEnv clears TMPDIR and delete it at
 * the end.
 */
#include "platform/XdgPlaces.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Sets the variables for one case and puts the old ones back afterwards.
class CEnv {
public:
    // Clears all the listed names before setting the wanted ones, so a variable left out of vars
    // is really unset. Keep vars to names in the list, because the destructor restores only those.
    explicit CEnv(const std::map<std::string, const char*>& vars) {
        for (const char* psz :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "TMPDIR"}) {
            // The value is copied before unsetenv, since the pointer from getenv need not stay
            // valid once the environment changes.
            if (const char* pszOld = std::getenv(psz))
                m_saved[psz] = pszOld;
            unsetenv(psz);
        }
        for (const auto& [strName, pszValue] : vars)
            if (pszValue)
                setenv(strName.c_str(), pszValue, 1);
    }
    ~CEnv() {
        for (const char* psz :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "TMPDIR"}) {
            auto it = m_saved.find(psz);
            // A name missing from m_saved was unset before the case, so it is removed again rather
            // than left as an empty string.
            if (it != m_saved.end())
                setenv(psz, it->second.c_str(), 1);
            else
                unsetenv(psz);
        }
    }

private:
    std::map<std::string, std::string> m_saved;
};

TEST(XdgPlaces, UserPlacesFollowHomeAndTheXdgVariables) {
    struct Case {
        const char* pszWhat;
        std::map<std::string, const char*> vars;
        const char *pszPrograms, *pszDesktop, *pszRegistry;
    };
    const Case cases[] = {
        {"home alone",
         {{"HOME", "/h"}},
         "/h/.local/share/applications",
         "/h/Desktop",
         "/h/.config/tavo/registry"},
        {"data and config moved",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}},
         "/d/applications",
         "/h/Desktop",
         "/c/tavo/registry"},
        {"relative values ignored",
         {{"HOME", "/h"}, {"XDG_DATA_HOME", "d"}, {"XDG_DESKTOP_DIR", "desk"}},
         "/h/.local/share/applications",
         "/h/Desktop",
         "/h/.config/tavo/registry"},
        {"desktop from the environment",
         {{"HOME", "/h"}, {"XDG_DESKTOP_DIR", "/h/Рабочий стол"}},
         "/h/.local/share/applications",
         "/h/Рабочий стол",
         "/h/.config/tavo/registry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        CEnv env(c.vars);
        CXdgPlaces places = GetXdgPlaces(false);
        EXPECT_FALSE(places.m_bSystemWide);
        EXPECT_EQ(places.m_pathProgramFiles, fs::path("/h/.local/opt"));
        EXPECT_EQ(places.m_pathSystem, fs::path("/h/.local/lib"));
        EXPECT_EQ(places.m_pathPrograms, fs::path(c.pszPrograms));
        // The MIME folder is expected beside the applications folder: /d/applications gives
        // /d/mime.
        EXPECT_EQ(places.m_pathMime, fs::path(c.pszPrograms).parent_path() / "mime");
        EXPECT_EQ(places.m_pathDesktop, fs::path(c.pszDesktop));
        EXPECT_EQ(places.m_pathRegistry, fs::path(c.pszRegistry));
    }
}

TEST(XdgPlaces, DesktopFromUserDirs) {
    std::string strTemplate = (fs::temp_directory_path() / "tavo-places-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    fs::path pathHome = strTemplate;
    fs::create_directories(pathHome / ".config");
    struct Case {
        const char* pszLine;
        fs::path pathDesktop;
    };
    // Comparing paths counts a trailing slash, so "$HOME/" must come back as the home folder
    // without one. The relative and commented lines fall back to Desktop under home.
    const Case cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Рабочий стол\"", pathHome / "Рабочий стол"},
        {"XDG_DESKTOP_DIR=\"/srv/desk\"", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/\"", pathHome},
        {"XDG_DESKTOP_DIR=\"relative\"", pathHome / "Desktop"},
        {"# XDG_DESKTOP_DIR=\"/commented\"", pathHome / "Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszLine);
        // The temporary stream truncates the previous case's file and closes at the end of this
        // statement, so the full text is on disk before GetXdgPlaces runs.
        std::ofstream(pathHome / ".config" / "user-dirs.dirs") << "XDG_MUSIC_DIR=\"$HOME/Music\"\n"
                                                               << c.pszLine << "\n";
        CEnv env(std::map<std::string, const char*>{{"HOME", pathHome.c_str()}});
        EXPECT_EQ(GetXdgPlaces(false).m_pathDesktop, c.pathDesktop);
    }
    fs::remove_all(pathHome);
}

TEST(XdgPlaces, SystemWidePlaces) {
    CEnv env(std::map<std::string, const char*>{{"HOME", "/root"}});
    CXdgPlaces places = GetXdgPlaces(true);
    EXPECT_TRUE(places.m_bSystemWide);
    EXPECT_EQ(places.m_pathProgramFiles, fs::path("/opt"));
    EXPECT_EQ(places.m_pathPrograms, fs::path("/usr/local/share/applications"));
    EXPECT_EQ(places.m_pathSystem, fs::path("/usr/local/lib"));
    EXPECT_EQ(places.m_pathMime, fs::path("/usr/local/share/mime"));
    // The desktop still follows HOME when the other places are system-wide.
    EXPECT_EQ(places.m_pathDesktop, fs::path("/root/Desktop"));
}

TEST(XdgPlaces, NoHomeGivesNoUserPlaces) {
    CEnv env(std::map<std::string, const char*>{});
    CXdgPlaces places = GetXdgPlaces(false);
    EXPECT_TRUE(places.m_pathProgramFiles.empty());
    EXPECT_TRUE(places.m_pathPrograms.empty());
    EXPECT_TRUE(places.m_pathDesktop.empty());
    EXPECT_TRUE(places.m_pathRegistry.empty());
}

TEST(XdgPlaces, PrivateTempFolderIsOwnerOnlyUnderTmpdir) {
    std::string strTemplate = (fs::temp_directory_path() / "tavo-tmpdir-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    {
        CEnv env(std::map<std::string, const char*>{{"TMPDIR", strTemplate.c_str()}});
        // The same prefix twice must give two different folders.
        fs::path a = MakePrivateTempFolder("tavo-setup-"), b = MakePrivateTempFolder("tavo-setup-");
        ASSERT_FALSE(a.empty());
        EXPECT_NE(a, b);
        EXPECT_EQ(a.parent_path(), fs::path(strTemplate));
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the name has the prefix.
        EXPECT_EQ(a.filename().string().rfind("tavo-setup-", 0), 0u);
        struct stat st;
        ASSERT_EQ(stat(a.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    fs::remove_all(strTemplate);
}

} // namespace
