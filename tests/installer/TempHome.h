// A private home for a test: HOME, the XDG variables and TMPDIR point into a
// fresh folder, restored afterwards, so installs and uninstalls touch nothing
// else. Snapshot() lists every path under it, for before/after comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace testhome {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& path, const std::string& strText) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << strText;
}

class CTempHome {
public:
    CTempHome() {
        std::string strTemplate = (fs::temp_directory_path() / "tavo-home-XXXXXX").string();
        if (!mkdtemp(strTemplate.data()))
            ADD_FAILURE() << "mkdtemp";
        m_pathTop = strTemplate;
        m_pathHome = m_pathTop / "home";
        m_pathTmp = m_pathTop / "tmp";
        fs::create_directories(m_pathHome);
        fs::create_directories(m_pathTmp);
        for (const char* psz :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "TMPDIR", "PATH"}) {
            const char* pszOld = std::getenv(psz);
            if (pszOld)
                m_saved[psz] = pszOld;
            unsetenv(psz);
        }
        setenv("HOME", m_pathHome.c_str(), 1);
        setenv("TMPDIR", m_pathTmp.c_str(), 1);
        // No desktop database tools: what they would write is outside the log.
        setenv("PATH", (m_pathTop / "no-tools").c_str(), 1);
    }
    ~CTempHome() {
        for (const char* psz :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "TMPDIR", "PATH"}) {
            auto it = m_saved.find(psz);
            if (it != m_saved.end())
                setenv(psz, it->second.c_str(), 1);
            else
                unsetenv(psz);
        }
        std::error_code ec;
        fs::permissions(m_pathTop, fs::perms::owner_all, ec);
        fs::remove_all(m_pathTop, ec);
    }
    CTempHome(const CTempHome&) = delete;
    CTempHome& operator=(const CTempHome&) = delete;

    const fs::path& Home() const { return m_pathHome; }
    const fs::path& Top() const { return m_pathTop; }
    const fs::path& Tmp() const { return m_pathTmp; }

    /// Every path under the home with its content (folders as "/", links
    /// as "-> " and their target).
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (auto it = fs::recursive_directory_iterator(m_pathHome);
             it != fs::recursive_directory_iterator(); ++it) {
            std::string strRel = fs::relative(it->path(), m_pathHome).string();
            files[strRel] = it->is_symlink()     ? "-> " + fs::read_symlink(it->path()).string()
                            : it->is_directory() ? "/"
                                                 : ReadFile(it->path());
        }
        return files;
    }

private:
    fs::path m_pathTop, m_pathHome, m_pathTmp;
    std::map<std::string, std::string> m_saved;
};

} // namespace testhome
