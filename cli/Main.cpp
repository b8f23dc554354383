// tavo-cli: the program without its windows. Each subcommand lives in a file
// of its own; this file only dispatches.
#include "cli/Commands.h"

#include "platform/CodePage.h"
#include "platform/MessageSink.h"

#include <cstdio>
#include <cstring>

namespace {

struct Command {
    const char* pszName;
    int (*pfn)(const cli::Args&);
    const char* pszSummary;
};

const Command kCommands[] = {
    {"report", cli::ReportCommand, "рассчитать документ и записать текстовый отчет о результатах"},
    {"thermo", cli::ThermoCommand,
     "рассчитать документ и вывести «реальные» константы, активности или коэффициенты активности"},
    {"convert", cli::ConvertCommand, "прочитать документ и сохранить его в текущем формате"},
    {"plot", cli::PlotCommand,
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

// The core's messages (for instance "Рассчет остановлен!") go to stderr.
class CStderrMessages : public platform::IMessageSink {
public:
    int Show(const std::string& strText, platform::MsgIcon, platform::MsgButtons nButtons) override {
        cli::PrintError(platform::Cp1251ToUtf8(strText));
        return nButtons == platform::MSG_YESNO ? platform::MSG_IDYES : platform::MSG_IDOK;
    }
};

} // namespace

int main(int argc, char** argv) {
    CStderrMessages messages;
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
