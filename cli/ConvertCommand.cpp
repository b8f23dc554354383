// tavo-cli convert: read a document in any layout the program accepts and
// save it in the current one.
#include "cli/Commands.h"
#include "cli/DocumentIo.h"

namespace cli {

namespace {

const char* const kHelp =
    "Использование: tavo-cli convert ВХОД.tavo -o ВЫХОД.tavo\n"
    "\n"
    "Читает документ (в любом формате, который принимает программа) и сохраняет его\n"
    "в текущем формате, как команда «Сохранить» программы. Расчет не выполняется.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ФАЙЛ  куда сохранить документ (обязательный)\n"
    "  -h, --help         эта справка\n"
    "\n"
    "Коды завершения: 0 — документ сохранен, 2 — документ нельзя прочитать или сохранить.\n"
    "\n"
    "Пример:\n"
    "  tavo-cli convert old/system.tavo -o system.tavo\n";

} // namespace

int ConvertCommand(const Args& args) {
    COptions opt;
    if (!opt.Parse(args, {{"-o", "--output", true}, {"-h", "--help", false}})) {
        PrintError("convert: " + opt.m_strError + " (справка: tavo-cli convert --help)");
        return EXIT_BAD_INPUT;
    }
    if (opt.Has("--help")) {
        PrintOut(kHelp);
        return EXIT_ALL_CONVERGED;
    }
    if (opt.m_aPositional.size() != 1 || opt.Get("--output").empty()) {
        PrintError(
            "convert: нужны файл документа и -o ВЫХОД.tavo (справка: tavo-cli convert --help)");
        return EXIT_BAD_INPUT;
    }
    const std::string strIn = opt.m_aPositional[0];
    const std::string strOut = opt.Get("--output");
    CCliDocument doc;
    std::string strReason;
    if (!LoadDocument(strIn, doc, strReason)) {
        PrintError(strIn + ": " + strReason);
        return EXIT_BAD_INPUT;
    }
    if (!SaveDocument(strOut, doc, strReason)) {
        PrintError(strOut + ": " + strReason);
        return EXIT_BAD_INPUT;
    }
    return EXIT_ALL_CONVERGED;
}

} // namespace cli
