// A temporary program folder with a "Plug-ins" folder the tests fill with the
// fixture plug-ins, and a log that records its lines.
#pragma once

#include "platform/CodePage.h"
#include "platform/LogSink.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plugintest {

namespace fs = std::filesystem;

inline fs::path FixturePath(const std::string& strName) {
    return fs::path(TAVO_PLUGIN_FIXTURES_DIR) / (strName + ".so");
}

class CProgramDir {
public:
    CProgramDir() {
        std::string strTemplate = (fs::temp_directory_path() / "tavo-plugins-XXXXXX").string();
        const char* pszDir = mkdtemp(strTemplate.data());
        EXPECT_NE(pszDir, nullptr);
        m_dir = strTemplate;
        fs::create_directories(GetPluginsDir());
    }
    ~CProgramDir() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    CProgramDir(const CProgramDir&) = delete;
    CProgramDir& operator=(const CProgramDir&) = delete;

    const fs::path& GetDir() const { return m_dir; }
    fs::path GetPluginsDir() const { return m_dir / "Plug-ins"; }
    fs::path LibraryPath(const std::string& strFolder) const {
        return GetPluginsDir() / strFolder / "plugin.so";
    }

    /// Places fixture strFixture as Plug-ins/strFolder/plugin.so.
    void Install(const std::string& strFolder, const std::string& strFixture) {
        fs::create_directories(GetPluginsDir() / strFolder);
        fs::copy_file(FixturePath(strFixture), LibraryPath(strFolder),
                      fs::copy_options::overwrite_existing);
    }
    /// Places a copy of library `from` (e.g. a sample plug-in) under strFolder.
    void InstallFile(const std::string& strFolder, const fs::path& from) {
        fs::create_directories(GetPluginsDir() / strFolder);
        fs::copy_file(from, LibraryPath(strFolder), fs::copy_options::overwrite_existing);
    }
    void WriteFile(const fs::path& relative, const std::string& strText) {
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative) << strText;
    }

private:
    fs::path m_dir;
};

/// True when the library at path is loaded in this process now.
inline bool IsLoaded(const fs::path& path) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h == nullptr)
        return false;
    dlclose(h);
    return true;
}

class CLogRecorder : public ILogSink {
public:
    void ClearText() override { m_lines.clear(); }
    void AppendText(const std::string& strText) override {
        EXPECT_GE(strText.size(), 2u);
        EXPECT_EQ(strText.substr(strText.size() - 2), "\r\n") << "a log line ends in CR LF";
        m_lines.push_back(platform::Cp1251ToUtf8(strText.substr(0, strText.size() - 2)));
    }
    /// The lines, in UTF-8, without their CR LF.
    std::vector<std::string> m_lines;
};

} // namespace plugintest
