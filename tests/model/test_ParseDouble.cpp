#include "model/ParseDouble.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

TEST(ParseDouble, AcceptsWhatStrtodReadsInTheClassicLocaleAndNothingElse) {
    struct Case {
        const char* pszText;
        bool bOk;
        double dValue;
    };
    const Case cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"1.5", true, 1.5},
        {"-14", true, -14},
        {"+2.5e3", true, 2500},
        {"1E-3", true, 1e-3},
        {"  \t-0.25", true, -0.25},
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e-400", true, 0}, // underflow: the nearest double is 0
        {"1,5", false, 0},
        {"1.5 ", false, 0},
        {"1.5x", false, 0},
        {"abc", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"1e", false, 0},
        {"e5", false, 0},
        {"--1", false, 0},
        {"inf", false, 0},
        {"-INF", false, 0},
        {"infinity", false, 0},
        {"nan", false, 0},
        {"NAN(1)", false, 0},
        {"0x1A", false, 0},
        {" 0X10", false, 0},
        {"0x1p3", false, 0},
        {"1e999", false, 0}, // overflows to infinity
        {"-1e309", false, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.pszText);
        double d = 123.0;
        EXPECT_EQ(ParseDouble(tc.pszText, d), tc.bOk);
        if (tc.bOk)
            EXPECT_EQ(d, tc.dValue);
        else
            EXPECT_EQ(d, 123.0); // untouched on failure
    }
    double d = 123.0;
    EXPECT_FALSE(ParseDouble(nullptr, d));
    EXPECT_EQ(d, 123.0);
}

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

TEST(ParseDouble, KeepsTheFullStopUnderALocaleWithDecimalComma) {
    CCommaLocale loc;
    if (!loc.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    // The plain library call now reads the comma: the locale is in force.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);
    double d = 0;
    EXPECT_TRUE(ParseDouble("1.5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(ParseDouble("-2.25e-1", d));
    EXPECT_EQ(d, -0.225);
    d = 7;
    EXPECT_FALSE(ParseDouble("1,5", d));
    EXPECT_EQ(d, 7.0);
}

} // namespace
