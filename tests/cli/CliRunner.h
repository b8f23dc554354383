// Runs the built tavo-cli as a child process, its output caught in files.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <poll.h>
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

/// tavo-cli's argument vector for posix_spawn: its path, then args.
class CArgv {
public:
    explicit CArgv(const std::vector<std::string>& args) : m_aAll{TAVO_CLI_PATH} {
        m_aAll.insert(m_aAll.end(), args.begin(), args.end());
        for (std::string& a : m_aAll)
            m_aPointers.push_back(a.data());
        m_aPointers.push_back(nullptr);
    }
    char** data() { return m_aPointers.data(); }

private:
    std::vector<std::string> m_aAll;
    std::vector<char*> m_aPointers;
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
    CArgv argv(args);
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

/// What RunCliThroughPipes saw besides the output.
struct PipedResult : Result {
    int nOutPipeBytes = 0; ///< the pipes' buffer sizes when the run had ended
    int nErrPipeBytes = 0;
};

/// Runs tavo-cli with stdout and stderr pipes that this process reads slowly,
/// nChunk bytes at a time with a pause of nPauseUs after each, as a slow
/// consumer would. whileReading (if given) is called after each read, and
/// every tenth of a second when nothing comes, with the process id and the
/// bytes of stderr so far.
inline PipedResult RunCliThroughPipes(
    const std::vector<std::string>& args, size_t nChunk, int nPauseUs,
    const std::function<void(pid_t, const std::string&)>& whileReading = nullptr) {
    PipedResult r;
    int aOut[2], aErr[2];
    if (pipe(aOut) != 0)
        return r;
    if (pipe(aErr) != 0) {
        close(aOut[0]);
        close(aOut[1]);
        return r;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aOut[1], 1);
    posix_spawn_file_actions_adddup2(&actions, aErr[1], 2);
    posix_spawn_file_actions_addclose(&actions, aOut[0]);
    posix_spawn_file_actions_addclose(&actions, aErr[0]);
    CArgv argv(args);
    pid_t pid = 0;
    const bool bStarted =
        posix_spawn(&pid, TAVO_CLI_PATH, &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(aOut[1]);
    close(aErr[1]);
    if (bStarted) {
        std::vector<char> buffer(nChunk);
        bool bOutOpen = true, bErrOpen = true;
        while (bOutOpen || bErrOpen) {
            pollfd aPoll[2] = {{bOutOpen ? aOut[0] : -1, POLLIN, 0},
                               {bErrOpen ? aErr[0] : -1, POLLIN, 0}};
            const int nReady = poll(aPoll, 2, 100);
            if (nReady < 0)
                break;
            for (int i = 0; i < 2; ++i) {
                if (aPoll[i].revents == 0)
                    continue;
                const ssize_t n = read(aPoll[i].fd, buffer.data(), buffer.size());
                std::string& str = i == 0 ? r.strOut : r.strErr;
                if (n > 0)
                    str.append(buffer.data(), static_cast<size_t>(n));
                else
                    (i == 0 ? bOutOpen : bErrOpen) = false;
            }
            if (whileReading)
                whileReading(pid, r.strErr);
            if (nPauseUs > 0)
                usleep(static_cast<useconds_t>(nPauseUs));
        }
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : 128 + WTERMSIG(nStatus);
        r.nOutPipeBytes = fcntl(aOut[0], F_GETPIPE_SZ);
        r.nErrPipeBytes = fcntl(aErr[0], F_GETPIPE_SZ);
    }
    close(aOut[0]);
    close(aErr[0]);
    return r;
}

inline std::string Sample(const char* pszName) {
    return std::string(TAVO_SOURCE_DIR) + "/samples/" + pszName;
}

} // namespace clitest
