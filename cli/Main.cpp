// tavo-cli: the program without its windows. Each subcommand lives in a file
// of its own; this file only dispatches.
#include "cli/Commands.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Command {
    const char* pszName;
    int (*pfn)(const cli::Args&);
    const char* pszSummary;
};

int PlotProgram(const cli::Args& args);

const Command kCommands[] = {
    {"report", cli::ReportCommand, "рассчитать документ и записать текстовый отчет о результатах"},
    {"thermo", cli::ThermoCommand,
     "рассчитать документ и вывести «реальные» константы, активности или коэффициенты активности"},
    {"convert", cli::ConvertCommand, "прочитать документ и сохранить его в текущем формате"},
    {"plot", PlotProgram,
     "рассчитать документ и нарисовать его график (PNG, SVG) или записать его значения"},
};

void PrintUsage(std::FILE* pStream) {
    std::string str =
        "Использование: tavo-cli КОМАНДА [ПАРАМЕТРЫ]\n"
        "\n"
        "TAVO без окон: расчет химических равновесий в растворе из командной строки.\n"
        "\n"
        "Команды:\n";
    for (const Command& c : kCommands) {
        char sz[300];
        std::snprintf(sz, sizeof sz, "  %-8s %s\n", c.pszName, c.pszSummary);
        str += sz;
    }
    str += "\n"
           "Справка по команде: tavo-cli КОМАНДА --help\n"
           "\n"
           "Коды завершения:\n"
           "  0    все точки плана рассчитаны\n"
           "  1    в некоторых точках расчет не сошелся (результат все равно записан)\n"
           "  2    входные данные нельзя использовать (сообщение называет файл и причину)\n"
           "  130  расчет остановлен (Ctrl+C)\n"
           "\n"
           "Примеры:\n"
           "  tavo-cli report samples/acetic-acid-titration.tavo -o acetic.txt\n"
           "  tavo-cli plot samples/copper-glycine.tavo --kind fraction -o copper.png\n";
    std::fwrite(str.data(), 1, str.size(), pStream);
}

// plot draws with Qt. It is a program of its own beside this one, started
// only for `tavo-cli plot`, so that the other subcommands never load the Qt
// libraries and start in a millisecond.
int PlotProgram(const cli::Args& args) {
    char szSelf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", szSelf, sizeof szSelf - 1);
    std::string strPath;
    if (n > 0) {
        szSelf[n] = '\0';
        strPath = szSelf;
        strPath = strPath.substr(0, strPath.rfind('/') + 1);
    }
    strPath += "tavo-cli-plot";
    std::vector<std::string> all{strPath};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(strPath.c_str(), argv.data());
    cli::PrintError("plot: не удается запустить «" + strPath + "»: " + std::strerror(errno));
    return cli::EXIT_BAD_INPUT;
}

} // namespace

int main(int argc, char** argv) {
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
    cli::PrintError(std::string("неизвестная команда «") + pszCommand +
                    "» (список команд: tavo-cli --help)");
    platform::SetMessageSink(nullptr);
    return cli::EXIT_BAD_INPUT;
}
