// Runs the built tavo-cli as a child process, its output caught in files.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace clitest {

struct Result {
    int nExit = -1; ///< exit code, or 128 + signal
    std::string strOut;
    std::string strErr;
};

inline std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

/// A private temporary folder, removed with its files at the end.
class CTempDir {
public:
    CTempDir() {
        char sz[] = "/tmp/tavo-cli-test-XXXXXX";
        const char* psz = mkdtemp(sz);
        m_strPath = psz != nullptr ? psz : "";
    }
    ~CTempDir() {
        for (const std::string& f : m_aFiles)
            unlink(f.c_str());
        rmdir(m_strPath.c_str());
    }
    std::string File(const std::string& strName) {
        m_aFiles.push_back(m_strPath + "/" + strName);
        return m_aFiles.back();
    }
    const std::string& Path() const { return m_strPath; }

private:
    std::string m_strPath;
    std::vector<std::string> m_aFiles;
};

/// Runs tavo-cli with args. While it runs, whileRunning (if given) is called
/// with its process id and the path of its stderr file.
inline Result RunCli(const std::vector<std::string>& args,
                  const std::function<void(pid_t, const std::string&)>& whileRunning = nullptr) {
    CTempDir dir;
    const std::string strOut = dir.File("stdout"), strErr = dir.File("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, strOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, strErr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{TAVO_CLI_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Result r;
    pid_t pid = 0;
    if (posix_spawn(&pid, TAVO_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        if (whileRunning)
            whileRunning(pid, strErr);
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.strOut = ReadAll(strOut);
    r.strErr = ReadAll(strErr);
    return r;
}

inline std::string Sample(const char* pszName) {
    return std::string(TAVO_SOURCE_DIR) + "/samples/" + pszName;
}

} // namespace clitest
