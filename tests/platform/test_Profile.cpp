// The profile the layers below the frame use by default is the program's own
// profile of the product: what one writes, the other reads, with the same
// rule for an empty value.
#include "platform/ProductKey.h"
#include "platform/Profile.h"
#include "platform/ProfileHooks.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The user's config folder, redirected to a fresh folder for one test.
class CConfigHome {
public:
    CConfigHome()
        : m_dir(fs::temp_directory_path() / ("tavo-profile-" + std::to_string(getpid()))) {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        if (const char* psz = std::getenv("XDG_CONFIG_HOME")) {
            m_strOld = psz;
            m_bHadOld = true;
        }
        setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    ~CConfigHome() {
        if (m_bHadOld)
            setenv("XDG_CONFIG_HOME", m_strOld.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(m_dir);
    }
    CConfigHome(const CConfigHome&) = delete;
    CConfigHome& operator=(const CConfigHome&) = delete;

private:
    fs::path m_dir;
    std::string m_strOld;
    bool m_bHadOld = false;
};

TEST(ProfileHooks, TheDefaultIsTheProgramsProfileOfTheProduct) {
    CConfigHome home;
    const platform::CProfileHooks hooks = platform::GetProfileHooks(); // the default
    const auto pProgram = CreateRegistryProfile(platform::CRegistry().Root(),
                                                platform::kProductMaker, platform::kProductTitle);

    hooks.fnWriteProfile("Formats", "CR3View", "%.2f");
    EXPECT_EQ(pProgram->GetProfileString("Formats", "CR3View", "none"), "%.2f");
    std::string strValue;
    EXPECT_TRUE(platform::CRegistry().GetString(
        platform::HIVE_CURRENT_USER, std::string(platform::kProductKey.data()) + "\\Formats",
        "CR3View", strValue));
    EXPECT_EQ(strValue, "%.2f");

    ASSERT_TRUE(pProgram->WriteProfileString("Graph", "Style", "classic"));
    EXPECT_EQ(hooks.fnGetProfile("Graph", "Style"), "classic");
    EXPECT_EQ(hooks.fnGetProfile("Graph", "Grid"), "");

    // An empty value removes the entry, as the program's profile does.
    hooks.fnWriteProfile("Formats", "CR3View", "");
    EXPECT_EQ(pProgram->GetProfileString("Formats", "CR3View", "none"), "none");
}

} // namespace
