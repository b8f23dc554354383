/*
 * Holds the helpers for text, paths and processes: strings stay in cp1251 until FsPath turns them
 * into UTF-8 file system paths, and AnsiPath leads back. The others join folders, split and read
 * text, and start programs.
 */
#include "installer/SetupText.h"

#include "platform/CodePage.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace setup {

fs::path FsPath(std::string_view str1251) {
    return fs::path(platform::Cp1251ToUtf8(str1251));
}

// Does not tell whether the conversion succeeded; IsAnsiPath answers that for the same path.
std::string AnsiPath(const fs::path& path) {
    std::string str;
    platform::Utf8ToCp1251(path.string(), str);
    return str;
}

bool IsAnsiPath(const fs::path& path) {
    std::string str;
    return platform::Utf8ToCp1251(path.string(), str);
}

std::string JoinFolder(std::string_view strFolder, std::string_view strName) {
    std::string str(strFolder);
    // An empty folder also gets the separator, so "" and "x" give "/x", a path in the root.
    // Callers must test for an empty folder first.
    if (str.empty() || (str.back() != '/' && str.back() != '\\'))
        str += '/';
    str += strName;
    return str;
}

// The views point into strText, so its buffer must outlive them. For "a\r\nb" the only line is
// "a"; nStart ends at 3 while the size is 4, so the text is not complete.
std::vector<std::string_view> SplitCrLfLines(std::string_view strText, bool* pbComplete) {
    std::vector<std::string_view> lines;
    size_t nStart = 0;
    for (;;) {
        size_t nEnd = strText.find("\r\n", nStart);
        if (nEnd == std::string_view::npos)
            break;
        lines.push_back(strText.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    if (pbComplete)
        *pbComplete = nStart == strText.size();
    return lines;
}

bool ReadWholeFile(const fs::path& path, std::string& strText) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    strText.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

} // namespace setup

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace setup {

// Starts args[0], searched for in PATH, with no shell in between, so arguments need no quoting.
// Without bWait, 0 means only that it was started.
int SpawnProgram(const std::vector<std::string>& args, bool bWait) {
    if (args.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& str : args)
        argv.push_back(const_cast<char*>(str.c_str()));
    argv.push_back(nullptr);
    pid_t pid;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    if (!bWait)
        return 0;
    int nStatus = 0;
    // A signal can interrupt the wait with EINTR while the child still runs, so the wait is
    // repeated.
    while (::waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child ended by a signal has no exit code and gives -1, which no real code (0 to 255) can
    // equal.
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

} // namespace setup
