// tavo-cli: the program without its windows. Each subcommand lives in a file
// of its own; this file only dispatches.
#include "cli/Commands.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"
#include "resources/FixedTexts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    const char* pszName;
    int (*pfn)(const cli::Args&);
    const char* pszSummary;
};

int PlotProgram(const cli::Args& args);
int ExportProgram(const cli::Args& args);

const Command kCommands[] = {
    {"report", cli::ReportCommand, res::TXT_CLI_SUMMARY_REPORT},
    {"thermo", cli::ThermoCommand, res::TXT_CLI_SUMMARY_THERMO},
    {"convert", cli::ConvertCommand, res::TXT_CLI_SUMMARY_CONVERT},
    {"export", ExportProgram, res::TXT_CLI_SUMMARY_EXPORT},
    {"plot", PlotProgram, res::TXT_CLI_SUMMARY_PLOT},
};

void PrintUsage(std::FILE* pStream) {
    std::string str = res::TXT_CLI_USAGE_HEAD;
    for (const Command& c : kCommands) {
        char sz[300];
        std::snprintf(sz, sizeof sz, "  %-8s %s\n", c.pszName, c.pszSummary);
        str += sz;
    }
    str += res::TXT_CLI_USAGE_TAIL;
    std::fwrite(str.data(), 1, str.size(), pStream);
}

// Replaces this process by the companion program pszProgram beside it, with
// args; returns only when it cannot be started.
int StartCompanion(const char* pszProgram, const char* pszFailed, const cli::Args& args) {
    char szSelf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", szSelf, sizeof szSelf - 1);
    std::string strPath;
    if (n > 0) {
        szSelf[n] = '\0';
        strPath = szSelf;
        strPath = strPath.substr(0, strPath.rfind('/') + 1);
    }
    strPath += pszProgram;
    std::vector<std::string> all{strPath};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(strPath.c_str(), argv.data());
    cli::PrintError(pszFailed + strPath + "»: " + std::strerror(errno));
    return cli::EXIT_BAD_INPUT;
}

// plot draws with Qt. It is a program of its own beside this one, started
// only for `tavo-cli plot`, so that the other subcommands never load the Qt
// libraries and start in a millisecond.
int PlotProgram(const cli::Args& args) {
    return StartCompanion("tavo-cli-plot", res::TXT_CLI_PLOT_START_FAILED, args);
}

// export writes workbooks: the same for their libraries.
int ExportProgram(const cli::Args& args) {
    return StartCompanion("tavo-cli-export", res::TXT_CLI_EXPORT_START_FAILED, args);
}

} // namespace

int main(int argc, char** argv) {
#ifdef M_ARENA_MAX
    // A memory pool a core: workers beyond the cores would otherwise each
    // keep a pool of their own, and what their freed texts leave in it.
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
#endif
    cli::CStderrMessages messages;
    platform::SetMessageSink(&messages);
    if (argc < 2) {
        PrintUsage(stderr);
        return cli::EXIT_BAD_INPUT;
    }
    const char* pszCommand = argv[1];
    if (std::strcmp(pszCommand, "--help") == 0 || std::strcmp(pszCommand, "-h") == 0 ||
        std::strcmp(pszCommand, "help") == 0) {
        PrintUsage(stdout);
        return cli::EXIT_ALL_CONVERGED;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(pszCommand, c.pszName) == 0) {
            const cli::Args args(argv + 2, argv + argc);
            const int nResult = c.pfn(args);
            platform::SetMessageSink(nullptr);
            return nResult;
        }
    }
    cli::PrintError(std::string(res::TXT_CLI_UNKNOWN_COMMAND) + pszCommand +
                    res::TXT_CLI_UNKNOWN_COMMAND_END);
    platform::SetMessageSink(nullptr);
    return cli::EXIT_BAD_INPUT;
}
