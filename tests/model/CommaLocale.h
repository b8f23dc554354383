// A locale whose decimal separator is a comma, for tests of text that must
// not depend on the locale.
#pragma once

#include <clocale>
#include <filesystem>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// Switches LC_NUMERIC to a locale whose decimal separator is a comma for the
// life of the object; compiles one into a private folder when none is
// installed.
class CCommaLocale {
public:
    CCommaLocale() {
        for (const char* psz :
             {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
            if (TrySet(psz))
                return;
        std::error_code ec;
        std::string strTemplate =
            (std::filesystem::temp_directory_path(ec) / "tavo-locale-XXXXXX").string();
        if (ec || mkdtemp(strTemplate.data()) == nullptr)
            return;
        m_strDir = strTemplate;
        const std::string strOut = m_strDir + "/ru_RU.UTF-8";
        const char* argv[] = {"localedef", "-i", "ru_RU", "-f", "UTF-8", strOut.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0)
            return;
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        setenv("LOCPATH", m_strDir.c_str(), 1);
        TrySet("ru_RU.UTF-8");
    }
    ~CCommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        unsetenv("LOCPATH");
        if (!m_strDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_strDir, ec);
        }
    }
    bool IsActive() const { return m_bActive; }

private:
    bool TrySet(const char* pszName) {
        if (std::setlocale(LC_NUMERIC, pszName) == nullptr)
            return false;
        m_bActive = *std::localeconv()->decimal_point == ',';
        if (!m_bActive)
            std::setlocale(LC_NUMERIC, "C");
        return m_bActive;
    }
    std::string m_strDir;
    bool m_bActive = false;
};
